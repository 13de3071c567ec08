#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "app/link_text.h"
#include "common/settings.h"
#include "opened_urls.h"
#include "program_folder_fixture.h"
#include "widgets/help.h"
#include "widgets/resources.h"
#include "widgets/shell_open.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

// Reads the colour from the label's palette, so a link colour set in some other way, for instance
// by markup in the text, would not be seen here.
QColor colourOf(const QLabel* link)
{
    return link->palette().color(QPalette::WindowText);
}

// Title and text of the help window that `action` opens, which is then closed.
HelpPage openedPage(const std::function<void()>& action)
{
    // Stays empty if the active modal window is not a TfrmGuida, so the caller's comparison with a
    // real title then fails.
    HelpPage shown;
    // The timer has to be started before the action, because the action does not return while the
    // modal window is open. The timer fires once that window's event loop is running.
    QTimer::singleShot(0, [&] {
        auto* help = qobject_cast<TfrmGuida*>(QApplication::activeModalWidget());
        if (!help)
            return;
        shown.title = help->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
        shown.text = help->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"))->toPlainText();
        // Closing by the window's own button ends its event loop, which lets the action below
        // return.
        help->findChild<QAbstractButton*>(QStringLiteral("btnChiudi"))->click();
    });
    // By the time this returns, the timer has filled `shown`, which it captured by reference.
    action();
    return shown;
}

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the artwork is set up before a window is
    // built.
    void initTestCase() { initArtwork(); }
    void topicsOpenTheirPages_data();
    void topicsOpenTheirPages();
    void manualLinkQuotesTheProgramFolder_data();
    void manualLinkQuotesTheProgramFolder();
    void mailLink_data();
    void mailLink();
    void websiteLink_data();
    void websiteLink();
    void linkColoursFollowTheButton_data();
    void linkColoursFollowTheButton();
    void changedAddressesReachTheLinks_data();
    void changedAddressesReachTheLinks();
    void helpWindowOuterSize();
};

void TestHelpWindows::topicsOpenTheirPages_data()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The expected values come from the page functions themselves, so these rows check that a
    // topic leads to its page, not how the page is worded.
    QTest::newRow("overview") << HelpTopic::Overview << overviewPage().title << overviewPage().text;
    QTest::newRow("cards") << HelpTopic::Cards << cardsPage().title << cardsPage().text;
    QTest::newRow("expiry") << HelpTopic::Expiry << expiryPage().title << expiryPage().text;
    QTest::newRow("export") << HelpTopic::Export << exportPage().title << exportPage().text;
}

void TestHelpWindows::topicsOpenTheirPages()
{
    QFETCH(HelpTopic, topic);
    QFETCH(QString, title);
    QFETCH(QString, text);
    installHelpWindow(); // as at start-up
    QWidget owner;
    owner.show();
    // A page opened after another shows only the new page.
    openedPage([&] {
        // The earlier page must differ from the tested one: Export goes before Overview, and
        // Overview goes before the other three topics.
        showHelp(&owner, topic == HelpTopic::Overview ? HelpTopic::Export : HelpTopic::Overview);
    });
    const HelpPage shown = openedPage([&] { showHelp(&owner, topic); });
    // The hook is taken out before the comparisons, because a failing QCOMPARE leaves the function
    // at once and would skip this line.
    setHelpWindow({});
    QCOMPARE(shown.title, title);
    // The text control shows "\r\n\r\n" as one empty line.
    QCOMPARE(shown.text, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The help window would be found here as a child of the owner, even if it were only hidden.
    QVERIFY(owner.findChildren<TfrmGuida*>().isEmpty()); // destroyed when closed
}

void TestHelpWindows::manualLinkQuotesTheProgramFolder_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("text") << QStringLiteral("lnkWeb");
    QTest::newRow("icon") << QStringLiteral("imgPDF");
}

