#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "access/access_texts.h"
#include "app/Shell.h"
#include "app/TfrmAvvio.h"
#include "card/TfrmMagazzino.h"
#include "lists/TfrmMenuScadenze.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "widgets/help.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Finds the button by object name at any depth below the window. A failed check here returns only
// from this helper, so the calling test goes on and may report a second failure. A disabled button
// ignores the click, which then shows up as the wrong window later.
void click(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void createsTheMainWindowsOnceInOrder();
    void installsTheLocaleAndTheHelpWindow();
    void everyOpeningMakesAFreshWindow_data();
    void everyOpeningMakesAFreshWindow();
    void flow_data();
    void flow();
    void initialPasswordOffer_data();
    void initialPasswordOffer();
    void cardWindowStartsEmptyOnEveryVisit();
    void expiryMenuHelpShowsTheExpiryPage();
    void opensTheAskedListAfterTheLogin_data();
    void opensTheAskedListAfterTheLogin();
};

// Checks the five windows in three stages: as listed by the shell, against every top-level widget
// of the application, and after the start.
void TestShell::createsTheMainWindowsOnceInOrder()
{
    TempProgramFolder folder;
    Shell shell;
    // The order matters: it is compared with the order of the shell's own list.
    const QStringList expected = {
        QStringLiteral("TfrmPassword"),       QStringLiteral("TfrmAvvio"),
        QStringLiteral("TfrmCambiaPassword"), QStringLiteral("TfrmMagazzino"),
        QStringLiteral("TfrmMenuScadenze"),
    };
    QStringList created;
    for (QWidget* w : shell.windows()) {
        created.append(QString::fromLatin1(w->metaObject()->className()));
        QVERIFY2(w->windowTitle().startsWith(QLatin1Char(' ')), qPrintable(w->windowTitle()));
        QVERIFY(w->isWindow());
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(created, expected);
    // No other window exists until one is opened.
    QStringList windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(QString::fromLatin1(w->metaObject()->className()));
    // Qt gives top-level widgets in no fixed order, so both lists are sorted. Duplicates survive
    // the sorting, so a second instance of an expected class fails as well as an unexpected class.
    windows.sort();
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(windows, sorted);

    // Building the shell shows nothing; starting it must show the login window and leave the other
    // four hidden.
    shell.start();
    for (QWidget* w : shell.windows())
        QCOMPARE(w->isVisible(), w == static_cast<QWidget*>(shell.login()));
}

// Qt's own widgets speak Italian and every help button opens the help window from the moment
// the shell exists, whatever came before.
void TestShell::installsTheLocaleAndTheHelpWindow()
{
    TempProgramFolder folder;
    const QLocale saved;
    // A default other than Italian is set first, so that an Italian result can only come from the
    // shell, even on an Italian system.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setHelpWindow({});
    Shell shell;
    const QLocale::Language language = QLocale().language();
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // the wrong default would stay for the following tests.
    QLocale::setDefault(saved);
    QCOMPARE(language, QLocale::Italian);

    QString shown;
    // Set before the help is opened, since that call returns only when the dialog closes. The
    // timer fires inside the dialog's own event loop, notes its class and closes it. If no dialog
    // is up, the name stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        shown = QString::fromLatin1(modal->metaObject()->className());
        modal->done(QDialog::Rejected);
    });
    showHelp(shell.launcher(), HelpTopic::Overview);
    setHelpWindow({});
    QCOMPARE(shown, QStringLiteral("TfrmGuida"));
}

void TestShell::everyOpeningMakesAFreshWindow_data()
{
    QTest::addColumn<QString>("opener"); // launcher, cards or expiry
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    // The class name of the window also serves as the row's name, so each window can appear in one
    // row only without making the names ambiguous.
    auto row = [](const char* opener, const char* button, const char* window) {
        QTest::newRow(window) << QString::fromLatin1(opener) << QString::fromLatin1(button)
                              << QString::fromLatin1(window);
    };
    row("launcher", "imgInfo", "TfrmInfo");
    row("launcher", "imgCopyright", "TfrmSplash");
    row("launcher", "imgGuida", "TfrmGuida");
    row("cards", "btnZoomFoto", "TfrmZoom");
    row("cards", "btnEsporta", "TfrmExpMagazzino");
    row("cards", "btnTrova", "TfrmTrovaMagazzino");
    row("cards", "btnSottoscorta", "TfrmSottoscorta");
    row("cards", "btnScaduti", "TfrmDaSaldare");
    row("expiry", "btnScadenze_Oggi", "TfrmScad_00_Giorni_Tutti");
    row("expiry", "btnScadenze_07_Giorni", "TfrmScad_07_Giorni_Tutti");
    row("expiry", "btnScadenze_30_Giorni", "TfrmScad_30_Giorni_Tutti");
}

