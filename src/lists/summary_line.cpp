#include "lists/summary_line.h"

#include "archive/codec.h"
#include "common/text.h"
#include "lists/scan/raw_lines.h"

#include <algorithm>

QString RigaRiepilogo(const TSchedaProdotto& card, LineLayout layout)
{
    std::string raw;
    raw.reserve(200);
    appendRawSummaryLine(raw, card.bytes.data(), layout);
    return fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size())));
}

int compareLines(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldAZ(a[i].unicode());
        const char16_t y = foldAZ(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
