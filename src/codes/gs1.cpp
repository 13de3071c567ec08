#include "codes/gs1.h"

#include "codes/check_digit.h"
#include "codes/codes_texts.h"
#include "common/text.h"

namespace {

constexpr QChar kGroupSeparator(0x1D);

bool isDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// The length of an element's data when its identifier has a fixed one (GS1's table of
// identifiers with a predefined length, by their first two digits); -1 when variable.
// `identifierLength` is how many digits the identifier has.
int fixedLength(QStringView ai2, int& identifierLength)
{
    struct Fixed
    {
        const char16_t* prefix;
        int identifier;
        int data;
    };
    static constexpr Fixed kTable[] = {
        {u"00", 2, 18}, {u"01", 2, 14}, {u"02", 2, 14}, {u"03", 2, 14}, {u"04", 2, 16},
        {u"11", 2, 6},  {u"12", 2, 6},  {u"13", 2, 6},  {u"14", 2, 6},  {u"15", 2, 6},
        {u"16", 2, 6},  {u"17", 2, 6},  {u"18", 2, 6},  {u"19", 2, 6},  {u"20", 2, 2},
        {u"31", 4, 6},  {u"32", 4, 6},  {u"33", 4, 6},  {u"34", 4, 6},  {u"35", 4, 6},
        {u"36", 4, 6},  {u"41", 3, 13},
    };
    for (const Fixed& f : kTable) {
        if (ai2 == QStringView(f.prefix)) {
            identifierLength = f.identifier;
            return f.data;
        }
    }
    return -1;
}

// The identifier's length for a variable-length element (GS1's general specifications: the
// first digits tell). Only the ones met on goods are listed; the others are taken as 2 digits,
// which is only used to skip them up to the next separator.
int variableIdentifierLength(QStringView text)
{
    const QStringView two = text.left(2);
    if (two == u"10" || two == u"21" || two == u"22" || two == u"30" || two == u"37" ||
        (two >= u"90" && two <= u"99"))
        return 2;
    if (two == u"23" || two == u"24" || two == u"25" || two == u"40" || two == u"41" ||
        two == u"42")
        return 3;
    if (two == u"70" || two == u"71" || two == u"72" || two == u"80" || two == u"81" ||
        two == u"82")
        return 4;
    return 2;
}

// A GS1 date YYMMDD: the century within -49..+50 years of today; day 00 the month's last day.
std::optional<QDate> gs1Date(QStringView digits, QDate today)
{
    const int yy = digits.left(2).toInt();
    const int month = digits.mid(2, 2).toInt();
    const int day = digits.mid(4, 2).toInt();
    const int thisYear = today.isValid() ? today.year() : 2000;
    const int century = thisYear / 100 * 100;
    int year = century + yy;
    const int difference = yy - thisYear % 100;
    if (difference >= 51)
        year -= 100;
    else if (difference <= -50)
        year += 100;
    if (month < 1 || month > 12)
        return std::nullopt;
    if (day == 0)
        return QDate(year, month, 1).addMonths(1).addDays(-1);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The bracketed form turned into the plain one: "(01)x(10)y(17)z" -> "01x" "10y" GS "17z".
std::optional<QString> unbracket(const QString& text)
{
    QString out;
    qsizetype i = 0;
    bool previousVariable = false;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('('))
            return std::nullopt;
        const qsizetype close = text.indexOf(QLatin1Char(')'), i);
        if (close < 0)
            return std::nullopt;
        const QString ai = text.mid(i + 1, close - i - 1);
        if (!isDigits(ai) || ai.size() < 2 || ai.size() > 4)
            return std::nullopt;
        qsizetype next = text.indexOf(QLatin1Char('('), close);
        if (next < 0)
            next = text.size();
        if (previousVariable)
            out += kGroupSeparator;
        out += ai + text.mid(close + 1, next - close - 1);
        int identifier = 0;
        previousVariable = fixedLength(QStringView(ai).left(2), identifier) < 0;
        i = next;
    }
    return out;
}

