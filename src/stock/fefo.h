#pragma once

// First-expired-first-out: which lots a sale takes from and where a receipt goes. Pure rules on
// the lots of one product (the cards that share a code); no file is touched.

#include <QDate>
#include <QList>
#include <QString>

struct Lot
{
    int index = 0;    // 0-based record index of the card
    QDate expiry;     // invalid when the card has no (readable) expiry date
    qint64 stock = 0; // the card's stock as a whole number
};

// The lots ordered for use: by expiry, soonest first, cards without an expiry last; equal
// expiries by record index.
QList<Lot> fefoOrder(QList<Lot> lots);

struct SalePlan
{
    struct Take
    {
        int index = 0;       // the lot's record index
        qint64 quantity = 0; // > 0, taken from it
    };
    QList<Take> takes;         // in the order taken
    QList<int> skippedExpired; // record indexes of expired lots with stock passed over (also
                               // when refused)
    QString refusal;           // Italian; non-empty when the sale cannot be made (nothing taken)
};
// Takes `quantity` (> 0) from the lots in FEFO order, spilling into the next lot when one runs
// out. Lots expired before `today` are skipped (and listed) unless `useExpired`; a lot whose
// expiry is `today` is not expired. Refused when the quantity is not positive or exceeds the
// stock available to it (then `takes` is empty). Lots with no stock (or a negative one) give
// nothing.
SalePlan planSale(const QList<Lot>& lots, qint64 quantity, QDate today, bool useExpired);

struct ReceiptPlan
{
    int index = -1;                // the lot with that expiry, or -1: a new lot
    bool earlierThanShelf = false; // the expiry is before that of a lot with stock on the shelf
};
// Where `expiry` goes: the first lot (in FEFO order) with exactly that expiry, else a new lot;
// warns when it expires before a lot that still has stock (lots without an expiry never count).
// An invalid `expiry` joins no lot: a card without a readable date is never merged into.
ReceiptPlan planReceipt(const QList<Lot>& lots, QDate expiry);
