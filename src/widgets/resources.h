#pragma once

// Registers the artwork compiled into the program (needed once, before any window is built).
void initArtwork();

// Qt's own Italian texts, so that standard buttons and dialogs say "Sì", "No", "Annulla"
// (needs the application object; nothing happens where the translations are not installed).
void installItalianTranslations();
