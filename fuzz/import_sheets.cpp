// The import readers and value rules on arbitrary input. The first byte picks what the rest is:
//   0: cells, written as CSV by a small quoting writer (separator, line ending and encoding
//      from the input); the CSV reader, told the separator and left to detect it and the
//      encoding, gives the cells back, each row up to its last non-empty cell, an empty row for
//      a row of no text up to the last one with text;
//   1: a cell for every field an import fills; a value the rules accept fits its field, is
//      stored and read back unchanged, and is accepted again as itself;
//   2: a workbook's XML parts, zipped here (stored, so that their text is what is mutated):
//      an .xlsx or an .ods;
//   else: a file's bytes, read as the import reads any file.
// Every reading ends (no hang), a sheet read without an error has rows, each row is empty or
// ends with a non-empty cell and the last one is not empty; a CSV reading never makes more text
// than it was given.

#include "fuzz_support.h"

#include "archive/codec.h"
#include "common/formats.h"
#include "common/text.h"
#include "import/columns.h"
#include "import/csv_reader.h"
#include "import/html_sheet.h"
#include "import/sheet.h"
#include "import/values.h"
#include "import/zip_sheet.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The field text as a CSV writer puts it: in quotes (inner quotes doubled) when it holds a
// quote, a line break or any of the separators the reader may detect, or when it begins with a
// byte order mark.
QString csvField(const QString& cell)
{
    const bool quote = cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n') ||
                       cell.contains(u';') || cell.contains(u',') || cell.contains(u'\t') ||
                       cell.startsWith(QChar(0xFEFF));
    if (!quote)
        return cell;
    QString quoted = cell;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The cells as the reader gives them back: each row up to its last non-empty cell, and the rows
// up to the last one that has one.
Sheet asRead(const Sheet& cells)
{
    Sheet rows;
    for (QStringList row : cells) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows.append(row);
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// UTF-16 or UTF-32, with a byte order mark or without.
bool isWide(TextEncoding encoding)
{
    return encoding != TextEncoding::Utf8 && encoding != TextEncoding::Utf8WithBom &&
           encoding != TextEncoding::Windows1252;
}

void csvRoundTrip(FuzzedDataProvider& fdp)
{
    const QChar separator = fdp.PickValueInArray({u';', u',', u'\t'});
    const char* lineEnd = fdp.PickValueInArray({"\r\n", "\n", "\r"});
    // UTF-8, UTF-8 with BOM, Windows-1252, UTF-16 LE with BOM, UTF-16 BE with BOM
    const int encoding = fdp.ConsumeIntegralInRange<int>(0, 4);
    const bool endsWithLineBreak = fdp.ConsumeBool();
    Sheet cells;
    const int rows = fdp.ConsumeIntegralInRange<int>(1, 8);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        const int columns = fdp.ConsumeIntegralInRange<int>(1, 6);
        for (int c = 0; c < columns; ++c) {
            const std::string raw = fdp.ConsumeRandomLengthString(40);
            // Texts the encoding can carry: Windows-1252 bytes as such, any other text
            // through UTF-8 (a lone surrogate becomes the replacement character).
            QString cell = encoding == 2
                               ? fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size())))
                               : QString::fromUtf8(fuzzText(raw).toUtf8());
            row.append(cell);
        }
        cells.append(row);
    }

    QString text;
    for (const QStringList& row : cells) {
        QStringList fields;
        for (const QString& cell : row)
            fields.append(csvField(cell));
        text += fields.join(separator) + QString::fromLatin1(lineEnd);
    }
    if (!endsWithLineBreak)
        text.chop(qsizetype(std::strlen(lineEnd)));

    const Sheet read = asRead(cells);
    const SheetResult parsed = parseCsv(text, separator);
    FUZZ_CHECK(parsed.error.isEmpty() && parsed.rows == read, text);

    QByteArray bytes;
    if (encoding == 2) {
        bytes = toWindows1252(text);
        FUZZ_CHECK(fromWindows1252(bytes) == text, text);
    } else if (encoding >= 3) {
        QStringEncoder encoder(encoding == 3 ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        bytes = (encoding == 3 ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) +
                QByteArray(encoder.encode(text));
    } else {
        bytes = (encoding == 1 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    }
    const TextEncoding detected = detectEncoding(bytes);
    // NUL characters in UTF-16 may rightly read as UTF-32 ("\xFF\xFE\0\0" is its byte order
    // mark); such a text is no CSV anyway.
    if (encoding >= 3 && text.contains(QChar(u'\0')) && isWide(detected))
        return;
    if (encoding >= 3) {
        FUZZ_CHECK(detected == (encoding == 3 ? TextEncoding::Utf16LEWithBom
                                              : TextEncoding::Utf16BEWithBom),
                   text);
    } else {
        // Text with zero bytes may rightly be read as UTF-16 or UTF-32 without a byte order
        // mark, and Windows-1252 text may begin as one ("\u00FF\u00FE"); Windows-1252 bytes
        // that happen to begin as UTF-8's byte order mark, or to be valid UTF-8 throughout, are
        // rightly read as UTF-8. The rest of the round trip is then not ours.
        const bool mayBeWide =
            bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        if (mayBeWide && isWide(detected))
            return;
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        const bool utf8 = encoding != 2 || validUtf8(bytes);
        FUZZ_CHECK(detected == (bom    ? TextEncoding::Utf8WithBom
                                : utf8 ? TextEncoding::Utf8
                                       : TextEncoding::Windows1252),
                   text);
        if (encoding == 2 && (bom || utf8))
            return;
    }
    FUZZ_CHECK(decodeText(bytes) == text, text);
    // The other separators stand only inside quotes, so they split no line: the detection
    // finds the writer's separator whenever a row has two fields or more, and ';' otherwise.
    const bool split = std::any_of(cells.begin(), cells.end(),
                                   [](const QStringList& row) { return row.size() >= 2; });
    const QChar expected = split ? separator : QChar(u';');
    FUZZ_CHECK(detectSeparator(text) == expected, text);
    if (expected == separator) {
        FUZZ_CHECK(readCsv(bytes).rows == read, text);
        // Read as any file is, unless the text happens to begin as another kind of file or
        // holds a NUL character, as only binary files do.
        FUZZ_CHECK(readSheetBytes(bytes).rows == read || isHtml(bytes) || isZip(bytes) ||
                       isForeignFile(bytes) || !plausibleText(text),
                   text);
    }
}

void valueRules(FuzzedDataProvider& fdp)
{
    for (const Field field : kImportFields) {
        const QString cell = consumeText(fdp, 64);
        const CellValue value = importValue(field, cell);
        if (!value.error.isEmpty())
            continue;
        const QString detail = fieldTitle(field) + QStringLiteral(": [") + cell +
                               QStringLiteral("] -> [") + value.text + u']';
        // It fits: every character one byte of Windows-1252, within the field's width, and
        // the card stores it as it is and reads it back so.
        const QByteArray stored = toWindows1252(value.text);
        FUZZ_CHECK(fromWindows1252(stored) == value.text, detail);
        FUZZ_CHECK(stored.size() <= layoutOf(field).width, detail);
        FUZZ_CHECK(trimText(value.text) == value.text, detail);
        TSchedaProdotto card;
        card.setField(field, value.text);
        FUZZ_CHECK(card.field(field) == value.text, detail);
        // What the rules accept, they accept again unchanged.
        const CellValue again = importValue(field, value.text);
        FUZZ_CHECK(again.error.isEmpty() && again.text == value.text, detail + u' ' + again.text);
        if (field == Field::DataSca && !value.text.isEmpty()) {
            const std::optional<QDate> date = sheetDate(value.text);
            FUZZ_CHECK(date && dateText(*date) == value.text, detail);
        }
    }
}

// The zip of the given entries, stored uncompressed; empty when libzip refuses.
QByteArray zipOf(const std::vector<std::pair<const char*, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    QByteArray bytes;
    if (zip) {
        bool added = true;
        for (const auto& [name, data] : entries) {
            zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
            const zip_int64_t index =
                source ? zip_file_add(zip, name, source, ZIP_FL_OVERWRITE) : -1;
            if (index < 0) {
                zip_source_free(source);
                added = false;
                break;
            }
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (!added || zip_close(zip) != 0) {
            zip_discard(zip);
        } else if (zip_source_open(buffer) == 0) {
            zip_source_seek(buffer, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(buffer);
            zip_source_seek(buffer, 0, SEEK_SET);
            if (size > 0) {
                bytes.resize(qsizetype(size));
                if (zip_source_read(buffer, bytes.data(), zip_uint64_t(size)) != size)
                    bytes.clear();
            }
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

void checkSheet(const SheetResult& result)
{
    if (result.error.isEmpty())
        FUZZ_CHECK(!result.rows.isEmpty() && !result.rows.last().isEmpty());
    for (const QStringList& row : result.rows)
        FUZZ_CHECK(row.isEmpty() || !row.last().isEmpty());
}

void workbook(FuzzedDataProvider& fdp)
{
    std::vector<std::pair<const char*, std::string>> entries;
    if (fdp.ConsumeBool()) {
        for (const char* name :
             {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
              "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"})
            entries.emplace_back(name, fdp.ConsumeRandomLengthString(2048));
    } else {
        entries.emplace_back("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
        entries.emplace_back("content.xml", fdp.ConsumeRemainingBytesAsString());
    }
    const QByteArray bytes = zipOf(entries);
    if (bytes.isEmpty())
        return;
    FUZZ_CHECK(isZip(bytes));
    checkSheet(readSheetBytes(bytes));
}

void anyFile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SheetResult result = readSheetBytes(bytes);
    checkSheet(result);
    if (isZip(bytes) || isHtml(bytes) || isForeignFile(bytes))
        return;
    // A CSV reading, of a text without NUL characters: no more text than the file's, since
    // quotes and separators are dropped and nothing is added.
    const QString text = decodeText(bytes);
    FUZZ_CHECK(plausibleText(text) || !result.error.isEmpty());
    qsizetype characters = 0;
    for (const QStringList& row : result.rows) {
        for (const QString& cell : row)
            characters += cell.size();
    }
    FUZZ_CHECK(characters <= text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzedDataProvider fdp(data + 1, size - 1);
    switch (data[0]) {
    case 0:
        csvRoundTrip(fdp);
        break;
    case 1:
        valueRules(fdp);
        break;
    case 2:
        workbook(fdp);
        break;
    default:
        anyFile(data + 1, size - 1);
    }
    return 0;
}
