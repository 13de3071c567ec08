#include "app/TfrmAvvio.h"
#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "archive_cards.h"
#include "common/settings.h"
#include "message_recorder.h"
#include "opened_urls.h"
#include "program_folder_fixture.h"
#include "typing.h"
#include "widgets/resources.h"
#include "widgets/shell_open.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Searches by object name and gives null if there is no button of that name.
QAbstractButton* control(QWidget* window, const char* name)
{
    return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Clicks a control that opens a modal window and returns that window's class name, after
// closing it with its own "Chiudi" button (or Escape when it has none).
QString openAndClose(QWidget* launcher, const char* name, QPointer<QWidget>* opened)
{
    // Stays empty when no modal window appears, so the comparison with the expected class name
    // fails.
    QString className;
    // Queued before the click below, which blocks until this has closed the window.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The class name comes from the meta object and is therefore that of the actual window
        // type, not QWidget. It is copied now because the window may be gone after closing.
        className = QString::fromLatin1(modal->metaObject()->className());
        *opened = modal;
        if (auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("btnChiudi")))
            close->click();
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    control(launcher, name)->click();
    return className;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void applicationControlsSignal_data();
    void applicationControlsSignal();
    void closingEndsTheProgram();
    void modalWindowsAreFreshAndDestroyed_data();
    void modalWindowsAreFreshAndDestroyed();
    void helpOpensTheOverviewPage();
    void websiteGoesToTheDesktop();
    void shellOpenTargets_data();
    void shellOpenTargets();
    void scannerField();
};

void TestLauncher::applicationControlsSignal_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("signal");
    // SIGNAL() yields the signature in the coded text form that the string constructor of
    // QSignalSpy expects, which lets a row carry a signal as plain data.
    QTest::newRow("imgApp01") << QByteArray("imgApp01") << QByteArray(SIGNAL(openCards()));
    QTest::newRow("btnApp01") << QByteArray("btnApp01") << QByteArray(SIGNAL(openCards()));
    QTest::newRow("imgApp02") << QByteArray("imgApp02") << QByteArray(SIGNAL(openExpiry()));
    QTest::newRow("btnApp02") << QByteArray("btnApp02") << QByteArray(SIGNAL(openExpiry()));
    QTest::newRow("imgEsci") << QByteArray("imgEsci") << QByteArray(SIGNAL(exitRequested()));
}

void TestLauncher::applicationControlsSignal()
{
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, signal);
    TfrmAvvio launcher;
    QSignalSpy cards(&launcher, &TfrmAvvio::openCards);
    QSignalSpy expiry(&launcher, &TfrmAvvio::openExpiry);
    QSignalSpy exit(&launcher, &TfrmAvvio::exitRequested);
    // Watches the same signal as one of the three spies above, chosen by the row.
    QSignalSpy expected(&launcher, signal.constData());
    // The leading :: is needed because the fetched variable `control` hides the helper function of
    // that name.
    auto* button = ::control(&launcher, control.constData());
    QVERIFY(button);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(expected.count(), 1);
    // Together with the check above, a sum of 1 proves that the expected signal came once and
    // neither of the other two was emitted.
    QCOMPARE(cards.count() + expiry.count() + exit.count(), 1);
}

void TestLauncher::closingEndsTheProgram()
{
    TfrmAvvio launcher;
    launcher.show();
    QSignalSpy exit(&launcher, &TfrmAvvio::exitRequested);
    launcher.close();
    // Closing the window must ask for the exit exactly once; a second request would fail here too.
    QCOMPARE(exit.count(), 1);
}

void TestLauncher::modalWindowsAreFreshAndDestroyed_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("information") << QByteArray("imgInfo") << QStringLiteral("TfrmInfo");
    QTest::newRow("copyright") << QByteArray("imgCopyright") << QStringLiteral("TfrmSplash");
    QTest::newRow("help") << QByteArray("imgGuida") << QStringLiteral("TfrmGuida");
}

