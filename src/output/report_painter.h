#pragma once

#include "output/report_model.h"

#include <QList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Paints prepared pages on a paged device (a QPrinter, a QPdfWriter): sets the device's page
// to the report's paper and orientation with no margins, since the pages carry their own
// places from the paper's corner, then paints page after page.
void paintReport(const Page& page, const QList<PreparedPage>& pages, QPagedPaintDevice& device);

// Paints one prepared page with a painter open on a device whose origin is the paper's corner
// (a preview, say).
void paintPage(const PreparedPage& page, QPainter& painter);

// The print dialog for `printer` (set up for the pages to come): true when the user confirmed
// it. Tests take the dialog's place (output/output_seams.h).
bool askPrintDialog(QPrinter& printer, QWidget* parent);

// Prepares the report with today's date and prints it: the print dialog first, for the
// default printer; nothing is printed when the user cancels. Returns whether it printed.
// Tests take the dialog's place (output/output_seams.h).
bool printWithDialog(const Report& report, QWidget* parent);

} // namespace report
