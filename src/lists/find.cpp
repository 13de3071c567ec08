#include "lists/find.h"

#include "archive/codec.h"
#include "common/text.h"
#include "lists/summary_line.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
bool matches(const QString& line, const QString& lowerText)
{
    return !lowerText.isEmpty() && lowerAZ(line).contains(lowerText);
}

// The step over `count` lines, `matchesLine(i)` telling whether line i holds the text.
template <typename Matches>
int step(int count, int selected, const QString& lower, QString& lastText, Matches matchesLine)
{
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    int start = selected;
    int found = -1;
    if (lower != lastText) {
        start = 0;
        if (matchesLine(0))
            found = 0;
    }
    for (int i = start; found < 0;) {
        i = (i + 1) % count;
        if (matchesLine(i))
            found = i;
        if (i == start)
            break;
    }
    lastText = lower;
    return found >= 0 ? found : selected;
}
} // namespace

int findStep(const QStringList& lines, int selected, const QString& text, QString& lastText)
{
    const QString lower = lowerAZ(text);
    return step(int(lines.size()), selected, lower, lastText,
                [&](int i) { return matches(lines.at(i), lower); });
}

int findStep(int count, const RawLineAt& lineAt, int selected, const QString& text,
             QString& lastText)
{
    const QString lower = lowerAZ(text);
    // Every byte decodes to one character of its own and only A-Z fold, so a decoded line holds
    // the lower-case text exactly when its bytes, folded, hold the text's bytes. A text with a
    // character no line can hold matches none.
    const std::optional<QByteArray> bytes = toWindows1252Exactly(lower);
    const bool possible = bytes && !bytes->isEmpty();
    const std::string_view wanted =
        possible ? std::string_view(bytes->constData(), std::size_t(bytes->size())) : "";
    return step(count, selected, lower, lastText, [&](int i) {
        if (!possible)
            return false;
        const std::string_view line = lineAt(i);
        return std::search(line.begin(), line.end(), wanted.begin(), wanted.end(),
                           [](char a, char b) { return lowerAZChar<char>(a) == b; }) != line.end();
    });
}
