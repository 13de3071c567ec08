#include "lists/find.h"

#include "lists/summary_line.h"

namespace {
bool matches(const QString& line, const QString& lowerText)
{
    return !lowerText.isEmpty() && lowerAZ(line).contains(lowerText);
}
} // namespace

int findStep(const QStringList& lines, int selected, const QString& text, QString& lastText)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString lower = lowerAZ(text);
    int start = selected;
    int found = -1;
    if (lower != lastText) {
        start = 0;
        if (matches(lines.at(0), lower))
            found = 0;
    }
    for (int i = start; found < 0;) {
        i = (i + 1) % count;
        if (matches(lines.at(i), lower))
            found = i;
        if (i == start)
            break;
    }
    lastText = lower;
    return found >= 0 ? found : selected;
}
