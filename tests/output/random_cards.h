#pragma once

#include "archive/record.h"

#include <QList>

#include <cstdint>

// Cards whose bytes are drawn from a fixed sequence, so the same on every platform: length
// bytes anywhere from 0 to 255 (beyond a field's width too), and texts mixing every byte value
// with the ones the export treats apart (blanks and control characters at the ends and inside,
// "&", "<", ">", the five bytes Windows-1252 leaves undefined, accented letters).
inline QList<TSchedaProdotto> randomCards(int count)
{
    static const char kPicked[] =
        " \t\x00\x01\x1F\x20&<>;a\x7F\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xE0\xFF";
    std::uint32_t state = 20261215;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    QList<TSchedaProdotto> cards;
    for (int i = 0; i < count; ++i) {
        TSchedaProdotto card;
        for (char& b : card.bytes) {
            const std::uint32_t r = next();
            b = (r & 3) == 0 ? char(r >> 2) : kPicked[(r >> 2) % (sizeof kPicked - 1)];
        }
        for (const FieldLayout& l : kFieldLayout) {
            const std::uint32_t r = next();
            // Mostly within the width, some beyond it, some empty.
            const int length = (r & 7) == 0 ? int((r >> 3) & 255) : int((r >> 3) % (l.width + 1));
            card.bytes[std::size_t(l.offset)] = char(length);
        }
        cards.append(card);
    }
    return cards;
}
