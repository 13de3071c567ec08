#include "access/TfrmPassword.h"
#include "access/access_texts.h"
#include "access/cipher.h"
#include "access/password_hash.h"
#include "accessible_events.h"
#include "message_recorder.h"
#include "password_cases.h"
#include "password_hashes.h"
#include "program_folder_fixture.h"
#include "store_files.h"
#include "typing.h"
#include "widgets/resources.h"
#include "widgets/secret_field.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One login window on a fresh program folder, with its messages recorded.
struct Login
{
    TempProgramFolder folder;
    MessageRecorder messages;
    TfrmPassword window;
    SecretField* txtPassword = window.findChild<SecretField*>(QStringLiteral("txtPassword"));
    QPushButton* cmdOK = window.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QSignalSpy accepted{&window, &TfrmPassword::passwordAccepted};
    QSignalSpy changeRequested{&window, &TfrmPassword::changePasswordRequested};
    QSignalSpy exitRequested{&window, &TfrmPassword::exitRequested};

    QString storePath() const { return folder.file(QStringLiteral("unins000.dll")); }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // Messages of another kind are marked, so comparing with a list of plain texts also checks the
    // kind, the number and the order.
    QStringList plainTexts() const
    {
        QStringList texts;
        for (const MessageRecorder::Shown& shown : messages.shown) {
            if (shown.kind == messages::Kind::Plain)
                texts.append(shown.text);
            else
                texts.append(QStringLiteral("<not a plain message> ") + shown.text);
        }
        return texts;
    }
};

} // namespace

class TestTfrmPassword : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showingGivesTheFieldTheFocus();
    void login_data();
    void login();
    void okButtonChecksLikeEnter();
    void okFollowsTheTrimmedText_data();
    void okFollowsTheTrimmedText();
    void missingStoreRefusesEveryPassword();
    void storeThatCannotBeReadKeepsTheText_data();
    void storeThatCannotBeReadKeepsTheText();
    void exitEndsTheProgram();
    void closingTheWindowEndsTheProgram();
    void changePasswordIsRequested();
    void clearPasswordEmptiesTheFieldAndFocusesIt();
    void typedPasswordNeverReachesAssistiveTechnology();
};

void TestTfrmPassword::initTestCase()
{
    initArtwork();
}

void TestTfrmPassword::showingGivesTheFieldTheFocus()
{
    Login login;
    QVERIFY(login.show());
    QVERIFY(login.txtPassword->hasFocus());
    QVERIFY(!login.cmdOK->isEnabled());
    QCOMPARE(login.txtPassword->echoMode(), QLineEdit::Password);
    auto* highlight = login.window.findChild<QWidget*>(QStringLiteral("effPassword"));
    QVERIFY(highlight->isVisible());
    // Moving the focus to another control must hide the highlight, which shows that it follows the
    // focus and isn't simply always visible.
    login.window.findChild<QPushButton*>(QStringLiteral("cmdEsci"))->setFocus();
    QVERIFY(!highlight->isVisible());
}

// The cases come from a shared table, and each gives two rows with the same expected result, one
// per form of the store.
void TestTfrmPassword::login_data()
{
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // A blank text leaves OK disabled and a missing store has its own test: those cases are
    // the store test's.
    for (const PasswordCase& c : passwordCases()) {
        // A blank typed text would fail the check in login() that OK is enabled before Enter is
        // pressed.
        if (c.stored.isEmpty() || c.typed.trimmed().isEmpty())
            continue;
        QTest::addRow("hashed store, %s", c.name) << true << c.stored << c.typed << c.matches;
        QTest::addRow("ciphered store, %s", c.name) << false << c.stored << c.typed << c.matches;
    }
}

