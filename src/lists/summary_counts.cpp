#include "lists/summary_counts.h"

#include "lists/filters.h"
#include "lists/prechecks.h"

const ScanEnd* Summary::problem() const
{
    for (const ScannedList& scanned : lists) {
        if (scanned.end().stoppedAt || scanned.end().archiveFailed)
            return &scanned.end();
    }
    return nullptr;
}

Summary scanSummary(const QString& path, QDate day, int days, bool keepCards)
{
    Summary summary;
    summary.days = days;
    const QString allCategories;
    summary.lists[std::size_t(SummaryList::Expired)] =
        scanList(path, expiryFilter(0, allCategories, day), expiryPrecheck(0, allCategories, day),
                 LineLayout::Expiry, keepCards);
    summary.lists[std::size_t(SummaryList::Expiring)] =
        scanList(path, expiryFilter(days, allCategories, day),
                 expiryPrecheck(days, allCategories, day), LineLayout::Expiry, keepCards);
    summary.lists[std::size_t(SummaryList::StockAlert)] =
        scanList(path, stockAlert, stockAlertPrecheck(), LineLayout::General, keepCards);
    summary.lists[std::size_t(SummaryList::Unpaid)] =
        scanList(path, unpaid, unpaidPrecheck(), LineLayout::Unpaid, keepCards);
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
