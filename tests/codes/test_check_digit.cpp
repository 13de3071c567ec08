#include "codes/check_digit.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The check digits below are those printed on real goods or in GS1's own examples; the wrong
// ones differ from them in the last digit only.
class CheckDigitTest final : public QObject
{
    Q_OBJECT
private slots:
    void checkCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        const int none = int(CodeShape::None), ean8 = int(CodeShape::Ean8),
                  upcA = int(CodeShape::UpcA), ean13 = int(CodeShape::Ean13),
                  gtin14 = int(CodeShape::Gtin14);
        QTest::newRow("EAN-13") << u"4006381333931"_s << ean13 << true << u""_s;
        QTest::newRow("EAN-13 wrong") << u"4006381333932"_s << ean13 << false << u"1"_s;
        QTest::newRow("EAN-13 check digit 0") << u"5000000000000"_s << ean13 << false << u"5"_s;
        QTest::newRow("EAN-13 trimmed") << u" 5901234123457\t"_s << ean13 << true << u""_s;
        QTest::newRow("EAN-8") << u"96385074"_s << ean8 << true << u""_s;
        QTest::newRow("EAN-8 wrong") << u"96385075"_s << ean8 << false << u"4"_s;
        QTest::newRow("UPC-E only") << u"04252614"_s << ean8 << true << u""_s;
        QTest::newRow("UPC-E and EAN-8") << u"01234565"_s << ean8 << true << u""_s;
        QTest::newRow("UPC-E wrong") << u"04252615"_s << ean8 << false << u"0 o 4"_s;
        QTest::newRow("UPC-A") << u"036000291452"_s << upcA << true << u""_s;
        QTest::newRow("UPC-A wrong") << u"036000291453"_s << upcA << false << u"2"_s;
        QTest::newRow("GTIN-14") << u"10012345678902"_s << gtin14 << true << u""_s;
        QTest::newRow("GTIN-14 wrong") << u"10012345678900"_s << gtin14 << false << u"2"_s;
        QTest::newRow("shop's own code") << u"A1B2"_s << none << true << u""_s;
        QTest::newRow("letters in 13") << u"400638133393A"_s << none << true << u""_s;
        QTest::newRow("9 digits") << u"123456789"_s << none << true << u""_s;
        QTest::newRow("empty") << u""_s << none << true << u""_s;
        QTest::newRow("inner blank") << u"400638 333931"_s << none << true << u""_s;
    }
    void checkCode()
    {
        QFETCH(QString, code);
        QFETCH(int, shape);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        const CodeCheck check = ::checkCode(code);
        QCOMPARE(int(check.shape), shape);
        QCOMPARE(check.valid, valid);
        QCOMPARE(check.expected, expected);
        // The warning names the code and the digit it should end with, and only when wrong.
        const QString problem = checkDigitProblem(code);
        QCOMPARE(problem.isEmpty(), valid);
        if (!valid) {
            QVERIFY(problem.contains(code.trimmed()));
            QVERIFY(problem.contains(expected));
        }
    }

    void warningText()
    {
        QCOMPARE(checkDigitProblem(QStringLiteral("4006381333932")),
                 QStringLiteral("Il codice 4006381333932 ha la forma di un EAN-13, ma la sua "
                                "cifra di controllo non torna (dovrebbe finire con 1): "
                                "controllare di averlo letto o scritto bene."));
    }
};

QTEST_GUILESS_MAIN(CheckDigitTest)
#include "test_check_digit.moc"