void TestTfrmPassword::login()
{
    QFETCH(bool, hashed);
    QFETCH(QString, storedPassword);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Login login;
    QVERIFY(writeStoreValue(login.storePath(),
                            hashed ? hashOf(storedPassword) : EncryptToHex(storedPassword)));
    const QByteArray store = readBytes(login.storePath());
    QVERIFY(login.show());

    typeText(login.txtPassword, typed);
    QCOMPARE(login.txtPassword->secret(), typed);
    QVERIFY(login.cmdOK->isEnabled());
    QTest::keyClick(login.txtPassword, Qt::Key_Return);

    QCOMPARE(readBytes(login.storePath()), store);
    QCOMPARE(login.exitRequested.count(), 0);
    if (accepted) {
        QCOMPARE(login.accepted.count(), 1);
        // Whether the password is still the first one of a new installation.
        QCOMPARE(login.accepted.at(0).at(0).toBool(),
                 storedPassword == QStringLiteral("GIRASOLEBIANCO"));
        QCOMPARE(login.plainTexts(), QStringList());
        // The accepted password is not kept in the window that is now hidden.
        QCOMPARE(login.txtPassword->secret(), QString());
    } else {
        QCOMPARE(login.accepted.count(), 0);
        QCOMPARE(login.plainTexts(), QStringList{kMsgPasswordErrata});
        QCOMPARE(login.txtPassword->secret(), QString());
        QVERIFY(login.txtPassword->hasFocus());
        QVERIFY(!login.cmdOK->isEnabled());
    }
}

void TestTfrmPassword::okButtonChecksLikeEnter()
{
    Login login;
    QVERIFY(writeStoreValue(login.storePath(), hashOf(QStringLiteral("GIRASOLEBIANCO"))));
    QVERIFY(login.show());

    typeText(login.txtPassword, QStringLiteral("girasole"));
    QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    QCOMPARE(login.plainTexts(), QStringList{kMsgPasswordErrata});
    QCOMPARE(login.txtPassword->secret(), QString());
    QVERIFY(login.txtPassword->hasFocus());

    // No limit on the attempts: the next one is checked at once.
    typeText(login.txtPassword, QStringLiteral("girasolebianco"));
    QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    QCOMPARE(login.accepted.count(), 1);
    QCOMPARE(login.messages.shown.size(), 1);
}

void TestTfrmPassword::okFollowsTheTrimmedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("blanks only") << QStringLiteral("    ") << false;
    // Trimmed, this is "x", which matches the stored "X" because case is ignored. Enter is
    // therefore expected to log in.
    QTest::newRow("one letter among blanks") << QStringLiteral("  x ") << true;
}

void TestTfrmPassword::okFollowsTheTrimmedText()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    Login login;
    QVERIFY(writeStoreValue(login.storePath(), EncryptToHex(QStringLiteral("X"))));
    QVERIFY(login.show());

    typeText(login.txtPassword, QStringLiteral("ab"));
    QVERIFY(login.cmdOK->isEnabled());
    QTest::keyClick(login.txtPassword, Qt::Key_Backspace);
    QTest::keyClick(login.txtPassword, Qt::Key_Backspace);
    QVERIFY(!login.cmdOK->isEnabled());

    typeText(login.txtPassword, typed);
    QCOMPARE(login.cmdOK->isEnabled(), enabled);
    QTest::keyClick(login.txtPassword, Qt::Key_Enter);
    if (enabled) {
        // "x" is the stored password: Enter did what OK does.
        QCOMPARE(login.accepted.count(), 1);
    } else {
        // Enter on a blank field does nothing at all.
        QCOMPARE(login.accepted.count(), 0);
        QCOMPARE(login.plainTexts(), QStringList());
        QCOMPARE(login.txtPassword->secret(), typed);
    }
    QVERIFY(login.txtPassword->hasFocus());
}

// A missing store counts as a wrong password and not as a reading error. The first password of an
// installation doesn't get in either, and no store is created on the way.
void TestTfrmPassword::missingStoreRefusesEveryPassword()
{
    Login login;
    QVERIFY(login.show());
    typeText(login.txtPassword, QStringLiteral("girasolebianco"));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    QCOMPARE(login.plainTexts(), QStringList{kMsgPasswordErrata});
    QCOMPARE(login.accepted.count(), 0);
    QVERIFY(!QFileInfo::exists(login.storePath()));
}

// The kinds are passed to writeUnusableStore, which must know each of these names.
void TestTfrmPassword::storeThatCannotBeReadKeepsTheText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pair that is not hexadecimal") << QStringLiteral("bad pair");
    QTest::newRow("damaged hash") << QStringLiteral("damaged hash");
    QTest::newRow("folder in place of the store") << QStringLiteral("folder");
}

