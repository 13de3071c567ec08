#include "codes/check_digit.h"

#include "codes/codes_texts.h"
#include "common/text.h"

namespace {

bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// A UPC-E (number system, six digits, check digit) written out as the UPC-A it stands for,
// without the check digit.
QString upcEAsUpcA(const QString& upcE)
{
    const QString d = upcE.mid(1, 6);
    const QChar system = upcE.at(0);
    const QLatin1StringView zeros4("0000"), zeros5("00000");
    QString body;
    switch (d.at(5).unicode()) {
    case u'0':
    case u'1':
    case u'2':
        body = d.left(2) + d.at(5) + zeros4 + d.mid(2, 3);
        break;
    case u'3':
        body = d.left(3) + zeros5 + d.mid(3, 2);
        break;
    case u'4':
        body = d.left(4) + zeros5 + d.at(4);
        break;
    default:
        body = d.left(5) + zeros4 + d.at(5);
        break;
    }
    return system + body;
}

} // namespace

QChar gs1CheckDigit(const QString& digits)
{
    // From the right: weights 3, 1, 3, 1...
    int sum = 0;
    bool three = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int digit = digits.at(i).unicode() - u'0';
        sum += three ? 3 * digit : digit;
        three = !three;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

CodeCheck checkCode(const QString& code)
{
    const QString digits = trimText(code);
    CodeCheck check;
    if (!allDigits(digits))
        return check;
    const QString body = digits.left(digits.size() - 1);
    const QChar last = digits.back();
    switch (digits.size()) {
    case 8: {
        check.shape = CodeShape::Ean8;
        const QChar asEan8 = gs1CheckDigit(body);
        const bool upcE = digits.at(0) == QLatin1Char('0') || digits.at(0) == QLatin1Char('1');
        const QChar asUpcE = upcE ? gs1CheckDigit(upcEAsUpcA(digits)) : asEan8;
        check.shapeName = upcE ? QStringLiteral("EAN-8 o UPC-E") : QStringLiteral("EAN-8");
        check.valid = last == asEan8 || last == asUpcE;
        check.expected =
            asUpcE == asEan8 ? QString(asEan8) : QStringLiteral("%1 o %2").arg(asEan8).arg(asUpcE);
        break;
    }
    case 12:
        check.shape = CodeShape::UpcA;
        check.shapeName = QStringLiteral("UPC-A");
        break;
    case 13:
        check.shape = CodeShape::Ean13;
        check.shapeName = QStringLiteral("EAN-13");
        break;
    case 14:
        check.shape = CodeShape::Gtin14;
        check.shapeName = QStringLiteral("GTIN-14");
        break;
    default:
        return check;
    }
    if (check.shape != CodeShape::Ean8) {
        check.expected = QString(gs1CheckDigit(body));
        check.valid = last == check.expected;
    }
    if (check.valid)
        check.expected.clear();
    return check;
}

QString checkDigitProblem(const QString& code)
{
    const CodeCheck check = checkCode(code);
    if (check.valid)
        return {};
    return codes_texts::kCifraDiControlloErrata.arg(trimText(code), check.shapeName,
                                                    check.expected);
}
