#pragma once

// The movements window's rules: the lines of one card or of one code, newest first, their
// totals, and the file its export writes.

#include "stock/movement.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Whose movements: a card by its record number (1-based), or, when `record` is 0, every card
// with the code (trimmed, compared exactly).
struct HistorySubject
{
    int record = 0;
    QString code;
};

// The subject's movements, newest first (the journal is in the order written, so the last
// line is the newest).
QList<Movement> historyOf(const QList<Movement>& movements, const HistorySubject& subject);

struct HistoryTotals
{
    qint64 in = 0;  // units in, the sum of the positive quantities
    qint64 out = 0; // units out, the sum of the negative ones as a positive number
};
HistoryTotals totalsOf(const QList<Movement>& movements);
// "Entrate: 8 pezzi    Uscite: 3 pezzi"
QString totalsText(const HistoryTotals& totals);

// The line under the table for the journal's skipped lines: the first warning, and how many
// more there are; empty when there are none.
QString skippedLinesText(const QStringList& warnings);

// "Scheda n. 12 - codice A1", or "Codice A1" for every lot of a code.
QString subjectText(const HistorySubject& subject);

// The name the export proposes: "Movimenti_A1.csv", the code's characters other than ASCII
// letters, digits, "-" and "_" written as "_"; "Movimenti_scheda_12.csv" for a card without code.
QString exportFileName(const HistorySubject& subject);

// The export of the movements shown: a journal file of those lines (what Movimenti.csv holds,
// for a spreadsheet).
QByteArray historyFile(const QList<Movement>& movements);

// The printed history: a heading line, one line per movement in fixed-width columns (date and
// time, reason, quantity, stock after, the lot's expiry, workstation, note), then the totals.
QStringList historyReportLines(const QList<Movement>& movements);
