/*
 * Checks how message texts and kinds are turned into what a box displays, and how a box's result
 * is turned into an answer, without opening a box. Two checks are table driven: Qt Test runs a
 * slot once for each row its data slot adds, so every row passes or fails on its own. The third
 * compares fixed results directly. The slots share no state, so their order does not matter.
 */
#include "widgets/messages.h"

#include <QtTest>

using messages::Answer;
using messages::Kind;

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds a table by name, the slot's own name plus "_data", so the two must be renamed
    // together.
    void lineBreaks_data();
    void lineBreaks();
    void looks_data();
    void looks();
    void answers();
};

void TestMessages::lineBreaks_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no break") << QStringLiteral("Scheda archiviata.")
                              << QStringLiteral("Scheda archiviata.");
    // Pairs have to be taken from the left: LF CR, LF CR gives two breaks. Replacing CR LF first
    // would leave LF, CR LF, CR and show three.
    QTest::newRow("LF CR LF CR") << QStringLiteral("Prima.\n\r\n\rFine.")
                                 << QStringLiteral("Prima.\n\nFine.");
    // The mirror case: replacing LF CR first would split this into CR, LF CR, LF, again three
    // breaks instead of two.
    QTest::newRow("CR LF CR LF") << QStringLiteral("Prima.\r\n\r\nFine.")
                                 << QStringLiteral("Prima.\n\nFine.");
    QTest::newRow("single LF") << QStringLiteral("Prima.\nFine.")
                               << QStringLiteral("Prima.\nFine.");
    QTest::newRow("lone CR") << QStringLiteral("Prima.\rFine.") << QStringLiteral("Prima.\nFine.");
    QTest::newRow("CR LF once") << QStringLiteral("Prima.\r\nFine.")
                                << QStringLiteral("Prima.\nFine.");
    QTest::newRow("two blocks") << QStringLiteral("A\n\r\n\rB\n\r\n\rC")
                                << QStringLiteral("A\n\nB\n\nC");
    // Two equal characters are two breaks, not a pair, so the blank line survives.
    QTest::newRow("LF LF stays") << QStringLiteral("A\n\nB") << QStringLiteral("A\n\nB");
    QTest::newRow("trailing pair") << QStringLiteral("A\r\n") << QStringLiteral("A\n");
    QTest::newRow("accents kept") << QStringLiteral("Sì, è già\n\r\n\rcosì.")
                                  << QStringLiteral("Sì, è già\n\ncosì.");
}

void TestMessages::lineBreaks()
{
    // The fetched names and types must match the columns added in the data slot, or the test
    // aborts.
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(messages::displayText(stored), shown);
}

void TestMessages::looks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    QTest::newRow("warning") << Kind::Warning << QMessageBox::Warning << okCancel;
    QTest::newRow("error") << Kind::Error << QMessageBox::Critical << okCancel;
    QTest::newRow("information") << Kind::Information << QMessageBox::Information << okCancel;
    QTest::newRow("confirmation") << Kind::Confirmation << QMessageBox::Question
                                  << QMessageBox::StandardButtons(QMessageBox::Yes |
                                                                  QMessageBox::No);
    QTest::newRow("question") << Kind::Question << QMessageBox::Question
                              << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No |
                                                              QMessageBox::Cancel);
    // A lone Ok is a single enum value; the conversion gives it the column's flag type, which Qt
    // Test checks for each value.
    QTest::newRow("plain") << Kind::Plain << QMessageBox::NoIcon
                           << QMessageBox::StandardButtons(QMessageBox::Ok);
}

void TestMessages::looks()
{
    QFETCH(Kind, kind);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    const messages::BoxLook look = messages::lookOf(kind);
    QCOMPARE(look.icon, icon);
    QCOMPARE(look.buttons, buttons);
}

void TestMessages::answers()
{
    QCOMPARE(messages::answerOf(QMessageBox::Yes), Answer::Yes);
    QCOMPARE(messages::answerOf(QMessageBox::No), Answer::No);
    QCOMPARE(messages::answerOf(QMessageBox::Cancel), Answer::Cancel);
    QCOMPARE(messages::answerOf(QMessageBox::Ok), Answer::Ok);
    // Any other result (the box closed some other way) counts as OK.
    QCOMPARE(messages::answerOf(0), Answer::Ok);
}

// The class with Q_OBJECT is declared in this source, so its moc output has to be included here.
QTEST_MAIN(TestMessages)
#include "test_messages.moc"