// A modal window is made by its opener when it opens, owned by it, and destroyed when it
// closes: the second opening shows a window that never saw the first.
void TestShell::everyOpeningMakesAFreshWindow()
{
    QFETCH(QString, opener);
    QFETCH(QString, button);
    QFETCH(QString, window);
    TempProgramFolder folder;
    MessageRecorder recorder;
    Shell shell;
    // Any opener other than "launcher" and "cards" means the expiry menu. The casts give the
    // branches a common pointer type, which the conditional operator needs.
    QWidget* owner = opener == QLatin1String("launcher") ? static_cast<QWidget*>(shell.launcher())
                     : opener == QLatin1String("cards")  ? static_cast<QWidget*>(shell.cards())
                                                         : shell.expiryMenu();
    owner->show();
    // Name of a dynamic property used as a mark on the dialog object. If the second opening showed
    // the same object again, it would still carry the mark from the first, and fresh would be
    // false.
    const char* seen = "openedBefore";
    for (int opening = 0; opening < 2; ++opening) {
        QString shown;
        QWidget* parent = nullptr;
        bool fresh = false;
        // Has to be set again for each opening, before the click: the click blocks while the
        // dialog is open, and only this closes it.
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            shown = QString::fromLatin1(modal->metaObject()->className());
            parent = modal->parentWidget();
            fresh = !modal->property(seen).isValid();
            modal->setProperty(seen, true);
            modal->done(QDialog::Rejected);
        });
        click(owner, qPrintable(button));
        QCOMPARE(shown, window);
        QCOMPARE(parent, owner);
        QVERIFY(fresh);
        // The search covers all levels below the owner, so the dialog must be gone by the time the
        // click returns, not merely hidden.
        QVERIFY(owner->findChildren<QDialog*>().isEmpty()); // destroyed when closed
    }
    // The opened dialogs must not be added to the shell's list of main windows.
    QCOMPARE(shell.windows().size(), std::size_t{5});
    QVERIFY(recorder.shown.isEmpty());
}

void TestShell::opensTheAskedListAfterTheLogin_data()
{
    QTest::addColumn<OpenList>("list");
    QTest::addColumn<QString>("window");
    QTest::newRow("scadenze") << OpenList::Scadenze << u"TfrmScad_00_Giorni_Tutti"_s;
    QTest::newRow("sottoscorta") << OpenList::Sottoscorta << u"TfrmSottoscorta"_s;
    QTest::newRow("da-saldare") << OpenList::DaSaldare << u"TfrmDaSaldare"_s;
    QTest::newRow("da-vendere") << OpenList::DaVendere << u"TfrmDaVendere"_s;
}

// ostrivel --apri: the password first; after it the launcher shows and the list opens over it,
// once (a second login opens nothing).
void TestShell::opensTheAskedListAfterTheLogin()
{
    QFETCH(OpenList, list);
    QFETCH(QString, window);
    TempProgramFolder folder;
    MessageRecorder recorder;
    Shell shell;
    shell.openAfterLogin(list);
    shell.start();
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget()); // nothing before the password
    // The list is modal: it is looked at and closed from inside its own event loop.
    QString shown;
    QWidget* parent = nullptr;
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        shown = QString::fromLatin1(modal->metaObject()->className());
        parent = modal->parentWidget();
        modal->done(QDialog::Rejected);
        closer.stop();
    });
    closer.start();
    emit shell.login()->passwordAccepted(false);
    QVERIFY(shell.launcher()->isVisible());
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, window);
    QCOMPARE(parent, static_cast<QWidget*>(shell.launcher()));
    QTRY_VERIFY(shell.launcher()->findChildren<QDialog*>().isEmpty());

    shell.launcher()->hide();
    shell.login()->show();
    shown.clear();
    closer.start();
    emit shell.login()->passwordAccepted(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    closer.stop();
    QVERIFY(shown.isEmpty());
}

