#pragma once

// The test seams of output/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include <functional>

class QPrintPreviewDialog;
class QPrinter;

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
