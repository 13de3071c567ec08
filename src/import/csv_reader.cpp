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
    switch (detectEncoding(bytes)) {
    case TextEncoding::Utf8WithBom:
        return QString::fromUtf8(bytes.sliced(3));
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
        break;
    }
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
    const auto endRow = [&] {
        if (rowHasData || !field.isEmpty()) {
            row.append(field);
            rows.append(row);
        }
        row.clear();
        field.clear();
        rowHasData = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            rowHasData = true;
        } else if (c == separator) {
            row.append(field);
            field.clear();
            rowHasData = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRow();
            if (maxRows >= 0 && rows.size() >= maxRows)
                return rows;
        } else {
            field += c;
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
