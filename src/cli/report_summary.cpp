#include "cli/report_summary.h"

#include "cli/reminder.h"
#include "cli/report_io.h"
#include "cli/report_reminder.h"
#include "cli/report_run.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common/text.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>

namespace {

// Paired by index with kCountNames: a list added, removed or moved here needs the same change
// there, because the loops take their bound from this array and index both.
const SummaryList kLists[] = {SummaryList::Expired, SummaryList::Expiring, SummaryList::StockAlert,
                              SummaryList::Unpaid};

// The csv header and json keys of the counts, in the order of kLists after the day and horizon.
const char* const kCountNames[] = {"Scaduti", "EntroGiorni", "SottoScorta", "DaSaldare"};

// Header and record grow in the same loop, so their columns stay aligned. For 5 March 2024, 30
// days and counts 2, 4, 1, 0 the record is 05/03/2024,30,2,4,1,0.
QByteArray summaryCsv(const Summary& summary, QDate day)
{
    QByteArray header = "Oggi,Giorni";
    QByteArray record = dateText(day).toUtf8() + ',' + QByteArray::number(summary.days);
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        header.append(',').append(kCountNames[i]);
        record.append(',').append(QByteArray::number(summary.count(kLists[i])));
    }
    return header + "\r\n" + record + "\r\n";
}

// The counts as the members of a json object, without its braces.
QByteArray summaryJsonMembers(const Summary& summary, QDate day)
{
    // The braces are left to the callers so that remindersBytes can add its "Schede" member to the
    // same object. Nothing is escaped here: the values are a date and numbers, and the keys are
    // fixed.
    QByteArray out = "\"Oggi\": \"" + dateText(day).toUtf8() +
                     "\", \"Giorni\": " + QByteArray::number(summary.days);
    for (std::size_t i = 0; i < std::size(kLists); ++i)
        out.append(", \"")
            .append(kCountNames[i])
            .append("\": ")
            .append(QByteArray::number(summary.count(kLists[i])));
    return out;
}

// What avvisi prints: the counts, then the expiring list (expired cards included).
QByteArray remindersBytes(const Summary& summary, QDate day, ReportFormat format)
{
    const ScannedList& expiring = summary.expiring;
    if (format == ReportFormat::Testo) {
        QByteArray out = summaryText(summary).toUtf8() + '\n';
        // With no expiring card the text ends after the counts, without a heading over an empty
        // list.
        if (expiring.size() == 0)
            return out;
        out.append('\n').append(expiryPeriodText(summary.days).toUtf8()).append(":\n");
        for (std::size_t k = 0; k < expiring.size(); ++k)
            out.append(expiring.line(k).toUtf8()).append('\n');
        return out;
    }
    QList<int> numbers;
    QList<TSchedaProdotto> cards;
    for (std::size_t k = 0; k < expiring.size(); ++k) {
        numbers.append(expiring.number(k));
        cards.append(expiring.card(k));
    }
    // csv: two tables, the counts and then the cards, parted by an empty line.
    if (format == ReportFormat::Csv)
        return summaryCsv(summary, day) + "\r\n" + csvOf(numbers, cards);
    QByteArray cardsJson = jsonOf(numbers, cards);
    // The newline has to go before the replace below, which indents every line after the first by
    // two spaces; left in, it would put a line of two spaces before the closing brace.
    cardsJson.chop(1); // its closing newline
    cardsJson.replace("\n", "\n  ");
    return "{" + summaryJsonMembers(summary, day) + ",\n  \"Schede\": " + cardsJson + "}\n";
}

} // namespace

QByteArray summaryBytes(const Summary& summary, QDate day, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Csv:
        return summaryCsv(summary, day);
    case ReportFormat::Json:
        return "{" + summaryJsonMembers(summary, day) + "}\n";
    case ReportFormat::Testo:
    case ReportFormat::Xlsx: // workbooks are for the export only
    case ReportFormat::Ods:
        break;
    }
    return summaryText(summary).toUtf8() + '\n';
}

std::optional<DesktopNotice> noticeOf(const Summary& summary, const QString& archive, QDate day)
{
    const QString folder = QFileInfo(archive).path();
    const AlertSettings settings = readAlertSettings(QDir(folder).filePath(kSettingsFileName));
    return reminderNotice(summary, reminderItems(archive, settings, day));
}

int runSummaryCommand(const ReportOptions& options, const QString& archive, QIODevice& out,
                      QIODevice& err, const NoticeSender& sendNotice)
{
    const QDate day = options.today.value_or(today());
    const bool reminders = options.command == ReportCommand::Avvisi;
    // The reminders name products: their cards are kept.
    const Summary summary = scanSummary(archive, day, options.days, reminders);
    const ScanEnd* problem = summary.problem();
    if (problem && problem->archiveFailed && problem->stoppedAt.value_or(0) == 0) {
        archiveFailed(err, archive, *problem);
        return kExitUnreadable;
    }
    const QByteArray bytes = reminders ? remindersBytes(summary, day, options.format)
                                       : summaryBytes(summary, day, options.format);
    if (const std::optional<int> error = writeAll(out, bytes); error && *error != EPIPE)
        return outputFailed(
            err, reminders ? QStringLiteral("gli avvisi") : QStringLiteral("il riepilogo"), *error);
    if (reminders && options.notify) {
        if (const std::optional<DesktopNotice> notice = noticeOf(summary, archive, day))
            remind(*notice, day, options.folder, err, sendNotice);
    }
    return problem ? scanEndCode(err, archive, *problem, QStringLiteral("il conteggio")) : kExitOk;
}
