#include "lists/summary_counts.h"

#include "lists/filters.h"
#include "lists/prechecks.h"

// The pointer leads into this summary's own counts, so it must not outlive the summary.
const ScanEnd* Summary::problem() const
{
    for (const ListCount& list : counts) {
        if (list.end.stoppedAt || list.end.archiveFailed)
            return &list.end;
    }
    return nullptr;
}

Summary scanSummary(const QString& path, QDate day, int days, bool withExpiringList)
{
    Summary summary;
    summary.days = days;
    const QString allCategories;
    const auto at = [&summary](SummaryList list) -> ListCount& {
        return summary.counts[std::size_t(list)];
    };
    const ListFilter expiring = expiryFilter(days, allCategories, day);
    const RecordPrecheck expiringPrecheck = expiryPrecheck(days, allCategories, day);
    // The lists that are only counted share one pass over the archive.
    std::vector<CountedList> counted{
        {expiryFilter(0, allCategories, day), expiryPrecheck(0, allCategories, day)},
        {stockAlert, stockAlertPrecheck()},
        {unpaid, unpaidPrecheck()},
    };
    if (!withExpiringList)
        counted.push_back({expiring, expiringPrecheck});
    const std::vector<ListCount> counts = countLists(path, counted);
    at(SummaryList::Expired) = counts[0];
    at(SummaryList::StockAlert) = counts[1];
    at(SummaryList::Unpaid) = counts[2];
    if (withExpiringList) {
        summary.expiring = scanList(path, expiring, expiringPrecheck, LineLayout::Expiry, true);
        at(SummaryList::Expiring) = {summary.expiring.size(), summary.expiring.end()};
    } else {
        at(SummaryList::Expiring) = counts[3];
    }
    return summary;
}

QStringList summaryParts(const Summary& summary)
{
    return {
        QStringLiteral("%1 scaduti o in scadenza oggi").arg(summary.count(SummaryList::Expired)),
        QStringLiteral("%1 entro %2 %3")
            .arg(summary.count(SummaryList::Expiring))
            .arg(summary.days)
            .arg(summary.days == 1 ? QStringLiteral("giorno") : QStringLiteral("giorni")),
        QStringLiteral("%1 sotto la scorta minima").arg(summary.count(SummaryList::StockAlert)),
        QStringLiteral("%1 da saldare").arg(summary.count(SummaryList::Unpaid)),
    };
}

QString summaryText(const Summary& summary)
{
    return QStringLiteral("Oggi: ") + summaryParts(summary).join(QStringLiteral(" \u00B7 "));
}

QString expiryPeriodText(int days)
{
    if (days == 0)
        return QStringLiteral("Prodotti scaduti o in scadenza oggi");
    return QStringLiteral("Prodotti scaduti o in scadenza nei prossimi %1 giorni").arg(days);
}

QString summaryProblemText(const ScanEnd& end)
{
    QString cause;
    // Without an archive failure the cause is a damaged record. A failure with no number, or 0,
    // reads as an unreadable archive; one at 12 reads as interrupted at card 12, where stoppedAt
    // surely holds a value.
    if (!end.archiveFailed)
        cause = QStringLiteral("la scheda n. %1 \u00E8 danneggiata").arg(end.stoppedAt.value_or(0));
    else if (end.stoppedAt.value_or(0) == 0)
        cause =
            QStringLiteral("impossibile leggere l'archivio (%1)").arg(fileProblemText(end.problem));
    else
        cause = QStringLiteral("lettura dell'archivio interrotta alla scheda n. %1 (%2)")
                    .arg(*end.stoppedAt)
                    .arg(fileProblemText(end.problem));
    return QStringLiteral("Riepilogo non disponibile: ") + cause;
}
