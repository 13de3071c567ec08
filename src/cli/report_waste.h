#pragma once

#include "cli/report_args.h"
#include "stock/sell_first.h"
#include "stock/waste_report.h"

#include <QByteArray>

class QIODevice;

// The report tool's da-vendere (the lots to sell first, by the settings of the data folder) and
// scarti (what was thrown away, by month and category, from the movement journal). They read the
// archive, the settings and the journal, and write nothing.

// The lines in a format: testo, a line each and the totals; csv, a header and a record each;
// json, an array of objects (money as texts in the program's form, "1,20").
QByteArray sellFirstBytes(const QList<SellFirstLine>& lines, ReportFormat format);
QByteArray wasteBytes(const WasteReport& report, ReportFormat format);

// Run on the data folder `folder`; the exit code.
int runSellFirst(const ReportOptions& options, const QString& folder, QIODevice& out,
                 QIODevice& err);
int runWaste(const ReportOptions& options, const QString& folder, QIODevice& out, QIODevice& err);
