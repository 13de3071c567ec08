#pragma once

#include <QString>

// The lblMemory mark with which the card window names itself to the dialogs it opens (the
// attachments dialog, the search), so that they write back into it.
inline const QString kMagazzinoMark = QStringLiteral("magazzino");
