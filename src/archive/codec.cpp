/*
 * Converts between QString and one-byte Windows-1252 text, and packs such text into
 * length-prefixed fields. One table serves both directions: encoding searches it, decoding indexes
 * it. Encoding works on whole code points, so a character outside the BMP gives one '?', not two.
 */
#include "archive/codec.h"

#include "common/text.h"

#include <QList>

#include <array>

namespace {

// Code points of bytes 0x80-0x9F; the undefined ones keep their own code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+20AC, at index 0, gives byte 0x80; U+0080 is not in the table and ends as '?'.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        out.append(encodeOne(c));
    return out;
}

std::optional<QByteArray> toWindows1252Exactly(QStringView text)
{
    QByteArray bytes = toWindows1252(text);
    // A lost character comes back as '?' and differs; a real '?' survives the round trip.
    if (fromWindows1252(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes)
{
    // Written in place: a list window decodes every line of its list here.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *p++ = u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u);
    }
    return out;
}

QByteArray StoreText(const QString& text, int width)
{
    const QList<uint> codes = trimText(text).toUcs4();
    QByteArray bytes;
    const qsizetype n = std::min<qsizetype>(codes.size(), 255);
    for (qsizetype i = 0; i < n && bytes.size() < width; ++i)
        bytes.append(encodeOne(codes.at(i)));
    // No padding follows: "AB" at width 5 gives three bytes: 2, 'A', 'B'.
    bytes.prepend(char(bytes.size()));
    return bytes;
}

QString LoadText(QByteArrayView field)
{
    if (field.isEmpty())
        return {};
    const qsizetype width = field.size() - 1;
    // Unsigned, so a length byte of 200 stays positive; in an 11-byte field it is cut to 10.
    const qsizetype length = std::min<qsizetype>(static_cast<unsigned char>(field.at(0)), width);
    return fromWindows1252(field.sliced(1, length));
}
