#pragma once

// Registers the artwork compiled into the program (needed once, before any window is built).
void initArtwork();
