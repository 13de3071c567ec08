#pragma once

#include "cli/desktop_notice.h"
#include "cli/report_args.h"
#include "lists/summary_counts.h"

#include <QByteArray>
#include <QDate>

#include <optional>

class QIODevice;

// The report tool's summary commands: riepilogo (the four counts of the launcher's line) and
// avvisi (the counts, the expiring lines and, when asked, a desktop notification).

// The counts in a format: the Italian line; csv, a header and one record; json, one object.
QByteArray summaryBytes(const Summary& summary, QDate day, ReportFormat format);

// The notice of avvisi --notifica for the archive at `archive` (its folder's lead days) on
// `day`: the counts and the first names of the reminder, most urgent first, or why the counts
// are not available; nothing when there is nothing to remind.
std::optional<DesktopNotice> noticeOf(const Summary& summary, const QString& archive, QDate day);

// Runs riepilogo or avvisi on the archive at `archive`; the exit code.
int runSummaryCommand(const ReportOptions& options, const QString& archive, QIODevice& out,
                      QIODevice& err, const NoticeSender& sendNotice);