// Each row is a series of steps from the start and the one window that must be visible afterwards.
// Steps with a prefix such as "cards:" act on that window; those without one are names of launcher
// buttons.
void TestShell::flow_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("visible"); // empty: the program ends

    auto row = [](const char* name, std::initializer_list<const char*> events,
                  const char* visible) {
        QStringList list;
        for (const char* e : events)
            list.append(QString::fromLatin1(e));
        QTest::newRow(name) << list << QString::fromLatin1(visible);
    };
    row("start", {}, "TfrmPassword");
    row("correct password", {"login:ok"}, "TfrmAvvio");
    row("change password", {"login:change"}, "TfrmCambiaPassword");
    row("change window closed", {"login:change", "change:close"}, "TfrmPassword");
    row("change window Chiudi", {"login:change", "change:Chiudi"}, "TfrmPassword");
    row("login Esci", {"login:Esci"}, "");
    row("cards by picture", {"login:ok", "imgApp01"}, "TfrmMagazzino");
    row("cards by caption", {"login:ok", "btnApp01"}, "TfrmMagazzino");
    row("expiry by picture", {"login:ok", "imgApp02"}, "TfrmMenuScadenze");
    row("expiry by caption", {"login:ok", "btnApp02"}, "TfrmMenuScadenze");
    row("cards closed", {"login:ok", "imgApp01", "cards:close"}, "TfrmAvvio");
    row("cards Esci", {"login:ok", "imgApp01", "cards:btnEsci"}, "TfrmAvvio");
    row("cards again", {"login:ok", "imgApp01", "cards:close", "btnApp01"}, "TfrmMagazzino");
    row("expiry closed", {"login:ok", "imgApp02", "expiry:close"}, "TfrmAvvio");
    row("exit picture", {"login:ok", "imgEsci"}, "");
    row("launcher closed", {"login:ok", "launcher:close"}, "");
    // A visit to the cards beforehand must not change what closing the launcher does: the end of
    // the program is still announced exactly once.
    row("launcher closed after cards", {"login:ok", "imgApp01", "cards:close", "launcher:close"},
        "");
}

void TestShell::flow()
{
    QFETCH(QStringList, events);
    QFETCH(QString, visible);
    TempProgramFolder folder;
    MessageRecorder recorder;
    Shell shell;
    // Connected before the start so that no signal can be missed, not even one sent while
    // starting.
    QSignalSpy ends(&shell, &Shell::programEnds);
    shell.start();

    for (const QString& event : events) {
        // The signal is emitted directly, so no password is typed or checked. Its argument is left
        // out, and as no message may appear in these rows, the default must not bring up the offer
        // to change the first password.
        if (event == QLatin1String("login:ok"))
            emit shell.login()->passwordAccepted();
        else if (event == QLatin1String("login:change"))
            click(shell.login(), "btnCambiaPassword");
        else if (event == QLatin1String("login:Esci"))
            click(shell.login(), "cmdEsci");
        else if (event == QLatin1String("change:close"))
            shell.changePassword()->close();
        else if (event == QLatin1String("change:Chiudi"))
            click(shell.changePassword(), "cmdEsci");
        else if (event == QLatin1String("cards:close"))
            shell.cards()->close();
        else if (event == QLatin1String("cards:btnEsci"))
            click(shell.cards(), "btnEsci");
        else if (event == QLatin1String("expiry:close"))
            shell.expiryMenu()->close();
        else if (event == QLatin1String("launcher:close"))
            shell.launcher()->close();
        else
            click(shell.launcher(), qPrintable(event));
    }

    const QList<QWidget*> mainWindows = {shell.login(), shell.changePassword(), shell.launcher(),
                                         shell.cards(), shell.expiryMenu()};
    // The shell only announces the end and the test process goes on, so the signal is counted.
    // Visibility is not compared in this case.
    if (visible.isEmpty()) {
        QCOMPARE(ends.count(), 1);
        return;
    }
    QCOMPARE(ends.count(), 0);
    QStringList shown;
    for (QWidget* w : mainWindows) {
        if (w->isVisible())
            shown.append(QString::fromLatin1(w->metaObject()->className()));
    }
    // All visible windows are collected, so a previous window left open fails too. With exactly
    // one name in the list, the search below is sure to find a window and its result can be
    // dereferenced.
    QCOMPARE(shown, QStringList{visible});
    QVERIFY(recorder.shown.isEmpty());
    // The login and change-password windows stand in the middle of the screen.
    QWidget* shownWindow = *std::find_if(mainWindows.cbegin(), mainWindows.cend(),
                                         [](QWidget* w) { return w->isVisible(); });
    if (shownWindow == shell.login() || shownWindow == shell.changePassword()) {
        // Measured with the frame included and against the area left free by panels, not the whole
        // screen.
        const QPoint offset = shownWindow->frameGeometry().center() -
                              shownWindow->screen()->availableGeometry().center();
        // The frame is only known once the window is shown, so allow its width.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(visible));
    }
    // Applies at the start as well as on the way back from the change-password window.
    if (visible == QLatin1String("TfrmPassword")) {
        auto* field = shell.login()->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        QVERIFY(field->text().isEmpty());
    }
}

