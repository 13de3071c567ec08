#pragma once

#include <QColor>

// The program's steel blue: the top of most windows' background gradient.
inline const QColor kSteelBlue(0x46, 0x82, 0xB4);
