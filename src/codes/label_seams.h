#pragma once

// The test seam of the labels' print preview: an empty function restores the program's own
// behaviour. Tests install it through its RAII guard in tests/support (label_seam_guards.h).

#include <functional>

class QPrintPreviewDialog;

// Takes the place of the modal preview of the labels: gets the preview, ready to be shown, and
// answers what showing it would have (true: the labels were printed from it).
void setLabelPreviewForTesting(std::function<bool(QPrintPreviewDialog& preview)> preview);
