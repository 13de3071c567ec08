#include "card/TfrmCalendario.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common_seam_guards.h"
#include "controls.h"
#include "widgets/resources.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// What exec() returns when the steps of a test left the dialog open.
constexpr int kLeftOpen = 42;

// An opener, and a fresh picker owned by it.
struct Picker
{
    QWidget card;
    TfrmCalendario* dialog = new TfrmCalendario(&card);

    // The leading :: is needed: inside the struct the plain name finds this member template, which
    // hides the free function.
    template <typename T> T* control(const char* name) const { return ::control<T>(*dialog, name); }
    QCalendarWidget* calendar() const { return control<QCalendarWidget>("calAppuntamenti"); }
    QPushButton* importa() const { return control<QPushButton>("btnImportaData"); }
    QPushButton* annulla() const { return control<QPushButton>("btnAnnulla"); }

    // Shows the picker modally, as the card window does, and plays `steps` in its event loop.
    // A picker the steps leave open is closed with kLeftOpen, so no test can hang.
    int exec(const std::function<void()>& steps)
    {
        // Stays false if the steps did not run with the picker as the active modal window, and
        // exec() then answers -1. That differs from Accepted (1), Rejected (0) and kLeftOpen (42),
        // so the caller's comparison fails.
        bool ranModal = false;
        // Scheduled before dialog->exec(), which blocks; the timer fires once that event loop is
        // running. The reference captures hold because exec() returns only after the dialog is
        // closed.
        QTimer::singleShot(0, dialog, [&] {
            // Read before the steps run, because they may close the dialog and it would then no
            // longer be the active one.
            ranModal = QApplication::activeModalWidget() == dialog;
            steps();
            if (dialog->isVisible())
                dialog->done(kLeftOpen);
        });
        const int result = dialog->exec();
        if (!ranModal)
            qWarning("the picker was not the active modal window");
        return ranModal ? result : -1;
    }
};

} // namespace

class TestTfrmCalendario : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void cleanup() { m_clock.reset(); }
    void startsOnToday_data();
    void startsOnToday();
    void italianWhateverTheDefaultLocale();
    void importaHandsBackTheChosenDay_data();
    void importaHandsBackTheChosenDay();
    void annullaHandsBackNothing();
    void pickGivesTheDayOrNothing_data();
    void pickGivesTheDayOrNothing();
    void unknownTagKeepsTheDialogOpen_data();
    void unknownTagKeepsTheDialogOpen();
    void centredOnTheOpener();

private:
    // Empty in the tests that do not depend on the day, those for the locale and for the position.
    std::optional<FixedClock> m_clock;
};

void TestTfrmCalendario::startsOnToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("5 March 2026") << QDate(2026, 3, 5);
    QTest::newRow("leap day") << QDate(2024, 2, 29);
    QTest::newRow("new year's eve") << QDate(1999, 12, 31);
}

void TestTfrmCalendario::startsOnToday()
{
    QFETCH(QDate, today);
    m_clock.emplace(today);
    Picker picker;
    picker.dialog->setDestination(TfrmCalendario::kDestinationDataSca);
    QCOMPARE(picker.calendar()->selectedDate(), today);
    QCOMPARE(picker.calendar()->yearShown(), today.year());
    QCOMPARE(picker.calendar()->monthShown(), today.month());
}

void TestTfrmCalendario::italianWhateverTheDefaultLocale()
{
    // A default-constructed QLocale takes on the current default, so this keeps the value to go
    // back to.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Picker picker;
    // Restored before the checks: a failing QCOMPARE returns at once and would leave German as the
    // default for the tests that follow.
    QLocale::setDefault(saved);
    // This is the check that tells the two locales apart; Monday is the first day of the week in
    // Germany as well.
    QCOMPARE(picker.calendar()->locale().language(), QLocale::Italian);
    QCOMPARE(picker.calendar()->firstDayOfWeek(), Qt::Monday);
}

void TestTfrmCalendario::importaHandsBackTheChosenDay_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("chosen"); // invalid: the user keeps today
    QTest::addColumn<QString>("text");
    QTest::newRow("today") << QDate(2026, 3, 5) << QDate() << QStringLiteral("05/03/2026");
    QTest::newRow("another day") << QDate(2026, 3, 5) << QDate(2027, 11, 30)
                                 << QStringLiteral("30/11/2027");
    QTest::newRow("an earlier day")
        << QDate(2026, 3, 5) << QDate(2025, 1, 9) << QStringLiteral("09/01/2025");
    QTest::newRow("the last day a date can hold")
        << QDate(2026, 3, 5) << QDate(9999, 12, 31) << QStringLiteral("31/12/9999");
    QTest::newRow("past the year 9999")
        << QDate(2026, 3, 5) << QDate(10000, 1, 5) << QStringLiteral("31/12/9999");
    QTest::newRow("the first year")
        << QDate(2026, 3, 5) << QDate(1, 1, 1) << QStringLiteral("01/01/0001");
    QTest::newRow("before the year 1")
        << QDate(2026, 3, 5) << QDate(-40, 6, 1) << QStringLiteral("01/01/0001");
}

