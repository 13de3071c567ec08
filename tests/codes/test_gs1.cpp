#include "codes/gs1.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString GS = QString(QChar(0x1D));

} // namespace

// GS1 element strings as scanners and decoders give them. The GTIN 08001234567897 has a right
// check digit; 08001234567890 does not.
class Gs1Test final : public QObject
{
    Q_OBJECT
private slots:
    void readGs1_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isGs1");
        QTest::addColumn<QString>("gtin");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("problem");
        const QDate none;
        QTest::newRow("decoder, batch last")
            << u"01080012345678971727020510AB12"_s << true << u"08001234567897"_s
            << QDate(2027, 2, 5) << u"AB12"_s << false;
        QTest::newRow("batch first, separator after it")
            << u"010800123456789710AB12"_s + GS + u"17270205"_s << true << u"08001234567897"_s
            << QDate(2027, 2, 5) << u"AB12"_s << false;
        QTest::newRow("symbology identifier and leading FNC1")
            << u"]d2"_s + GS + u"010800123456789710L-7"_s + GS + u"17270205"_s << true
            << u"08001234567897"_s << QDate(2027, 2, 5) << u"L-7"_s << false;
        QTest::newRow("GS1-128 identifier")
            << u"]C10108001234567897"_s << true << u"08001234567897"_s << none << u""_s << false;
        QTest::newRow("brackets") << u"(01)08001234567897(17)270205(10)AB12"_s << true
                                  << u"08001234567897"_s << QDate(2027, 2, 5) << u"AB12"_s << false;
        QTest::newRow("brackets, batch in the middle")
            << u"(01)08001234567897(10)AB12(17)270205"_s << true << u"08001234567897"_s
            << QDate(2027, 2, 5) << u"AB12"_s << false;
        QTest::newRow("day 00: the month's last day")
            << u"(01)08001234567897(17)270200"_s << true << u"08001234567897"_s
            << QDate(2027, 2, 28) << u""_s << false;
        QTest::newRow("day 00 in a leap February")
            << u"(17)280200"_s << true << u""_s << QDate(2028, 2, 29) << u""_s << false;
        QTest::newRow("day 00 in December")
            << u"(17)261200"_s << true << u""_s << QDate(2026, 12, 31) << u""_s << false;
        // Today is 2027: up to 50 years ahead, 49 back.
        QTest::newRow("year 77 is 2077")
            << u"(17)770101"_s << true << u""_s << QDate(2077, 1, 1) << u""_s << false;
        QTest::newRow("year 78 is 1978")
            << u"(17)780101"_s << true << u""_s << QDate(1978, 1, 1) << u""_s << false;
        QTest::newRow("other elements passed over")
            << u"010800123456789731030002501126010121SER1"_s + GS + u"17270205"_s << true
            << u"08001234567897"_s << QDate(2027, 2, 5) << u""_s << false;
        QTest::newRow("month 13") << u"(01)08001234567897(17)271305"_s << true
                                  << u"08001234567897"_s << none << u""_s << true;
        QTest::newRow("30 February") << u"(17)270230"_s << true << u""_s << none << u""_s << true;
        QTest::newRow("cut short")
            << u"]d20108001234567"_s << true << u""_s << none << u""_s << true;
        QTest::newRow("bare GTIN only: a plain code")
            << u"0108001234567897"_s << false << u""_s << none << u""_s << false;
        QTest::newRow("bare, wrong GTIN: a plain code")
            << u"01080012345678901727020510AB12"_s << false << u""_s << none << u""_s << false;
        QTest::newRow("EAN-13") << u"8001234567897"_s << false << u""_s << none << u""_s << false;
        QTest::newRow("shop's own code") << u"ABC-12"_s << false << u""_s << none << u""_s << false;
    }
    void readGs1()
    {
        QFETCH(QString, text);
        QFETCH(bool, isGs1);
        QFETCH(QString, gtin);
        QFETCH(QDate, expiry);
        QFETCH(QString, batch);
        QFETCH(bool, problem);
        const std::optional<Gs1Data> data = ::readGs1(text, QDate(2027, 1, 2));
        QCOMPARE(data.has_value(), isGs1);
        if (!data)
            return;
        QCOMPARE(data->gtin, gtin);
        QCOMPARE(data->expiry.value_or(QDate()), expiry);
        QCOMPARE(data->batch, batch);
        QCOMPARE(!data->problem.isEmpty(), problem);
    }

    // A decoder that says the content is GS1 needs no mark: the bare string with (01) alone.
    void decodedGs1()
    {
        const ScannedCode scan =
            ::readScan(QStringLiteral("0108001234567897"), QDate(2027, 1, 2), true);
        QCOMPARE(scan.code, QStringLiteral("8001234567897"));
        QVERIFY(scan.problem.isEmpty());
        QCOMPARE(::readScan(QStringLiteral("0108001234567897"), QDate(2027, 1, 2)).code,
                 QStringLiteral("0108001234567897"));
    }

    void readScan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("problem");
        QTest::newRow("EAN-13 in a GTIN") << u"(01)08001234567897(17)270205(10)AB12"_s
                                          << QStringList{u"8001234567897"_s, u"08001234567897"_s}
                                          << QDate(2027, 2, 5) << u"AB12"_s << false;
        QTest::newRow("UPC-A in a GTIN")
            << u"(01)00036000291452"_s
            << QStringList{u"0036000291452"_s, u"00036000291452"_s, u"036000291452"_s} << QDate()
            << u""_s << false;
        QTest::newRow("EAN-8 in a GTIN") << u"(01)00000096385074"_s
                                         << QStringList{u"0000096385074"_s, u"00000096385074"_s,
                                                        u"000096385074"_s, u"96385074"_s}
                                         << QDate() << u""_s << false;
        QTest::newRow("GTIN-14 of a case")
            << u"(01)10012345678902"_s << QStringList{u"10012345678902"_s} << QDate() << u""_s
            << false;
        QTest::newRow("GS1, wrong check digit")
            << u"(01)08001234567890(17)270205"_s
            << QStringList{u"8001234567890"_s, u"08001234567890"_s} << QDate(2027, 2, 5) << u""_s
            << true;
        QTest::newRow("plain code, trimmed")
            << u" ABC-12\r"_s << QStringList{u"ABC-12"_s} << QDate() << u""_s << false;
        QTest::newRow("plain EAN-13, wrong")
            << u"4006381333932"_s << QStringList{u"4006381333932"_s} << QDate() << u""_s << true;
    }
    void readScan()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, forms);
        QFETCH(QDate, expiry);
        QFETCH(QString, batch);
        QFETCH(bool, problem);
        const ScannedCode scan = ::readScan(text, QDate(2027, 1, 2));
        QCOMPARE(scan.codeForms, forms);
        QCOMPARE(scan.code, forms.first());
        QCOMPARE(scan.expiry.value_or(QDate()), expiry);
        QCOMPARE(scan.batch, batch);
        QCOMPARE(!scan.problem.isEmpty(), problem);
    }
};

QTEST_GUILESS_MAIN(Gs1Test)
#include "test_gs1.moc"
