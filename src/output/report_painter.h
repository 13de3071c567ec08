#pragma once

#include "output/report_model.h"

#include <QList>

#include <functional>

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

// Prepares the report with today's date and prints it: the print dialog first, for the
// default printer; nothing is printed when the user cancels. Returns whether it printed.
bool printWithDialog(const Report& report, QWidget* parent);

// Tests put themselves in the place of the print dialog: the hook gets the printer (set up
// for the report's page) and answers whether to print; nullptr restores the dialog.
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
void setPrintDialogHook(PrintDialogHook hook);

} // namespace report