void TestTfrmCalendario::importaHandsBackTheChosenDay()
{
    QFETCH(QDate, today);
    QFETCH(QDate, chosen);
    QFETCH(QString, text);
    m_clock.emplace(today);
    Picker picker;
    picker.dialog->setDestination(QStringLiteral("datasca"));
    const int result = picker.exec([&] {
        if (chosen.isValid())
            picker.calendar()->setSelectedDate(chosen);
        QTest::mouseClick(picker.importa(), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The card writes the day as its date text.
    const std::optional<QDate> day = picker.dialog->chosenDate();
    QVERIFY(day);
    QCOMPARE(dateText(*day), text);
    QCOMPARE(dateText(*day).size(), 10);
}

void TestTfrmCalendario::annullaHandsBackNothing()
{
    m_clock.emplace(QDate(2026, 3, 5));
    Picker picker;
    picker.dialog->setDestination(QStringLiteral("datasca"));
    const int result = picker.exec([&] {
        picker.calendar()->setSelectedDate(QDate(2026, 4, 1));
        QTest::mouseClick(picker.annulla(), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!picker.dialog->chosenDate());
}

void TestTfrmCalendario::pickGivesTheDayOrNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("day"); // invalid: nothing comes back
    QTest::newRow("Importa") << QStringLiteral("btnImportaData") << QDate(2026, 4, 1);
    QTest::newRow("Annulla") << QStringLiteral("btnAnnulla") << QDate();
}

void TestTfrmCalendario::pickGivesTheDayOrNothing()
{
    QFETCH(QString, button);
    QFETCH(QDate, day);
    m_clock.emplace(QDate(2026, 3, 5));
    QWidget card;
    bool answered = false;
    QTimer::singleShot(0, &card, [&] {
        auto* picker = qobject_cast<TfrmCalendario*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        ::control<QCalendarWidget>(*picker, "calAppuntamenti")->setSelectedDate(QDate(2026, 4, 1));
        ::control<QPushButton>(*picker, button)->click();
        answered = true;
    });
    const std::optional<QDate> picked = TfrmCalendario::pick(&card);
    QVERIFY(answered);
    QCOMPARE(picked, day.isValid() ? std::optional<QDate>(day) : std::nullopt);
}

void TestTfrmCalendario::unknownTagKeepsTheDialogOpen_data()
{
    // The tag must match exactly: a capital letter or a blank at the end already makes it unknown.
    QTest::addColumn<QString>("tag");
    QTest::newRow("no tag") << QString();
    QTest::newRow("other case") << QStringLiteral("DataSca");
    QTest::newRow("trailing blank") << QStringLiteral("datasca ");
    QTest::newRow("another field") << QStringLiteral("datacar");
}

void TestTfrmCalendario::unknownTagKeepsTheDialogOpen()
{
    QFETCH(QString, tag);
    m_clock.emplace(QDate(2026, 3, 5));
    Picker picker;
    picker.dialog->setDestination(tag);
    QCOMPARE(picker.control<QLabel>("lblMemory")->text(), tag);
    QVERIFY(picker.control<QLabel>("lblMemory")->isHidden());
    bool openAfterImporta = false;
    const int result = picker.exec([&] {
        QTest::mouseClick(picker.importa(), Qt::LeftButton);
        openAfterImporta = picker.dialog->isVisible();
    });
    QVERIFY(openAfterImporta);
    QCOMPARE(result, kLeftOpen);
    QVERIFY(!picker.dialog->chosenDate());
}

void TestTfrmCalendario::centredOnTheOpener()
{
    Picker picker;
    picker.card.setGeometry(40, 30, 600, 500);
    picker.card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker.card));
    QPoint centre;
    // The position is read while the dialog is on screen. Nothing is clicked, so exec() closes it
    // with kLeftOpen, and that result is of no interest here.
    picker.exec([&] { centre = picker.dialog->frameGeometry().center(); });
    const QPoint offset = centre - picker.card.frameGeometry().center();
    // Allows for rounding when widths or heights are odd: an offset of 1,-1 adds up to 2 and
    // passes, 2,1 adds up to 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(TestTfrmCalendario)
#include "test_TfrmCalendario.moc"
