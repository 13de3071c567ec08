/*
 * Holds EncryptToHex and DecryptFromHex to one contract: for texts of up to 255 characters, each
 * character gives two hexadecimal digits, and deciphering gives back the low byte of each. A table
 * of fixed pairs pins the exact output, while round trips over the codes 1 to 255 check that the
 * two functions undo each other. The other tests cover digit case, a leftover digit, bad pairs,
 * characters wider than a byte and overlong texts. Qt Test fills each table from the slot of the
 * same name ending in _data before it runs the test.
 */
#include "access/access_error.h"
#include "access/cipher.h"

#include <QRegularExpression>
#include <QtTest>

class TestCipher : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void roundTrip_data();
    void roundTrip();
    void threeCharactersGiveSixUpperCaseDigits();
    void lowerCaseDigitsDecipherAlike();
    void oddLengthIgnoresTheLastDigit();
    void badPairFails_data();
    void badPairFails();
    void onlyTheLowByteIsEnciphered();
    void positionCounterIsEightBits();
};

// Values computed apart from this code with the program's constants; a stored value written
// once must decipher the same way for ever.
void TestCipher::knownValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one") << QStringLiteral("A") << QStringLiteral("0C");
    QTest::newRow("initial password")
        << QStringLiteral("GIRASOLEBIANCO") << QStringLiteral("0A0175351BC6997B1C9FD19ABEA8");
    // A change moves its own pair and, through the key, the later ones; earlier pairs stay.
    QTest::newRow("ABC") << QStringLiteral("ABC") << QStringLiteral("0CCDD0");
    QTest::newRow("ABD") << QStringLiteral("ABD") << QStringLiteral("0CCDD7");
    QTest::newRow("XBC") << QStringLiteral("XBC") << QStringLiteral("1513FA");
}

void TestCipher::knownValues()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(EncryptToHex(text), hex);
    QCOMPARE(DecryptFromHex(hex), text);
}

void TestCipher::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << QStringLiteral("GIRASOLEBIANCO");
    QTest::newRow("blanks and controls") << QStringLiteral(" \t A B \x01");
    QTest::newRow("accented") << QStringLiteral("PERCHÉ SÌ, CAFFÈ à ù");
    QString latin1;
    // The text stops at 255 characters because the position counter has eight bits: with one more,
    // 256 mod 256 = 0 would be left to process.
    for (int code = 1; code <= 255; ++code)
        latin1.append(QChar(char16_t(code)));
    QTest::newRow("every code 1-255, 255 characters") << latin1;
    // arg() puts the NUL in the middle of three characters. Stopping at the NUL would give two
    // digits instead of six.
    QTest::newRow("NUL inside") << QString(QStringLiteral("A%1B")).arg(QChar(u'\0'));
}

void TestCipher::roundTrip()
{
    QFETCH(QString, text);
    const QString hex = EncryptToHex(text);
    QCOMPARE(hex.size(), 2 * text.size());
    QCOMPARE(DecryptFromHex(hex), text);
}

void TestCipher::threeCharactersGiveSixUpperCaseDigits()
{
    // Six digits for three characters need the leading zero of small values, as in 0C for "A".
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("zzz"), QStringLiteral("ÿÿÿ"),
                                QStringLiteral("123")}) {
        const QString hex = EncryptToHex(text);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$")).match(hex).hasMatch(),
                 qPrintable(hex));
    }
}

void TestCipher::lowerCaseDigitsDecipherAlike()
{
    const QString hex = EncryptToHex(QStringLiteral("GIRASOLEBIANCO"));
    // Makes sure the hex holds letters; with decimal digits alone, the next check would prove
    // nothing.
    QVERIFY(hex != hex.toLower());
    QCOMPARE(DecryptFromHex(hex.toLower()), QStringLiteral("GIRASOLEBIANCO"));
}

void TestCipher::oddLengthIgnoresTheLastDigit()
{
    const QString hex = EncryptToHex(QStringLiteral("ABC"));
    // Seven digits make the pairs 0C, CD and D0, with one digit left over. The G below shows that
    // the leftover is not even checked for being hexadecimal.
    QCOMPARE(DecryptFromHex(hex + u'7'), QStringLiteral("ABC"));
    QCOMPARE(DecryptFromHex(hex + u'G'), QStringLiteral("ABC"));
    QCOMPARE(DecryptFromHex(QStringLiteral("0")), QString());
}

void TestCipher::badPairFails_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("letter beyond F") << QStringLiteral("0G");
    QTest::newRow("first digit bad") << QStringLiteral("G0");
    QTest::newRow("blank") << QStringLiteral(" A");
    // Two good pairs come first, yet the call must throw and not return the part already
    // deciphered.
    QTest::newRow("bad pair after good ones") << QStringLiteral("0CCDZ0");
    // General number parsers often take a sign or a leading blank; here both characters must be
    // hexadecimal digits.
    QTest::newRow("sign") << QStringLiteral("-1");
    QTest::newRow("full-width digit") << QStringLiteral("0１");
}

void TestCipher::badPairFails()
{
    QFETCH(QString, hex);
    QVERIFY_THROWS_EXCEPTION(AccessError, DecryptFromHex(hex));
}

void TestCipher::onlyTheLowByteIsEnciphered()
{
    // U+0141 has the low byte 0x41, the code of "A".
    QCOMPARE(EncryptToHex(QStringLiteral("Ł")), EncryptToHex(QStringLiteral("A")));
    QCOMPARE(DecryptFromHex(EncryptToHex(QStringLiteral("Ł"))), QStringLiteral("A"));
}

void TestCipher::positionCounterIsEightBits()
{
    // 257 characters: only 257 mod 256 = 1 is processed, in both directions.
    const QString text = QString(257, u'Q');
    QCOMPARE(EncryptToHex(text), EncryptToHex(QStringLiteral("Q")));
    // Two calls are joined because one call would stop early: 255 + 2 = 257 pairs, and 257 mod 256
    // = 1 leaves just the first to decipher.
    const QString hex = EncryptToHex(QString(255, u'Q')) + EncryptToHex(QStringLiteral("QQ"));
    QCOMPARE(DecryptFromHex(hex), QStringLiteral("Q"));
}

QTEST_GUILESS_MAIN(TestCipher)
#include "test_cipher.moc"
