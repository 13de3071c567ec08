/*
 * Pins two text helpers at their edges: trimText strips characters up to code 32 from both ends,
 * and upperAZ raises the letters a to z and leaves the others as they are.
 */
#include "common/text.h"

#include <QtTest>

class TestText : public QObject
{
    Q_OBJECT
private slots:
    void trim_data();
    void trim();
    void fold_data();
    void fold();
};

void TestText::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks") << QStringLiteral("  a b  ") << QStringLiteral("a b");
    QTest::newRow("controls") << QStringLiteral("\x01\t\r\na\x1F") << QStringLiteral("a");
    // Code 160 (no-break space) is above 32: it stays, unlike QString::trimmed.
    QTest::newRow("no-break space kept")
        << QStringLiteral("\u00A0a\u00A0") << QStringLiteral("\u00A0a\u00A0");
    // QCOMPARE counts a null and an empty QString as equal, so the row asks only for no
    // characters.
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestText::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimText(text), trimmed);
}

void TestText::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << QStringLiteral("girasoleBianco") << QStringLiteral("GIRASOLEBIANCO");
    // The accented letters stay lower case, where QString::toUpper would change them.
    QTest::newRow("accented kept")
        << QStringLiteral("perch\u00E9 \u00EC") << QStringLiteral("PERCH\u00E9 \u00EC");
    QTest::newRow("digits and signs") << QStringLiteral("a1-z_") << QStringLiteral("A1-Z_");
}

void TestText::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(upperAZ(text), folded);
}

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