void TestHelpWindows::manualLinkQuotesTheProgramFolder()
{
    QFETCH(QString, control);
    QTemporaryDir dir;
    // The folder name contains a blank, so the test covers a path that has to be quoted in the
    // command.
    const QString folder = dir.filePath(QStringLiteral("Programmi miei/Ostrivel"));
    QVERIFY(QDir().mkpath(folder));
    setProgramFolder(folder);
    OpenedUrls opened;
    TfrmGuida help;
    help.show();
    // The expected command is the full path in double quotes, ending in Programmi
    // miei/Ostrivel/Guida.pdf and the closing quote.
    QCOMPARE(TfrmGuida::manualCommand(),
             QLatin1Char('"') + folder + QStringLiteral("/Guida.pdf\""));
    auto* target = help.findChild<QWidget*>(control);
    // The click lands 3 pixels in from the top left corner; without a position Qt Test would click
    // the centre of the widget.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
    // The folder is put back before the last comparison, since a failure there ends the test
    // immediately.
    setProgramFolder(QString());
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/Guida.pdf"))});
}

void TestHelpWindows::mailLink_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("address") << QStringLiteral("lnkWeb");
    QTest::newRow("icon") << QStringLiteral("imgEmail");
}

void TestHelpWindows::mailLink()
{
    QFETCH(QString, control);
    // The expected link is built from the current setting, so this test holds for whatever contact
    // address is built in.
    const QString mail = QStringLiteral("mailto:") + ContactAddress +
                         QStringLiteral("?subject=Software Ostrivel&body=Salve, desidererei avere "
                                        "le seguenti informazioni sul software in oggetto:");
    // Subject and body contain blanks, and the quotes keep the link together as one command.
    QCOMPARE(TfrmInfo::mailCommand(), QLatin1Char('"') + mail + QLatin1Char('"'));
    OpenedUrls opened;
    TfrmInfo info;
    info.show();
    QCOMPARE(info.findChild<QLabel*>(QStringLiteral("lnkWeb"))->text(), ContactAddress);
    QTest::mouseClick(info.findChild<QWidget*>(control), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened.urls.size(), 1);
    // The opened address is compared with targetOf() of the command, which drops the quotes and
    // yields a URL.
    QCOMPARE(opened.urls.at(0), TMisc::targetOf(TfrmInfo::mailCommand()));
    QCOMPARE(opened.urls.at(0).scheme(), QStringLiteral("mailto"));
}

void TestHelpWindows::websiteLink_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("address") << QStringLiteral("lnkWeb");
    QTest::newRow("icon") << QStringLiteral("imgWeb");
}

void TestHelpWindows::websiteLink()
{
    QFETCH(QString, control);
    OpenedUrls opened;
    TfrmSplash splash;
    splash.show();
    // The label shows the setting's text unchanged, and the same text is the address that gets
    // opened.
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lnkWeb"))->text(), WebsiteAddress);
    QTest::mouseClick(splash.findChild<QWidget*>(control), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(WebsiteAddress)});
}

void TestHelpWindows::linkColoursFollowTheButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    // Each window has a text link and an icon that act alike, which makes six rows for three
    // windows.
    for (const char* c : {"lnkWeb", "imgPDF"})
        QTest::addRow("help %s", c) << QStringLiteral("TfrmGuida") << QString::fromLatin1(c);
    for (const char* c : {"lnkWeb", "imgEmail"})
        QTest::addRow("info %s", c) << QStringLiteral("TfrmInfo") << QString::fromLatin1(c);
    for (const char* c : {"lnkWeb", "imgWeb"})
        QTest::addRow("copyright %s", c) << QStringLiteral("TfrmSplash") << QString::fromLatin1(c);
}

void TestHelpWindows::linkColoursFollowTheButton()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    OpenedUrls opened;
    // The base class pointer lets the three window types share the rest of the test.
    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("TfrmGuida"))
        dialog = std::make_unique<TfrmGuida>();
    else if (window == QLatin1String("TfrmInfo"))
        dialog = std::make_unique<TfrmInfo>();
    else
        dialog = std::make_unique<TfrmSplash>();
    dialog->show();
    // The colour is read from the text link even when the icon is the one pressed, so pressing the
    // icon must recolour the text too.
    auto* link = dialog->findChild<QLabel*>(QStringLiteral("lnkWeb"));
    auto* target = dialog->findChild<QWidget*>(control);
    QCOMPARE(colourOf(link), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().family(), QStringLiteral("Tahoma"));
    // Press and release are sent separately, so that the state between them can be checked: orange
    // while held, dark blue before and after.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(colourOf(link), QColor(0xFF, 0xA5, 0x00));
    QVERIFY(opened.urls.isEmpty()); // nothing opens before the release
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(colourOf(link), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(opened.urls.size(), 1);
}

