#include "import/csv_reader.h"

#include "archive/codec.h"
#include "import/sheet_builder.h"
#include "import/sheet_limits.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns only a proxy; the conversion, and with it what hasError() reports, happens
    // on turning it into a QString.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// How many bytes the guess of UTF-16 without a byte order mark looks at.
constexpr qsizetype kSampleBytes = 4096;

// UTF-16 without a byte order mark, told by its zero bytes: text in UTF-8 or Windows-1252 has
// none, while UTF-16 of Latin text has one in most characters, always on the same side. At
// least a quarter of the characters of the start must have it, and none on the other side.
std::optional<TextEncoding> unmarkedUtf16(QByteArrayView bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    const qsizetype sample = std::min(bytes.size(), kSampleBytes);
    qsizetype zeroLow = 0;  // zero first bytes of a character: big-endian
    qsizetype zeroHigh = 0; // zero second bytes: little-endian
    for (qsizetype i = 0; i < sample; i += 2) {
        zeroLow += bytes[i] == '\0' ? 1 : 0;
        zeroHigh += bytes[i + 1] == '\0' ? 1 : 0;
    }
    const qsizetype characters = sample / 2;
    if (zeroHigh > 0 && zeroHigh * 4 >= characters && zeroLow == 0)
        return TextEncoding::Utf16LE;
    if (zeroLow > 0 && zeroLow * 4 >= characters && zeroHigh == 0)
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

// UTF-32 without a byte order mark: every character of the start a code point (below
// U+110000, its top byte zero), a quarter of them Latin (three zero bytes). UTF-16 of Latin text
// fails it: its pairs of characters read as values far beyond U+10FFFF.
std::optional<TextEncoding> unmarkedUtf32(QByteArrayView bytes)
{
    if (bytes.size() < 4 || bytes.size() % 4 != 0)
        return std::nullopt;
    const qsizetype sample = std::min(bytes.size(), kSampleBytes);
    const auto fits = [&](bool littleEndian) {
        qsizetype latin = 0;
        for (qsizetype i = 0; i < sample; i += 4) {
            const auto byte = [&](int k) { return uchar(bytes[i + (littleEndian ? k : 3 - k)]); };
            if (byte(3) != 0 || byte(2) > 0x10)
                return false;
            latin += byte(2) == 0 && byte(1) == 0 ? 1 : 0;
        }
        return latin > 0 && latin * 4 >= sample / 4;
    };
    if (fits(true))
        return TextEncoding::Utf32LE;
    if (fits(false))
        return TextEncoding::Utf32BE;
    return std::nullopt;
}

// UTF-32 or UTF-16 by its byte order mark (UTF-32's first: its little-endian mark begins as
// UTF-16's does, so UTF-16 text whose first character is U+0000 reads as UTF-32), or without one
// as unmarkedUtf32 and unmarkedUtf16 tell it; never after UTF-8's byte order mark.
std::optional<TextEncoding> wideEncoding(QByteArrayView bytes)
{
    if (startsWithBom(bytes))
        return std::nullopt;
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return TextEncoding::Utf32LEWithBom;
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return TextEncoding::Utf32BEWithBom;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LEWithBom;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BEWithBom;
    if (const std::optional<TextEncoding> utf32 = unmarkedUtf32(bytes))
        return utf32;
    return unmarkedUtf16(bytes);
}

// How many lines detectSeparator looks at.
constexpr int kSampleRows = 50;

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (startsWithBom(bytes))
        return TextEncoding::Utf8WithBom;
    if (const std::optional<TextEncoding> utf16 = wideEncoding(bytes))
        return *utf16;
    return validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeText(QByteArrayView bytes)
{
    if (const std::optional<TextEncoding> wide = wideEncoding(bytes)) {
        struct Form
        {
            QStringDecoder::Encoding decoder;
            qsizetype bom;
        };
        const auto form = [](TextEncoding encoding) -> Form {
            switch (encoding) {
            case TextEncoding::Utf16LEWithBom:
                return {QStringDecoder::Utf16LE, 2};
            case TextEncoding::Utf16BEWithBom:
                return {QStringDecoder::Utf16BE, 2};
            case TextEncoding::Utf16LE:
                return {QStringDecoder::Utf16LE, 0};
            case TextEncoding::Utf16BE:
                return {QStringDecoder::Utf16BE, 0};
            case TextEncoding::Utf32LEWithBom:
                return {QStringDecoder::Utf32LE, 4};
            case TextEncoding::Utf32BEWithBom:
                return {QStringDecoder::Utf32BE, 4};
            case TextEncoding::Utf32LE:
                return {QStringDecoder::Utf32LE, 0};
            default:
                return {QStringDecoder::Utf32BE, 0};
            }
        }(*wide);
        QStringDecoder decoder(form.decoder, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes.sliced(form.bom));
    }
    const QByteArrayView body = startsWithBom(bytes) ? bytes.sliced(3) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError() || body.data() != bytes.data())
        return text;
    return fromWindows1252(bytes);
}

