#pragma once

#include "lists/scan/list_scan.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// What needs attention on a day, at a glance: four lists, each by exactly its list window's
// rule over all categories, scanned read-only by the shared scan. The launcher's summary line
// and the report tool's riepilogo and avvisi are built from it.

// The four lists, in the order the summary names them.
enum class SummaryList {
    Expired,    // the expiry list "oggi": expiry up to today
    Expiring,   // the expiry list of the horizon (7 days by default), expired cards included
    StockAlert, // the stock alert list
    Unpaid,     // the unpaid list
};
inline constexpr std::size_t kSummaryListCount = 4;
inline constexpr int kSummaryDays = 7;

struct Summary
{
    int days = kSummaryDays;
    std::array<ListCount, kSummaryListCount> counts;
    // The list of SummaryList::Expiring itself, with its cards, when it was asked for.
    ScannedList expiring;

    int count(SummaryList which) const { return int(counts[std::size_t(which)].count); }
    const ScanEnd& end(SummaryList which) const { return counts[std::size_t(which)].end; }
    // The first list (in the order above) whose scan ended early at a damaged record or an
    // archive failure; nothing when all four are whole.
    const ScanEnd* problem() const;
};

// The four lists on `day` from the archive at `path`, read-only: nothing is created, a missing
// archive in an existing folder gives four empty lists. The second list looks `days` days
// ahead. The lists are only counted, but for the second one with `withExpiringList`, which is
// scanned whole with its cards into `expiring`.
Summary scanSummary(const QString& path, QDate day, int days = kSummaryDays,
                    bool withExpiringList = false);

// The four counts as the summary line words them, in order: "2 scaduti o in scadenza oggi",
// "5 entro 7 giorni", "4 sotto la scorta minima", "3 da saldare".
QStringList summaryParts(const Summary& summary);
// The whole line: "Oggi: " and the parts joined by " · ".
QString summaryText(const Summary& summary);
// The title of the expiry list of `days` days: "Prodotti scaduti o in scadenza oggi" (0), or
// "... nei prossimi N giorni".
QString expiryPeriodText(int days);

// Why the counts cannot be trusted, briefly: "Riepilogo non disponibile: …".
QString summaryProblemText(const ScanEnd& end);
