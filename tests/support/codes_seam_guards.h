#pragma once

#include "codes/codes_seams.h"
#include "seam_guard.h"

// Reads the camera frames of every frame decoder made while it lives.
using FrameReaderInstalled = SeamGuard<&setFrameReaderForTesting>;
