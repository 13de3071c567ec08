/*
 * Turns the bytes of a CSV file into rows of fields in three steps: decoding, choosing the
 * separator, splitting. One scanner serves the last two: detectSeparator runs it on a sample for
 * each candidate, and parseCsv runs it over the whole text, so quotes are treated alike in both.
 * Rows keep their own lengths; none is padded to match the header.
 */
#include "import/csv_reader.h"

#include "archive/codec.h"

#include <QStringDecoder>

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
    // decode() returns only a proxy; the conversion, and with it what hasError() reports, happens
    // on turning it into a QString.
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
    // Differing starts mean that a byte order mark was cut off; such a text stays UTF-8 even if
    // some of its bytes are invalid.
    if (!decoder.hasError() || body.data() != bytes.data())
        return text;
    return fromWindows1252(bytes);
}

namespace {

// The CSV scanner: rows of fields, at most `maxRows` rows (negative: all).
Sheet scan(QStringView text, QChar separator, int maxRows)
{
    Sheet rows;
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted part of a field
    bool rowHasData = false; // the row holds a separator or a character
    qsizetype columns = 0;   // of the last row, to size the next one at once
    const auto endRow = [&] {
        // Tells a blank line, which is dropped, from a line holding only "", which is a row with
        // one empty field; a lone separator gives two.
        if (rowHasData || !field.isEmpty()) {
            row.append(std::move(field));
            columns = row.size();
            rows.append(std::move(row));
        }
        row = QStringList();
        row.reserve(columns);
        field = QString();
        rowHasData = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The run up to the next quote in one piece.
            const qsizetype quote = text.indexOf(u'"', i);
            // Without a closing quote, the rest of the text becomes part of the field.
            const qsizetype end = quote < 0 ? n : quote;
            field += text.mid(i, end - i);
            i = end;
            if (i < n) {
                // For "a""b" the first run is a, the pair adds one quote and its second half is
                // skipped, and the next run is b; the quote after it stands alone and ends the
                // quoted part.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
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
            row.append(std::move(field));
            field = QString();
            rowHasData = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRow();
            if (maxRows >= 0 && rows.size() >= maxRows)
                return rows;
        } else {
            // The run of plain characters in one piece.
            qsizetype end = i + 1;
            while (end < n) {
                const QChar d = text[end];
                if (d == separator || d == u'"' || d == u'\r' || d == u'\n')
                    break;
                ++end;
            }
            if (field.isEmpty())
                field = text.mid(i, end - i).toString();
            else
                field += text.mid(i, end - i);
            // The loop's own step then lands on the character that ended the run.
            i = end - 1;
            rowHasData = true;
        }
    }
    endRow();
    return rows;
}

} // namespace

QChar detectSeparator(QStringView text)
{
    constexpr std::array<QChar, 3> candidates = {u';', u',', u'\t'};
    QChar best = candidates[0];
    qsizetype bestScore = 0;
    for (QChar candidate : candidates) {
        const Sheet sample = scan(text, candidate, kSampleRows);
        if (sample.isEmpty() || sample.first().size() < 2)
            continue;
        const qsizetype columns = sample.first().size();
        qsizetype same = 0;
        for (const QStringList& row : sample)
            same += row.size() == columns ? 1 : 0;
        // Rows agreeing with the header count most; more columns break a tie.
        const qsizetype score = same * 10000 + columns;
        // Strictly greater, so the earlier candidate keeps a tie. A header of 3 columns shared by
        // 40 sampled rows scores 400003; one of 4 columns shared by 39 scores only 390004.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

Sheet parseCsv(QStringView text, QChar separator)
{
    return scan(text, separator, -1);
}

Sheet readCsv(QByteArrayView bytes)
{
    const QString text = decodeText(bytes);
    return parseCsv(text, detectSeparator(text));
}
