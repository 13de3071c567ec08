#pragma once

#include "codes/label_seams.h"
#include "seam_guard.h"

// Takes the labels' print preview for the object's lifetime.
using LabelPreviewGuard = SeamGuard<&setLabelPreviewForTesting>;
