#pragma once

// The value at risk: the stock's value at cost (stock x unit cost) by when its lots expire, for
// the next kRiskWeeks weeks (week 1 is today to today + 6, week 2 the seven days after, ...),
// and that of the lots already expired (before today), which is counted apart. Only lots with
// stock (more than 0) and a readable expiry count; every category does, an empty one too.

#include "archive/archive.h"
#include "archive/record.h"
#include "archive/record_blocks.h"

#include <QDate>
#include <QList>
#include <QString>

inline constexpr int kRiskWeeks = 12;

struct RiskBucket
{
    QDate first; // the days of the week, both included (invalid for the expired bucket)
    QDate last;
    qint64 cost = 0; // in cents
    int lots = 0;
    qint64 pieces = 0;
};

struct ValueAtRisk
{
    RiskBucket expired;
    QList<RiskBucket> weeks; // kRiskWeeks of them, in order
    ScanEnd end;             // how the archive was read (a read failure ends the count there)
};

// The empty weeks from `today`.
ValueAtRisk emptyValueAtRisk(QDate today);
// Counts one card into `risk`; a card without stock, without a readable expiry or expiring
// after the last week counts nowhere.
void addToValueAtRisk(ValueAtRisk& risk, const TSchedaProdotto& card, QDate today);

// One pass over the archive at `archive`, read-only (a missing archive counts nothing).
ValueAtRisk valueAtRisk(QDate today, const QString& archive = archivePath());
