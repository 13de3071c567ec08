/*
 * Gives access to a card's fields inside its raw bytes. The functions share layoutOf to find a
 * field; field and setField convert through the codec, while rawTrimmed returns a view into the
 * caller's record, valid only as long as that memory.
 */
#include "archive/record.h"

#include "archive/codec.h"

#include <algorithm>

QString TSchedaProdotto::field(Field f) const
{
    const FieldLayout l = layoutOf(f);
    return LoadText(QByteArrayView(bytes.data() + l.offset, l.width + 1));
}

void TSchedaProdotto::setField(Field f, const QString& text)
{
    const FieldLayout l = layoutOf(f);
    const QByteArray stored = StoreText(text, l.width);
    std::copy(stored.cbegin(), stored.cend(), bytes.begin() + l.offset);
}

std::string_view rawTrimmed(const char* record, Field f)
{
    const FieldLayout l = layoutOf(f);
    // Read as unsigned, a length byte of 200 stays 200 instead of -56, and Nome, 50 wide, then
    // yields 50.
    const auto length = std::min<int>(static_cast<unsigned char>(record[l.offset]), l.width);
    const char* begin = record + l.offset + 1;
    const char* end = begin + length;
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return {begin, std::size_t(end - begin)};
}
