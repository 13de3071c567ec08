#pragma once

// The test seams of output/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include <QString>

#include <functional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace report {

class Report;

// Takes the place of the print dialog: gets the printer (set up for the report's page) and
// answers whether to print.
void setPrintDialogForTesting(std::function<bool(QPrinter& printer)> dialog);

// Takes the place of the card window's modal print preview: gets the preview, ready to be
// shown, and the report it shows.
void setPrintPreviewForTesting(
    std::function<void(QPrintPreviewDialog& preview, const Report& report)> preview);

} // namespace report

// What the typed export's save dialog answered: the file and the filter chosen; an empty path
// for a cancelled dialog.
struct SheetDialogAnswer
{
    QString path;
    QString filter;
};

// Takes the place of the typed export's save dialog: gets the dialog's filters (";;" between
// them) and answers for it.
void setSheetFileDialogForTesting(
    std::function<SheetDialogAnswer(QWidget* owner, const QString& filters)> dialog);
