#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

// One press of "Trova" in a list. `selected` is the selected line (-1 for none); the result
// is the line selected afterwards. A new text (its lower-case form differs from `lastText`)
// is searched from the first line, which is tested at once; the same text again continues
// after the selected line and wraps past the end to the top, ending at the selected line.
// An empty text matches no line. `lastText` becomes the lower-case text either way.
// The list must not be empty (the window says so instead of finding).
int findStep(const QStringList& lines, int selected, const QString& text, QString& lastText);

// The same step over `count` lines kept in Windows-1252 (a scanned list's), `lineAt(i)` giving
// line i: judged on the bytes without decoding them, with the same result as over the decoded
// lines.
using RawLineAt = std::function<std::string_view(int)>;
int findStep(int count, const RawLineAt& lineAt, int selected, const QString& text,
             QString& lastText);
