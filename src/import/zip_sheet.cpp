#include "import/zip_sheet.h"

#include "common/formats.h"
#include "import/workbook_readers.h"
#include "import/zip_member.h"

#include <cmath>

QString numberCell(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? numberText(number) : value;
}

bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

SheetResult readZipSheet(const QByteArray& bytes)
{
    const Zip zip = openZip(bytes);
    if (!zip)
        return {{}, kUnreadableWorkbook};
    if (zip_name_locate(zip.get(), "xl/workbook.xml", 0) >= 0)
        return readXlsx(zip.get());
    if (zip_name_locate(zip.get(), "content.xml", 0) >= 0)
        return readOds(zip.get());
    return {{}, kUnreadableWorkbook};
}
