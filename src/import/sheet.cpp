#include "import/sheet.h"

#include "import/csv_reader.h"
#include "import/html_sheet.h"
#include "import/sheet_limits.h"
#include "import/zip_sheet.h"

#include <QFile>

namespace {

const QString kOldExcel = QStringLiteral(
    "Il formato Excel 97-2003 non \u00E8 supportato: salvare il foglio come .xlsx, .ods o "
    ".csv e ripetere l'importazione.");
const QString kCannotOpen = QStringLiteral("Non \u00E8 possibile leggere il file indicato.");
const QString kEmpty = QStringLiteral("Il file indicato non contiene nessuna riga.");

} // namespace

SheetResult readSheetBytes(const QByteArray& bytes)
{
    SheetResult result;
    if (bytes.size() > sheet_limits::kFileBytes)
        result.error = sheet_refusals::fileTooLarge();
    else if (isZip(bytes))
        result = readZipSheet(bytes);
    else if (bytes.startsWith("\xD0\xCF\x11\xE0"))
        result.error = kOldExcel;
    else if (isHtml(bytes))
        result = readHtmlTable(bytes);
    else
        result = readCsv(bytes);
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