namespace {

// The CSV scanner: gives `sink` the pieces of each field's text (piece), the end of each field
// (endField) and of each record (endRow), until one of them returns false. A blank line is a
// record without fields: endRow alone. A line break after the last record ends no other one.
template <typename Sink> void scan(QStringView text, QChar separator, Sink& sink)
{
    bool quoted = false;     // inside a quoted part of a field
    bool rowHasData = false; // the row holds a separator, a quote or a character
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The run up to the next quote in one piece.
            const qsizetype quote = text.indexOf(u'"', i);
            const qsizetype end = quote < 0 ? n : quote;
            if (end > i && !sink.piece(text.sliced(i, end - i)))
                return;
            i = end;
            if (i < n) {
                if (i + 1 < n && text[i + 1] == u'"') {
                    if (!sink.piece(u"\""))
                        return;
                    ++i;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            rowHasData = true;
        } else if (c == separator) {
            if (!sink.endField())
                return;
            rowHasData = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if ((rowHasData && !sink.endField()) || !sink.endRow())
                return;
            rowHasData = false;
        } else {
            // The run of plain characters in one piece.
            qsizetype end = i + 1;
            while (end < n) {
                const QChar d = text[end];
                if (d == separator || d == u'"' || d == u'\r' || d == u'\n')
                    break;
                ++end;
            }
            if (!sink.piece(text.sliced(i, end - i)))
                return;
            i = end - 1;
            rowHasData = true;
        }
    }
    if (rowHasData && sink.endField())
        sink.endRow();
}

// The number of fields of each of the first lines, for detectSeparator: nothing is copied.
struct FieldCounts
{
    QList<qsizetype> rows;
    qsizetype fields = 0;

    bool piece(QStringView) { return true; }
    bool endField()
    {
        ++fields;
        return true;
    }
    bool endRow()
    {
        if (fields == 0)
            return true; // a blank line tells nothing about the separator
        rows.append(fields);
        fields = 0;
        return rows.size() < kSampleRows;
    }
};

// The rows of the text, built within the sheet's limits. A field is gathered up to one
// character past the longest cell, which the sheet then refuses.
struct CsvRows
{
    SheetBuilder& sheet;
    QString field;

    bool piece(QStringView text)
    {
        const qsizetype room = sheet_limits::kCellCharacters + 1 - field.size();
        if (text.size() > room)
            text = text.first(std::max<qsizetype>(room, 0));
        if (field.isEmpty())
            field = text.toString();
        else
            field += text;
        return field.size() <= sheet_limits::kCellCharacters || sheet.addCell(std::move(field));
    }
    bool endField()
    {
        const bool added = sheet.addCell(std::move(field));
        field = QString();
        return added;
    }
    bool endRow() { return sheet.endRow(); }
};

} // namespace

QChar detectSeparator(QStringView text)
{
    constexpr std::array<QChar, 3> candidates = {u';', u',', u'\t'};
    QChar best = candidates[0];
    qsizetype bestScore = 0;
    for (QChar candidate : candidates) {
        FieldCounts sample;
        scan(text, candidate, sample);
        // The column count most rows of two fields or more agree on (the larger on a tie): a
        // title line of one field above the header tells nothing.
        QHash<qsizetype, qsizetype> rowsWith;
        for (qsizetype fields : std::as_const(sample.rows)) {
            if (fields >= 2)
                ++rowsWith[fields];
        }
        qsizetype columns = 0;
        qsizetype same = 0;
        for (auto it = rowsWith.cbegin(); it != rowsWith.cend(); ++it) {
            if (it.value() > same || (it.value() == same && it.key() > columns)) {
                columns = it.key();
                same = it.value();
            }
        }
        if (same == 0)
            continue;
        // Rows agreeing with each other count most; more columns break a tie.
        const qsizetype score = same * 10000 + columns;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

SheetResult parseCsv(QStringView text, QChar separator)
{
    SheetBuilder sheet;
    CsvRows rows{sheet, {}};
    scan(text, separator, rows);
    return sheet.take();
}

bool plausibleText(QStringView text)
{
    return !text.contains(QChar(u'\0'));
}

SheetResult readCsv(QByteArrayView bytes)
{
    const QString text = decodeText(bytes);
    return parseCsv(text, detectSeparator(text));
}
