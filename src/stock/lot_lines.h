#pragma once

// What the goods window shows of a product's lots and of what an action did: each lot's state
// by its expiry, the total line and the outcome line. Plain rules on cards and journal lines;
// no file is touched.

#include "stock/lots.h"
#include "stock/movement.h"

#include <QDate>
#include <QList>
#include <QString>

// A lot expiring within this many days from today (today included) is "in scadenza".
inline constexpr int kExpiringDays = 7;

enum class LotState {
    Valid,
    Expiring, // expires today or within kExpiringDays
    Expired,  // expired before today
};
// The state of a lot whose stored expiry is `expiry` ("dd/mm/yyyy"); a lot without a readable
// expiry is Valid.
LotState lotState(const QString& expiry, QDate today);
// "scaduto", "in scadenza", or an empty text.
QString lotStateText(LotState state);

// "Totale: 12 pezzi in 3 lotti" (the stocks below zero counted as none; "1 pezzo", "1 lotto").
QString lotsTotalText(const QList<CardAt>& lots);

// "3 pezzi", "1 pezzo".
QString piecesText(qint64 pieces);

// What the lines an action wrote did, as one sentence: "Venduti 3 pezzi: 2 dal lotto in
// scadenza il 05/01/2027, 1 dal lotto del 12/01/2027.", "Caricati 5 pezzi nel lotto in scadenza
// il ...", "Scartati ...", "Annullato l'ultimo movimento: ...". Empty for no lines.
QString outcomeText(const QList<Movement>& written);

// The leaving rules of the goods window's fields, which may be left empty: an empty (trimmed)
// text stays empty (nothing given), anything else gets the card's money or quantity rule.
QString optionalMoneyRule(const QString& text);
QString optionalQuantityRule(const QString& text);
