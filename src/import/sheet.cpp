#include "import/sheet.h"

#include "import/csv_reader.h"
#include "import/html_sheet.h"
#include "import/sheet_limits.h"
#include "import/zip_sheet.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace {

const QString kCannotOpen = QStringLiteral("Non \u00E8 possibile leggere il file indicato.");
const QString kEmpty = QStringLiteral("Il file indicato non contiene nessuna riga.");

bool isOldExcel(QByteArrayView bytes)
{
    return bytes.startsWith("\xD0\xCF\x11\xE0");
}

SheetResult readText(QByteArrayView bytes)
{
    const QString text = decodeText(bytes);
    if (!plausibleText(text))
        return {{}, sheet_refusals::notSpreadsheet()};
    return parseCsv(text, detectSeparator(text));
}

} // namespace

bool isForeignFile(QByteArrayView bytes)
{
    // A PDF may hold no byte a text could not.
    static const QByteArrayView signatures[] = {
        "\xFF\xD8\xFF",      // JPEG
        "\x89PNG\r\n\x1A\n", // PNG
        "GIF87a",
        "GIF89a",
        "%PDF-",
        "\xD0\xCF\x11\xE0", // Excel 97-2003 (an OLE compound file)
    };
    return std::any_of(std::begin(signatures), std::end(signatures),
                       [&](QByteArrayView signature) { return bytes.startsWith(signature); });
}

SheetResult readSheetBytes(const QByteArray& bytes)
{
    SheetResult result;
    if (bytes.size() > sheet_limits::kFileBytes)
        result.error = sheet_refusals::fileTooLarge();
    else if (isZip(bytes))
        result = readZipSheet(bytes);
    else if (isForeignFile(bytes))
        result.error =
            isOldExcel(bytes) ? sheet_refusals::oldExcel() : sheet_refusals::notSpreadsheet();
    else if (isHtml(bytes))
        result = readHtmlTable(bytes);
    else
        result = readText(bytes);
    if (result.error.isEmpty() && result.rows.isEmpty())
        result.error = kEmpty;
    return result;
}

SheetResult readSheetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, kCannotOpen};
    if (file.size() > sheet_limits::kFileBytes)
        return {{}, sheet_refusals::fileTooLarge()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, kCannotOpen};
    return readSheetBytes(bytes);
}
