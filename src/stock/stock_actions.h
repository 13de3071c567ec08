#pragma once

// The goods' daily work on the lots of one product: each action is one durable step under the
// archive's write lock (Archive::WriteBatch): the lots are read again inside the lock, the
// cards rewritten (or a new lot appended) and the movement lines appended, all or none. Two
// copies selling the same product at the same moment never lose a unit or a line.

#include "stock/fefo.h"
#include "stock/lots.h"
#include "stock/movement.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What an action did (or why it did nothing).
struct StockOutcome
{
    bool done = false;
    QString refusal;         // Italian; set when nothing was written
    QStringList warnings;    // Italian; e.g. the new lot expires before one on the shelf
    QList<Movement> written; // the lines appended, in order
    QList<CardAt> lots;      // the product's lots after the action, in FEFO order
};

struct Receipt
{
    QString code;
    qint64 quantity = 0; // > 0
    QDate expiry;        // the lot's expiry
    QString cost;        // optional: stored on the lot when given (money rule)
    QString price;       // optional
    QString document;    // optional: the purchase document, stored on a new lot and in the note
    QString batch;       // optional: the producer's batch (a GS1 code's (10)), in the note
};
// Carico: to the lot with that expiry, or a new lot (a copy of the newest lot's card, i.e. the
// one with the highest record index, with the new expiry, the quantity as its stock, and the
// given cost, price and document). Refused when the code has no card.
StockOutcome receiveGoods(const Receipt& receipt, const QString& archive = archivePath());

// Vendita: `quantity` taken FEFO (planSale), expired lots skipped unless `useExpired`.
StockOutcome sellGoods(const QString& code, qint64 quantity, bool useExpired,
                       const QString& archive = archivePath());

// Scarto from one lot (record index), with the reason ScartoScaduto, ScartoDanneggiato or
// ScartoAltro and a note; refused beyond the lot's stock.
StockOutcome discardGoods(int index, qint64 quantity, MovementReason reason, const QString& note,
                          const QString& archive = archivePath());

// Annulla ultimo movimento: the reverse (Annullamento lines) of this workstation's last step not
// yet undone: every line it wrote (a sale taken from several lots is one step: its lines share
// their time and reason), each on its card; refused when there is none or when a card's stock
// would go below zero. A second undo takes back the step before.
StockOutcome undoLastMovement(const QString& archive = archivePath());

// The card window's Save: the card's rewrite (`index` >= 0) or append (`index` < 0) and, when
// its stock differs from `before` (the stock shown when the card was loaded; 0 for a new card),
// the movement line with `reason` (Rettifica, or Carico / Vendita when the stock dialog's sign
// says so), one durable step. Returns the card's record number; throws ArchiveError.
int saveCardWithMovement(int index, const TSchedaProdotto& card, qint64 before,
                         MovementReason reason, const QString& archive = archivePath());

// The lots in first-expired-first-out order (fefoOrder), the cards along with them.
QList<CardAt> inFefoOrder(const QList<CardAt>& cards);

// A card's stock as a whole number (the quantity rule: unreadable or empty is 0).
qint64 stockOf(const TSchedaProdotto& card);

// For other writers of stock (the import): the journal beside an archive; a movement of
// `quantity` on a card as it stands after it, dated now; the movements' lines added to a batch
// (after the journal's start when the file has none yet).
QString movementsPathFor(const QString& archive);
Movement movementOn(const TSchedaProdotto& card, int record, MovementReason reason,
                    qint64 quantity);
void addMovementLines(ArchiveBatch& batch, const QString& journal,
                      const QList<Movement>& movements);