// Reads the plain form (after any symbology identifier) into `data`; false when it breaks off.
bool readElements(QStringView text, QDate today, Gs1Data& data)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == kGroupSeparator) {
            ++i;
            continue;
        }
        const QStringView rest = text.mid(i);
        if (rest.size() < 2 || !isDigits(rest.left(2)))
            return false;
        int identifier = 2;
        const int length = fixedLength(rest.left(2), identifier);
        if (length >= 0) {
            if (rest.size() < identifier + length)
                return false;
            const QStringView ai = rest.left(identifier);
            const QStringView value = rest.mid(identifier, length);
            if (ai == u"01") {
                if (!isDigits(value))
                    return false;
                data.gtin = value.toString();
            } else if (ai == u"17") {
                if (!isDigits(value))
                    return false;
                data.expiry = gs1Date(value, today);
                if (!data.expiry)
                    data.problem = codes_texts::kScadenzaGs1NonValida.arg(value.toString());
            }
            i += identifier + length;
            continue;
        }
        identifier = variableIdentifierLength(rest);
        qsizetype end = rest.indexOf(kGroupSeparator);
        if (end < 0)
            end = rest.size();
        if (end < identifier)
            return false;
        if (rest.left(2) == u"10")
            data.batch = rest.mid(2, end - 2).toString();
        i += end;
    }
    return true;
}

} // namespace

std::optional<Gs1Data> readGs1(const QString& input, QDate today, bool isGs1)
{
    QString text = trimText(input);
    // A separator anywhere, the first one too (trimmed with the blanks), marks a GS1 string.
    bool marked = isGs1 || input.contains(kGroupSeparator);
    static const QStringList kSymbologies = {QStringLiteral("]d2"), QStringLiteral("]C1"),
                                             QStringLiteral("]Q3"), QStringLiteral("]e0"),
                                             QStringLiteral("]J1")};
    for (const QString& symbology : kSymbologies) {
        if (text.startsWith(symbology)) {
            text = text.mid(symbology.size());
            marked = true;
            break;
        }
    }
    // A scanner may send the FNC1 that starts the symbol as a separator of its own.
    while (text.startsWith(kGroupSeparator)) {
        text = text.mid(1);
        marked = true;
    }
    if (text.startsWith(QLatin1Char('('))) {
        const std::optional<QString> plain = unbracket(text);
        if (!plain)
            return std::nullopt;
        text = *plain;
        marked = true;
    }
    if (text.contains(kGroupSeparator))
        marked = true;
    if (!marked) {
        // A bare string: GS1 only when it opens with (01) and a right GTIN, with more after it.
        if (text.size() <= 16 || !text.startsWith(QLatin1String("01")) ||
            !isDigits(QStringView(text).mid(2, 14)) || !checkCode(text.mid(2, 14)).valid)
            return std::nullopt;
    }
    Gs1Data data;
    if (!readElements(text, today, data)) {
        data.problem = codes_texts::kCodiceGs1Illeggibile;
        return data;
    }
    if (data.gtin.isEmpty() && !data.expiry && data.batch.isEmpty() && data.problem.isEmpty())
        data.problem = codes_texts::kCodiceGs1Illeggibile;
    return data;
}

ScannedCode readScan(const QString& text, QDate today, bool isGs1)
{
    ScannedCode scan;
    if (const std::optional<Gs1Data> gs1 = readGs1(text, today, isGs1)) {
        scan.expiry = gs1->expiry;
        scan.batch = gs1->batch;
        scan.problem = gs1->problem;
        if (!gs1->gtin.isEmpty()) {
            const QString& gtin = gs1->gtin;
            if (scan.problem.isEmpty())
                scan.problem = checkDigitProblem(gtin);
            // The shortest of the usual forms first only for an EAN-13: most shops key the
            // 13 digits printed under the bars.
            if (gtin.startsWith(QLatin1Char('0')))
                scan.codeForms << gtin.mid(1);
            scan.codeForms << gtin;
            if (gtin.startsWith(QLatin1String("00")))
                scan.codeForms << gtin.mid(2);
            if (gtin.startsWith(QLatin1String("000000")))
                scan.codeForms << gtin.mid(6);
            scan.code = scan.codeForms.first();
        }
        return scan;
    }
    scan.code = trimText(text);
    scan.codeForms << scan.code;
    scan.problem = checkDigitProblem(scan.code);
    return scan;
}
