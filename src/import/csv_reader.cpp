#include "import/csv_reader.h"

#include "archive/codec.h"
#include "import/sheet_builder.h"
#include "import/sheet_limits.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// How many lines detectSeparator looks at.
constexpr int kSampleRows = 50;

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (startsWithBom(bytes))
        return TextEncoding::Utf8WithBom;
    return validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeText(QByteArrayView bytes)
{
    const QByteArrayView body = startsWithBom(bytes) ? bytes.sliced(3) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError() || body.data() != bytes.data())
        return text;
    return fromWindows1252(bytes);
}

namespace {

// The CSV scanner: gives `sink` the pieces of each field's text (piece), the end of each field
// (endField) and of each line that has one (endRow), until one of them returns false.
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
            if (rowHasData && (!sink.endField() || !sink.endRow()))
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
        if (sample.rows.isEmpty() || sample.rows.first() < 2)
            continue;
        const qsizetype columns = sample.rows.first();
        qsizetype same = 0;
        for (qsizetype fields : sample.rows)
            same += fields == columns ? 1 : 0;
        // Rows agreeing with the header count most; more columns break a tie.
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
    SheetBuilder sheet(SheetBuilder::EmptyRows::Drop);
    CsvRows rows{sheet, {}};
    scan(text, separator, rows);
    return sheet.take();
}

SheetResult readCsv(QByteArrayView bytes)
{
    const QString text = decodeText(bytes);
    return parseCsv(text, detectSeparator(text));
}
