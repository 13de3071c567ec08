#pragma once

// The test seams of the barcode windows: each replaces one outside dependency for the tests; an
// empty function restores the program's own behaviour. Tests install each through its RAII
// guard in tests/support (built on seam_guard.h).

#include "codes/frame_decoder.h"

// Reads the frames of every frame decoder made from now on, in place of the code reader.
void setFrameReaderForTesting(FrameDecoder::Reader reader);
