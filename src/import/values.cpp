#include "import/values.h"

#include "archive/codec.h"
#include "archive/field_table.h"
#include "card/entry_rules.h"
#include "card/save_rules.h"
#include "common/formats.h"
#include "common/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString missingError(Field field)
{
    switch (field) {
    case Field::Codice:
        return QStringLiteral("Manca il codice articolo, richiesto dalla scheda.");
    case Field::Costo:
        return QStringLiteral("Manca il costo unitario, richiesto dalla scheda.");
    case Field::Nome:
        return QStringLiteral("Manca il nome del prodotto, richiesto dalla scheda.");
    case Field::Tipologia:
        return QStringLiteral("Manca la categoria merceologica, richiesta dalla scheda.");
    case Field::DataSca:
        return QStringLiteral("Manca la data di scadenza, richiesta dalla scheda.");
    case Field::Prezzo:
        return QStringLiteral("Manca il prezzo di vendita, richiesto dalla scheda.");
    default:
        return {};
    }
}

QString tooLongError(Field field)
{
    return QStringLiteral("Troppo lungo per la scheda: sono ammessi al massimo %1 caratteri.")
        .arg(layoutOf(field).width);
}

const QString kNotNumber = QStringLiteral("Non \u00E8 un numero.");
const QString kNotDate =
    QStringLiteral("Non \u00E8 una data valida (ad esempio 31/12/2026, 31/12/26 o 2026-12-31).");
const QString kNotPaid = QStringLiteral("Il pagamento va indicato con S\u00EC o No.");
const QString kNot1252 =
    QStringLiteral("Contiene caratteri che la scheda non pu\u00F2 memorizzare: %1");

bool isMoney(Field f)
{
    return fieldKind(f) == FieldKind::Money;
}

bool isQuantity(Field f)
{
    return fieldKind(f) == FieldKind::Quantity;
}

// The characters of the text Windows-1252 cannot carry, each once.
QString foreignCharacters(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return {};
    // One character at a time: a character outside the BMP is two QChars in the text but one
    // byte in Windows-1252, so the round trip of the whole text does not line up with it. The
    // character is made by QChar: QString::fromUcs4 would drop a U+FEFF as a byte order mark.
    QString foreign;
    for (const char32_t u : text.toUcs4()) {
        const QString one = QStringView(QChar::fromUcs4(u)).toString();
        if (fromWindows1252(toWindows1252(one)) != one && !foreign.contains(one))
            foreign += one;
    }
    return foreign;
}

// A cell on one line: line breaks, tabs and other control characters as blanks.
QString oneLine(const QString& cell)
{
    if (std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.unicode() >= 0x20; }))
        return trimText(cell);
    QString s = cell;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : s) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return trimText(s);
}

std::optional<QDate> serialDate(const QString& text)
{
    static const QRegularExpression serial(QStringLiteral("^\\d{1,7}([.,]0*)?$"));
    if (!serial.match(text).hasMatch())
        return std::nullopt;
    const qint64 days = text.section(QRegularExpression(QStringLiteral("[.,]")), 0, 0).toLongLong();
    // Spreadsheet programs count 1900 as a leap year: day 60 is a 29 February that never was,
    // and from day 61 on the count is one ahead of the calendar.
    if (days < 1 || days == 60 || days > 2958465)
        return std::nullopt;
    const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days);
}

// A blank cell: zero quantities and not paid, as the card window stores an empty field, or a
// missing required field (a blank cost or price included).
CellValue blankValue(Field field)
{
    if (fieldKind(field) == FieldKind::PaidMark)
        return {kPagatoNo, {}};
    if (isQuantity(field))
        return {QStringLiteral("0"), {}};
    if (isRequired(field))
        return {QString(), missingError(field)};
    return {};
}

// The length of the run of ASCII digits at `from`.
qsizetype digitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    return end - from;
}

int digitsValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// The day, month and year of a text of the form d/m/yy or dd/mm/yyyy, with "/", "." or "-"
// (the same one twice) between them; nothing when the text has another form. Read by hand,
// as a pattern match for each of 100,000 cells would cost more than the rest of the cell.
std::optional<std::array<int, 3>> dayMonthYear(QStringView text)
{
    const qsizetype dayDigits = digitRun(text, 0);
    if (dayDigits < 1 || dayDigits > 2 || dayDigits >= text.size())
        return std::nullopt;
    const QChar separator = text[dayDigits];
    if (separator != u'/' && separator != u'.' && separator != u'-')
        return std::nullopt;
    const qsizetype monthAt = dayDigits + 1;
    const qsizetype monthDigits = digitRun(text, monthAt);
    const qsizetype yearAt = monthAt + monthDigits + 1;
    if (monthDigits < 1 || monthDigits > 2 || yearAt > text.size() || text[yearAt - 1] != separator)
        return std::nullopt;
    const qsizetype yearDigits = digitRun(text, yearAt);
    if ((yearDigits != 2 && yearDigits != 4) || yearAt + yearDigits != text.size())
        return std::nullopt;
    int year = digitsValue(text.sliced(yearAt, yearDigits));
    if (yearDigits == 2)
        year += 2000;
    return std::array<int, 3>{digitsValue(text.first(dayDigits)),
                              digitsValue(text.sliced(monthAt, monthDigits)), year};
}

} // namespace

std::optional<QDate> sheetDate(const QString& cell)
{
    const QString text = trimText(cell);
    static const QRegularExpression ymd(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})([T ]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    QDate date;
    if (const auto dmy = dayMonthYear(text)) {
        const auto [day, month, year] = *dmy;
        date = QDate(year, month, day);
    } else if (const auto m2 = ymd.match(text); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    } else {
        return serialDate(text);
    }
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

QString sheetNumberText(const QString& cell)
{
    const QString text = trimText(cell);
    // Most cells are already in that form: nothing to take out, no point to turn into a comma.
    if (std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'+';
        }))
        return text;
    QString s;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > u' ' && u != 0x00A0 && u != 0x202F && u != 0x20AC && u != u'\'')
            s += c;
    }
    const qsizetype comma = s.lastIndexOf(u',');
    const qsizetype point = s.lastIndexOf(u'.');
    if (point >= 0 && comma >= 0) {
        // The later one is the decimal separator; the other one groups thousands.
        if (point > comma) {
            s.remove(u',');
            s.replace(u'.', u',');
        } else {
            s.remove(u'.');
        }
    } else if (point >= 0) {
        if (s.count(u'.') == 1)
            s.replace(u'.', u',');
        else
            s.remove(u'.');
    }
    return s;
}

CellValue importValue(Field field, const QString& cell)
{
    QString text = oneLine(cell);
    if (text.isEmpty())
        return blankValue(field);

    if (isMoney(field) || isQuantity(field)) {
        const QString number = sheetNumberText(text);
        const std::optional<double> value = readNumber(number);
        if (!value || !std::isfinite(*value))
            return {text, kNotNumber};
        text = isMoney(field) ? moneyText(*value) : quantityText(*value);
    } else if (fieldKind(field) == FieldKind::Date) {
        const std::optional<QDate> date = sheetDate(text);
        if (!date)
            return {text, kNotDate};
        text = dateText(*date);
    } else if (fieldKind(field) == FieldKind::PaidMark) {
        const QString key = upperAZ(text);
        static const QStringList yes = {QStringLiteral("S\u00CC"), QStringLiteral("S\u00EC"),
                                        QStringLiteral("SI"),      QStringLiteral("S"),
                                        QStringLiteral("YES"),     QStringLiteral("Y"),
                                        QStringLiteral("1"),       QStringLiteral("X"),
                                        QStringLiteral("VERO"),    QStringLiteral("TRUE")};
        static const QStringList no = {QStringLiteral("NO"), QStringLiteral("N"),
                                       QStringLiteral("0"), QStringLiteral("FALSO"),
                                       QStringLiteral("FALSE")};
        if (yes.contains(key))
            return {kPagatoSi, {}};
        if (no.contains(key))
            return {kPagatoNo, {}};
        return {text, kNotPaid};
    }

    const QString foreign = foreignCharacters(text);
    if (!foreign.isEmpty())
        return {text, kNot1252.arg(foreign)};
    if (!fitsRecordField(field, text))
        return {text, tooLongError(field)};
    return {text, {}};
}

CellValue missingValue(Field field)
{
    // A new card in the window holds "0,00" in its money fields and saves it so.
    if (isMoney(field))
        return {moneyRule(QString()), {}};
    return blankValue(field);
}
