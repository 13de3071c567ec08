/*
 * Table-driven tests of two functions: navigationStep, which turns an arrow, the text of the
 * position label and the number of cards into a step, and photoPath, which turns a card number
 * into a file path. A _data slot fills a table, and the slot of the same name then runs once for
 * each row. A step has three parts, the action, the card to show and whether the shown position is
 * cleared, and the test compares all three. No window is built, so the rules are checked apart
 * from the controls.
 */
#include "card/navigation.h"
#include "card/photo_store.h"
#include "program_folder_fixture.h"

#include <QtTest>

Q_DECLARE_METATYPE(Arrow)
Q_DECLARE_METATYPE(NavigationStep)

namespace {

using Action = NavigationStep::Action;

NavigationStep show(int number)
{
    return {Action::ShowCard, number, false};
}

// The number is 0 in steps that show no card, and the comparison covers it too, so navigationStep
// has to return 0 there.
const NavigationStep kNothing{Action::Nothing, 0, false};
const NavigationStep kEmpty{Action::ReportEmpty, 0, false};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void step_data();
    void step();
    void photoFileIsNamedAfterTheRecordNumber_data();
    void photoFileIsNamedAfterTheRecordNumber();
};

void TestNavigation::step_data()
{
    QTest::addColumn<Arrow>("arrow");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<NavigationStep>("expected");

    const QString newCard;
    // Empty archive: every arrow reports it, except Previous on card 1, which stays put.
    QTest::newRow("empty first") << Arrow::First << newCard << 0 << kEmpty;
    QTest::newRow("empty last") << Arrow::Last << newCard << 0 << kEmpty;
    QTest::newRow("empty prev") << Arrow::Previous << newCard << 0 << kEmpty;
    // Next on an empty archive differs from the other arrows: it also asks for the position to be
    // cleared, hence the true.
    QTest::newRow("empty next") << Arrow::Next << newCard << 0
                                << NavigationStep{Action::ReportEmpty, 0, true};
    QTest::newRow("empty next from 2")
        << Arrow::Next << QStringLiteral("2") << 0 << NavigationStep{Action::ReportEmpty, 0, true};
    QTest::newRow("empty prev from 2") << Arrow::Previous << QStringLiteral("2") << 0 << kEmpty;
    QTest::newRow("empty prev from 1") << Arrow::Previous << QStringLiteral("1") << 0 << kNothing;

    // Three cards, from a new card and from each card.
    const QString positions[] = {newCard, QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3")};
    const NavigationStep first[] = {show(1), show(1), show(1), show(1)};
    const NavigationStep last[] = {show(3), show(3), show(3), show(3)};
    // The four arrays run parallel to positions. Index 2, for example, starts from card 2, so next
    // gives 3 and prev gives 1; at index 3 there is no next card and nothing happens.
    const NavigationStep next[] = {show(1), show(2), show(3), kNothing};
    const NavigationStep prev[] = {show(1), kNothing, show(1), show(2)};
    for (int i = 0; i < 4; ++i) {
        // The new card has an empty position, so its rows are named "new" to stay readable in the
        // test output.
        const QByteArray at = positions[i].isEmpty() ? QByteArray("new") : positions[i].toLatin1();
        QTest::newRow("3 first from " + at) << Arrow::First << positions[i] << 3 << first[i];
        QTest::newRow("3 last from " + at) << Arrow::Last << positions[i] << 3 << last[i];
        QTest::newRow("3 next from " + at) << Arrow::Next << positions[i] << 3 << next[i];
        QTest::newRow("3 prev from " + at) << Arrow::Previous << positions[i] << 3 << prev[i];
    }

    // A label text with blanks around it is read as its number.
    QTest::newRow("padded position") << Arrow::Next << QStringLiteral(" 2 ") << 3 << show(3);
    // A shown number beyond the archive (the file was replaced meanwhile).
    QTest::newRow("next beyond the end") << Arrow::Next << QStringLiteral("7") << 3 << kNothing;
    // Previous just takes one off, 7 - 1 = 6, and does not jump back to card 3, although 6 is
    // still beyond the end.
    QTest::newRow("prev beyond the end") << Arrow::Previous << QStringLiteral("7") << 3 << show(6);
}

void TestNavigation::step()
{
    QFETCH(Arrow, arrow);
    QFETCH(QString, position);
    QFETCH(int, count);
    QFETCH(NavigationStep, expected);

    const NavigationStep actual = navigationStep(arrow, position, count);
    // Compared part by part, so that a failure points to the part that differs.
    QCOMPARE(static_cast<int>(actual.action), static_cast<int>(expected.action));
    QCOMPARE(actual.number, expected.number);
    QCOMPARE(actual.clearPosition, expected.clearPosition);
}

void TestNavigation::photoFileIsNamedAfterTheRecordNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << QStringLiteral("1.jpg");
    QTest::newRow("27") << 27 << QStringLiteral("27.jpg");
    QTest::newRow("1000") << 1000 << QStringLiteral("1000.jpg");
}

void TestNavigation::photoFileIsNamedAfterTheRecordNumber()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    TempProgramFolder folder;
    QCOMPARE(photoPath(number), folder.file(name));
}

QTEST_GUILESS_MAIN(TestNavigation)
#include "test_navigation.moc"
