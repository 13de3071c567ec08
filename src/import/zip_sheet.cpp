#include "import/zip_sheet.h"

#include "common/formats.h"
#include "import/sheet_limits.h"
#include "import/workbook_readers.h"
#include "import/zip_member.h"

#include <algorithm>
#include <cmath>

QString numberCell(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? numberText(number) : value;
}

namespace {

// Whether `shown` is `number` after one or more zeros, a minus sign kept in front of both.
bool zeroPaddedForm(QStringView shown, QStringView number)
{
    if (shown.startsWith(u'-') && number.startsWith(u'-')) {
        shown = shown.sliced(1);
        number = number.sliced(1);
    }
    if (shown.size() <= number.size() || !shown.endsWith(number))
        return false;
    const QStringView zeros = shown.first(shown.size() - number.size());
    return std::all_of(zeros.begin(), zeros.end(), [](QChar c) { return c == u'0'; });
}

} // namespace

QString shownNumberCell(const QString& value, const QString& shown)
{
    const QString number = numberCell(value);
    return zeroPaddedForm(shown, number) ? shown : number;
}

QString paddedNumberCell(const QString& value, int digits)
{
    QString number = numberCell(value);
    const bool negative = number.startsWith(u'-');
    const QStringView magnitude = QStringView(number).sliced(negative ? 1 : 0);
    const bool integer =
        !magnitude.isEmpty() && std::all_of(magnitude.begin(), magnitude.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!integer || magnitude.size() >= digits)
        return number;
    number.insert(negative ? 1 : 0, QString(digits - magnitude.size(), u'0'));
    return number;
}

// Looks only at the four leading bytes and does not open the archive, so readZipSheet may still
// refuse what passes here.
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
    return {{}, sheet_refusals::notSpreadsheet()};
}
