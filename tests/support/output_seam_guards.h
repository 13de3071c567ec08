#pragma once

#include "output/output_seams.h"
#include "seam_guard.h"

// Answers the print dialog, or takes the print preview, for the object's lifetime.
using PrintDialogGuard = SeamGuard<&report::setPrintDialogForTesting>;
using PrintPreviewGuard = SeamGuard<&report::setPrintPreviewForTesting>;
// Answers the typed export's save dialog for the object's lifetime.
using SheetFileDialogGuard = SeamGuard<&setSheetFileDialogForTesting>;