void TestTfrmPassword::storeThatCannotBeReadKeepsTheText()
{
    QFETCH(QString, kind);
    Login login;
    QVERIFY(writeUnusableStore(login.storePath(), kind));
    QVERIFY(login.show());

    typeText(login.txtPassword, QStringLiteral("girasolebianco"));
    // The detail goes to the log for whoever helps the user.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Reading the password store failed: .+")));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    QCOMPARE(login.plainTexts(), QStringList{kMsgErroreLettura});
    QCOMPARE(login.accepted.count(), 0);
    QCOMPARE(login.txtPassword->secret(), QStringLiteral("girasolebianco"));
    QVERIFY(login.cmdOK->isEnabled());
    QVERIFY(login.window.isVisible());
}

void TestTfrmPassword::exitEndsTheProgram()
{
    Login login;
    QVERIFY(login.show());
    QTest::mouseClick(login.window.findChild<QPushButton*>(QStringLiteral("cmdEsci")),
                      Qt::LeftButton);
    // Exactly one signal: the button and the closing of the window must not both report the exit.
    QCOMPARE(login.exitRequested.count(), 1);
    QVERIFY(!login.window.isVisible());
    QCOMPARE(login.accepted.count(), 0);
    QCOMPARE(login.changeRequested.count(), 0);
}

// Closing the window without its button has to send the same signal, or the program would not
// learn that the user left.
void TestTfrmPassword::closingTheWindowEndsTheProgram()
{
    Login login;
    QVERIFY(login.show());
    QVERIFY(login.window.close());
    QCOMPARE(login.exitRequested.count(), 1);
}

void TestTfrmPassword::changePasswordIsRequested()
{
    Login login;
    QVERIFY(login.show());
    QTest::mouseClick(login.window.findChild<QPushButton*>(QStringLiteral("btnCambiaPassword")),
                      Qt::LeftButton);
    QCOMPARE(login.changeRequested.count(), 1);
    // Asking for a password change must not be taken for leaving the program, and it needs neither
    // a password nor a store.
    QCOMPARE(login.exitRequested.count(), 0);
    QCOMPARE(login.messages.shown.size(), 0);
}

void TestTfrmPassword::clearPasswordEmptiesTheFieldAndFocusesIt()
{
    Login login;
    QVERIFY(login.show());
    typeText(login.txtPassword, QStringLiteral("abc"));
    login.window.findChild<QPushButton*>(QStringLiteral("cmdEsci"))->setFocus();
    login.window.clearPassword();
    QCOMPARE(login.txtPassword->secret(), QString());
    QVERIFY(login.txtPassword->hasFocus());
    QVERIFY(!login.cmdOK->isEnabled());
}

// A screen reader hears that keys were typed and deleted, and none of the password's characters,
// from the first key to the accepted login.
void TestTfrmPassword::typedPasswordNeverReachesAssistiveTechnology()
{
    Login login;
    QVERIFY(writeStoreValue(login.storePath(), hashOf(QStringLiteral("GIRASOLEBIANCO"))));
    QVERIFY(login.show());
    AccessibleEventSink sink;

    QTest::keyClicks(login.txtPassword, QStringLiteral("girasolebiancx"));
    QTest::keyClick(login.txtPassword, Qt::Key_Backspace);
    QTest::keyClicks(login.txtPassword, QStringLiteral("o"));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);

    QCOMPARE(login.accepted.count(), 1);
    QVERIFY(sink.types.contains(QAccessible::TextInserted));
    QVERIFY(sink.types.contains(QAccessible::TextRemoved));
    const QChar leaked = sink.leakedCharacterOf(QStringLiteral("girasolebiancx"));
    QVERIFY2(leaked.isNull(),
             qPrintable(QStringLiteral("assistive technology got '%1'").arg(leaked)));
}

// Provides main() with a QApplication, and the include below it is needed for the Q_OBJECT class
// defined in this .cpp.
QTEST_MAIN(TestTfrmPassword)
#include "test_TfrmPassword.moc"
