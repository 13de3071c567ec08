#pragma once

#include "archive/record.h"

#include <QString>

// The three layouts of a list's summary line.
enum class LineLayout {
    General, // search window and stock alert list
    Unpaid,  // unpaid list: supplier instead of the paid mark, narrower columns
    Expiry,  // expiry lists: expiry date after the name, category after the stock
};

// The fixed-width summary line of a card: every field piece is the trimmed field text padded
// with spaces or cut to its width; the last piece, the cost, is the trimmed text at its full
// length.
QString RigaRiepilogo(const TSchedaProdotto& card, LineLayout layout);

// The list's order: character codes compared after folding a-z to A-Z (nothing else is
// folded, no locale rule); a line that begins another comes first. Negative, zero or positive.
int compareLines(QStringView a, QStringView b);

inline bool lineLess(QStringView a, QStringView b)
{
    return compareLines(a, b) < 0;
}