void TestHelpWindows::changedAddressesReachTheLinks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QUrl>("opened");
    const QString mail = QStringLiteral("negozio@esempio.it");
    // Written with plain blanks; QUrl parses them in its tolerant mode and encodes them where
    // needed.
    const QUrl mailUrl(QStringLiteral("mailto:") + mail +
                       QStringLiteral("?subject=Software Ostrivel&body=Salve, desidererei avere "
                                      "le seguenti informazioni sul software in oggetto:"));
    const QString site = QStringLiteral("https://negozio.esempio.it/ostrivel");
    for (const char* c : {"lnkWeb", "imgEmail"})
        QTest::addRow("mail %s", c)
            << QStringLiteral("TfrmInfo") << QString::fromLatin1(c) << mail << mailUrl;
    for (const char* c : {"lnkWeb", "imgWeb"})
        QTest::addRow("website %s", c)
            << QStringLiteral("TfrmSplash") << QString::fromLatin1(c) << site << QUrl(site);
}

void TestHelpWindows::changedAddressesReachTheLinks()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, address);
    QFETCH(QUrl, opened);
    const bool info = window == QLatin1String("TfrmInfo");
    // A reference, so that the calls below change the shared setting that the window reads and not
    // a copy.
    TextSetting& setting = info ? ContactAddress : WebsiteAddress;
    const QString builtIn = setting.value();
    // If both addresses were equal, the checks below would pass even for a window that ignores the
    // setting.
    QVERIFY(builtIn != address);
    // Changed before the window is built, so the test covers new windows and not ones that are
    // already open.
    setting.set(address);
    // The guard runs on every return, including the early one from a failing QCOMPARE, so later
    // tests get the built-in address.
    const auto restore = qScopeGuard([&] { setting.set(std::nullopt); });

    OpenedUrls urls;
    std::unique_ptr<QDialog> dialog;
    if (info)
        dialog = std::make_unique<TfrmInfo>();
    else
        dialog = std::make_unique<TfrmSplash>();
    dialog->show();
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lnkWeb"))->text(), address);
    QTest::mouseClick(dialog->findChild<QWidget*>(control), Qt::LeftButton, {}, QPoint(3, 3));
    // Here `opened` is the expected address from the row, and `urls` holds what the click really
    // opened.
    QCOMPARE(urls.urls, QList<QUrl>{opened});

    // Without a value of its own, the setting gives its built-in value again.
    setting.set(std::nullopt);
    QCOMPARE(setting.value(), builtIn);
}

void TestHelpWindows::helpWindowOuterSize()
{
    TfrmGuida help;
    help.setPage(QStringLiteral("Titolo"), QStringLiteral("Testo"));
    help.show();
    // The frame belongs to the window system, so its size can be relied on only after the window
    // has appeared.
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The size is that of the whole window, frame included; the inside is what is left,
    // and stays fixed.
    QCOMPARE(help.frameGeometry().size(), QSize(676, 598));
    // Equal minimum and maximum sizes are what make a Qt window impossible to resize.
    QCOMPARE(help.minimumSize(), help.maximumSize());
    // The panel stays in the middle of the inside.
    const QRect panel = help.findChild<QWidget*>(QStringLiteral("panContainer"))->geometry();
    QCOMPARE(panel.size(), QSize(642, 540));
    // QRect::right() is left + width - 1, hence the extra 1. For an inside 676 wide, the 642 panel
    // starts at 17 and right() is 658, so 676 - 658 - 1 = 17 and both margins match. An odd
    // remainder leaves a difference of 1, which is allowed.
    QVERIFY(qAbs(panel.left() - (help.width() - panel.right() - 1)) <= 1);
    QVERIFY(qAbs(panel.top() - (help.height() - panel.bottom() - 1)) <= 1);
}

QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
