#pragma once

// "Da vendere subito": the lots to sell before they expire. A lot is listed when it has stock
// (more than 0) and its expiry falls from today to today + its category's lead days
// (AlertSettings): a lot expiring today is listed, with the last day's markdown. Lots already
// expired are not listed: they are no longer to be sold, but thrown away (the expiry lists and
// the goods window show them). Cards with an empty or unreadable expiry are not listed either,
// nor is the list cut short by them. A card without a category gets the default lead days.

#include "archive/archive.h"
#include "archive/record_blocks.h"
#include "stock/alert_settings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct SellFirstLine
{
    int record = 0; // the card's record number (1-based)
    QString code;   // the card's texts, trimmed
    QString name;
    QString category;
    QDate expiry;
    int daysLeft = 0; // 0: it expires today
    qint64 stock = 0;
    qint64 costValue = 0;        // stock x unit cost, in cents
    qint64 priceValue = 0;       // stock x unit price, in cents
    std::optional<int> markdown; // percent off, when a tier covers the days left
    qint64 markedDownPrice = 0;  // the unit price less the markdown (the price without one)
};

struct SellFirstList
{
    QList<SellFirstLine> lines; // soonest expiry first, then by code, then by record
    ScanEnd end;                // how the archive was read (a read failure ends the list)
};

// One pass over the archive at `archive`, read-only (a missing archive is an empty list), for
// the day `today`.
SellFirstList sellFirst(const AlertSettings& settings, QDate today,
                        const QString& archive = archivePath());

// The sums of the lines: their value at cost and at price, in cents.
struct SellFirstTotals
{
    qint64 costValue = 0;
    qint64 priceValue = 0;
};
SellFirstTotals sellFirstTotals(const QList<SellFirstLine>& lines);