void TestLauncher::modalWindowsAreFreshAndDestroyed()
{
    QFETCH(QByteArray, control);
    QFETCH(QString, window);
    TfrmAvvio launcher;
    launcher.show();
    // A QPointer turns null by itself when its object is destroyed, which is how the test can tell
    // a destroyed window from a hidden one.
    QPointer<QWidget> first;
    QPointer<QWidget> second;
    QCOMPARE(openAndClose(&launcher, control.constData(), &first), window);
    QVERIFY(first.isNull()); // destroyed when it closed
    // The second round shows that the control still works after its first window has been
    // destroyed.
    QCOMPARE(openAndClose(&launcher, control.constData(), &second), window);
    QVERIFY(second.isNull());
    QVERIFY(launcher.findChildren<QDialog*>().isEmpty());
}

void TestLauncher::helpOpensTheOverviewPage()
{
    TfrmAvvio launcher;
    launcher.show();
    QString title;
    QTimer::singleShot(0, [&] {
        // With any other window, or none, the title stays empty and the final comparison fails.
        if (auto* help = qobject_cast<TfrmGuida*>(QApplication::activeModalWidget())) {
            title = help->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
            help->close();
        }
    });
    control(&launcher, "imgGuida")->click();
    QCOMPARE(title, QStringLiteral("Uno sguardo a Ostrivel"));
}

void TestLauncher::websiteGoesToTheDesktop()
{
    OpenedUrls opened;
    // The launcher opens the address that the setting holds at the moment.
    const QString address = QStringLiteral("https://negozio.esempio.it/ostrivel");
    WebsiteAddress.set(address);
    TfrmAvvio launcher;
    control(&launcher, "imgSito")->click();
    // Set back before the comparison, because a failing QCOMPARE would leave the test without
    // reaching a later line.
    WebsiteAddress.set(std::nullopt);
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(address)});
}

void TestLauncher::shellOpenTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QUrl>("url");
    // Without quotes the text is taken whole: the blank does not end the address but becomes %20.
    QTest::newRow("web address, bare") << QStringLiteral("https://www.example.org/a b")
                                       << QUrl(QStringLiteral("https://www.example.org/a%20b"));
    QTest::newRow("quoted file with blanks")
        << QStringLiteral("\"/tmp/Mia cartella/Guida.pdf\"")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/Mia cartella/Guida.pdf"));
    // The quotes are dropped, but a quoted text with a scheme stays a link and is not taken for a
    // file path as in the row above.
    QTest::newRow("quoted mail link")
        << QStringLiteral("\"mailto:a@b.example?subject=Software Ostrivel\"")
        << QUrl(QStringLiteral("mailto:a@b.example?subject=Software Ostrivel"));
}

void TestLauncher::shellOpenTargets()
{
    QFETCH(QString, command);
    QFETCH(QUrl, url);
    QCOMPARE(TMisc::targetOf(command), url);
}

// The scanner field at the foot of the launcher: a known code opens the goods window on it, an
// unknown one, once the user agrees, asks for a new card with it.
void TestLauncher::scannerField()
{
    TempProgramFolder folder;
    appendCards({listedCard(QStringLiteral("8001234567897"), QStringLiteral("Farmaci"),
                            QStringLiteral("01/06/2027"), QStringLiteral("3"), QStringLiteral("1"),
                            kPagatoSi)});
    MessageRecorder recorder;
    recorder.answers.enqueue(messages::Answer::Yes);
    TfrmAvvio launcher;
    QSignalSpy newCard(&launcher, &TfrmAvvio::openNewCard);
    auto* field = launcher.findChild<QLineEdit*>(QStringLiteral("txtScansione"));
    QVERIFY(field);
    QString opened;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget* modal = QApplication::activeModalWidget();
        opened = QString::fromLatin1(modal->metaObject()->className());
        control(modal, "cmdEsci")->click();
    });
    typeText(field, QStringLiteral("8001234567897"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(opened, QStringLiteral("TfrmCaricoScarico"));
    QVERIFY(newCard.isEmpty());

    typeText(field, QStringLiteral("ZZ-9"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(newCard.size(), 1);
    QCOMPARE(newCard[0][0].toString(), QStringLiteral("ZZ-9"));
}

QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
