#pragma once

// The test seams of the card windows: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include "card/camera_source.h"

#include <functional>

class QWidget;

// Makes the camera of every webcam window that switches one on from now on.
void setCameraForTesting(CameraFactory factory);