// After a login with the first password the user is asked, once per run, whether to change it:
// "Sì" leads to the change-password window, "No" to the launcher.
void TestShell::initialPasswordOffer_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("answers"); // "Si" or "No", in order
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("visible");

    const QString first = QStringLiteral("login:first");
    const QString other = QStringLiteral("login:other");
    const QString back = QStringLiteral("change:Chiudi");
    const QString yes = QStringLiteral("Si");
    QTest::newRow("first password, Si")
        << QStringList{first} << QStringList{yes} << 1 << QStringLiteral("TfrmCambiaPassword");
    QTest::newRow("first password, No") << QStringList{first} << QStringList{QStringLiteral("No")}
                                        << 1 << QStringLiteral("TfrmAvvio");
    QTest::newRow("another password")
        << QStringList{other} << QStringList{} << 0 << QStringLiteral("TfrmAvvio");
    // The first login asks and "Si" opens the change window; closing it leads back to the login.
    // The second login with the first password goes straight to the launcher, so one question is
    // counted and the second queued answer is left over. That spare answer keeps a wrongly
    // repeated question from running out of answers, so the count reveals it.
    QTest::newRow("asked once per run") << QStringList{first, back, first} << QStringList{yes, yes}
                                        << 1 << QStringLiteral("TfrmAvvio");
    QTest::newRow("changed, then the new password")
        << QStringList{first, back, other} << QStringList{yes} << 1 << QStringLiteral("TfrmAvvio");
}

void TestShell::initialPasswordOffer()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, answers);
    QFETCH(int, questions);
    QFETCH(QString, visible);
    TempProgramFolder folder;
    MessageRecorder recorder;
    // Queued before any event, because the question is asked while the signal is being emitted.
    for (const QString& answer : answers)
        recorder.answers.enqueue(answer == QLatin1String("Si") ? messages::Answer::Yes
                                                               : messages::Answer::No);
    Shell shell;
    shell.start();
    for (const QString& event : events) {
        // The argument tells the shell whether the accepted password was the first one. Any event
        // other than the two logins closes the change window with its button.
        if (event == QLatin1String("login:first"))
            emit shell.login()->passwordAccepted(true);
        else if (event == QLatin1String("login:other"))
            emit shell.login()->passwordAccepted(false);
        else
            click(shell.changePassword(), "cmdEsci");
    }

    // Counts every message, so an unrelated one would fail here as well; the loop then checks that
    // each is the expected confirmation.
    QCOMPARE(recorder.shown.size(), questions);
    for (const MessageRecorder::Shown& shown : recorder.shown) {
        QCOMPARE(shown.kind, messages::Kind::Confirmation);
        QCOMPARE(shown.text, kMsgPasswordIniziale);
    }
    QStringList shown;
    // Only the three windows these rows can reach are looked at.
    for (QWidget* w :
         {static_cast<QWidget*>(shell.login()), static_cast<QWidget*>(shell.changePassword()),
          static_cast<QWidget*>(shell.launcher())}) {
        if (w->isVisible())
            shown.append(QString::fromLatin1(w->metaObject()->className()));
    }
    QCOMPARE(shown, QStringList{visible});
}

// Makes two visits to the card window within one run, with a typed but unsaved code in between.
void TestShell::cardWindowStartsEmptyOnEveryVisit()
{
    TempProgramFolder folder;
    Shell shell;
    shell.start();
    emit shell.login()->passwordAccepted();
    click(shell.launcher(), "imgApp01");
    // The pointer is used again after the second opening. That works because the shell hides the
    // card window on closing and shows the same object later, unlike the dialogs, which are
    // destroyed.
    auto* code = shell.cards()->findChild<QLineEdit*>(QStringLiteral("txtCodice"));
    code->setText(QStringLiteral("ABC"));
    // Leaving a typed card asks whether to save it; "No" drops it.
    MessageRecorder recorder;
    // The answer must be waiting before the window is closed, since the question comes up during
    // close().
    recorder.answers.enqueue(messages::Answer::No);
    shell.cards()->close();
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("Salvare le modifiche alla scheda corrente?")});
    QVERIFY(!shell.cards()->isVisible());
    click(shell.launcher(), "btnApp01");
    // The field was filled before the window closed, so an empty text proves that the card was
    // cleared and not just hidden.
    QVERIFY(code->text().isEmpty());
}

void TestShell::expiryMenuHelpShowsTheExpiryPage()
{
    TempProgramFolder folder;
    Shell shell;
    // The shell installs the real help window; a recorder takes its place here.
    QList<std::pair<QWidget*, HelpTopic>> shown;
    // Must follow the construction of the shell, which would otherwise replace this recorder with
    // its own help window.
    setHelpWindow([&](QWidget* owner, HelpTopic topic) { shown.append({owner, topic}); });
    emit shell.expiryMenu()->helpRequested();
    // The recorder refers to the local list, so it is removed before that list goes out of scope,
    // and before a failing check can leave the function.
    setHelpWindow({});
    // Also guards the accesses to the first element that follow.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].first, static_cast<QWidget*>(shell.expiryMenu()));
    QVERIFY(shown[0].second == HelpTopic::Expiry);
}

// Creates a full QApplication, which the widgets need; this test therefore requires a platform
// plugin that can make windows.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
