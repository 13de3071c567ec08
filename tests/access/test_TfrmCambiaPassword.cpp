#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "access/access_texts.h"
#include "access/cipher.h"
#include "access/ini_file.h"
#include "access/password_hash.h"
#include "access/password_store.h"
#include "file_size_limit.h"
#include "message_recorder.h"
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

// One change-password window on a fresh program folder, with its messages recorded.
struct Change
{
    TempProgramFolder folder;
    MessageRecorder messages;
    TfrmCambiaPassword window;
    SecretField* txtPasswordOld = field("txtPasswordOld");
    SecretField* txtPasswordNew = field("txtPasswordNew");
    SecretField* txtConferma = field("txtConferma");
    QPushButton* cmdOK = window.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QPushButton* cmdEsci = window.findChild<QPushButton*>(QStringLiteral("cmdEsci"));
    QSignalSpy closed{&window, &TfrmCambiaPassword::closed};

    SecretField* field(const char* name)
    {
        return window.findChild<SecretField*>(QString::fromLatin1(name));
    }
    QString storePath() const { return folder.file(QStringLiteral("unins000.dll")); }

    // Focus and key checks need an active window, so callers wrap this in QVERIFY and stop when
    // activation times out.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    void type(const QString& old, const QString& typedNew, const QString& confirm)
    {
        typeText(txtPasswordOld, old);
        typeText(txtPasswordNew, typedNew);
        typeText(txtConferma, confirm);
    }

    // A message of another kind gets a prefix, so it can't equal an expected text. Comparing the
    // whole list thus checks number, order, wording and kind at once.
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

    // Gives an empty string when no widget has the focus, so a comparison fails with a readable
    // text instead of dereferencing null.
    QString focusName() const
    {
        // The window's focus field; it has the keyboard whenever the window is active.
        QWidget* focus = window.focusWidget();
        return focus ? focus->objectName() : QString();
    }
};

// The stored form of the password is in capitals. Tests type it in small or mixed letters, which
// also shows that case doesn't count when the old password is checked.
const QString kGirasole = QStringLiteral("GIRASOLEBIANCO");

} // namespace

class TestTfrmCambiaPassword : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showingEmptiesTheFields();
    void okNeedsThreeNonBlankFields_data();
    void okNeedsThreeNonBlankFields();
    void change_data();
    void change();
    void newPasswordTakesEffectAtTheNextLogin();
    void missingStoreRefusesTheOldPassword();
    void failureKeepsTheWindowAndTheStore_data();
    void failureKeepsTheWindowAndTheStore();
    void enterMovesRoundTheFields();
    void chiudiLeavesTheStoreAlone();
};

// Qt Test runs this once before the other slots, so the artwork is set up before the first window
// is built.
void TestTfrmCambiaPassword::initTestCase()
{
    initArtwork();
}

void TestTfrmCambiaPassword::showingEmptiesTheFields()
{
    Change change;
    QVERIFY(change.show());
    QCOMPARE(change.focusName(), QStringLiteral("txtPasswordOld"));
    change.type(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    QVERIFY(change.cmdOK->isEnabled());

    // Shown again after another window, as when coming back from the login window.
    change.window.hide();
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    QVERIFY(change.show());
    QCOMPARE(change.txtPasswordOld->secret(), QString());
    QCOMPARE(change.txtPasswordNew->secret(), QString());
    QCOMPARE(change.txtConferma->secret(), QString());
    QVERIFY(!change.cmdOK->isEnabled());
    QCOMPARE(change.focusName(), QStringLiteral("txtPasswordOld"));
    for (const char* name : {"effPasswordOld", "effPasswordNew", "effConferma"}) {
        auto* highlight = change.window.findChild<QWidget*>(QString::fromLatin1(name));
        QCOMPARE(highlight->isVisible(), qstrcmp(name, "effPasswordOld") == 0);
    }
}

void TestTfrmCambiaPassword::okNeedsThreeNonBlankFields_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("typedNew");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("enabled");
    // The new password and its confirmation differ here, yet OK is enabled: while typing, only
    // blankness counts. Whether the two agree is checked after the click, as the rows of
    // change_data show.
    QTest::newRow("all three") << QStringLiteral("a") << QStringLiteral(" b")
                               << QStringLiteral("c ") << true;
    // Two spaces count as blank, so the test for emptiness works on the trimmed text.
    QTest::newRow("old blank") << QStringLiteral("  ") << QStringLiteral("b") << QStringLiteral("c")
                               << false;
    QTest::newRow("new empty") << QStringLiteral("a") << QString() << QStringLiteral("c") << false;
    QTest::newRow("confirmation blank")
        << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral(" ") << false;
}

void TestTfrmCambiaPassword::okNeedsThreeNonBlankFields()
{
    QFETCH(QString, old);
    QFETCH(QString, typedNew);
    QFETCH(QString, confirm);
    QFETCH(bool, enabled);
    // No store is written, since the state of OK depends on the fields alone.
    Change change;
    QVERIFY(change.show());
    change.type(old, typedNew, confirm);
    QCOMPARE(change.cmdOK->isEnabled(), enabled);
}

// Four cases are run against both forms of the store, giving eight rows. The expected outcome is
// the same for either form.
void TestTfrmCambiaPassword::change_data()
{
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("typedNew");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    // Field texts and focus after a refusal (unused after a change).
    QTest::addColumn<QStringList>("fieldsAfter");
    QTest::addColumn<QString>("focusAfter");
    for (const bool hashed : {true, false}) {
        const char* form = hashed ? "hashed store" : "ciphered store";
        // "girasole" is only the beginning of the stored password and must not match. Just the old
        // field is emptied; the new password and its confirmation stay, so only the wrong part is
        // typed again.
        QTest::addRow("%s, wrong old password", form)
            << hashed << QStringLiteral("girasole") << QStringLiteral("nuova")
            << QStringLiteral("nuova") << kMsgVecchiaPasswordErrata
            << QStringList{QString(), QStringLiteral("nuova"), QStringLiteral("nuova")}
            << QStringLiteral("txtPasswordOld");
        // The old password was right and stays. Both new fields are emptied, because it isn't
        // known which of the two was mistyped.
        QTest::addRow("%s, confirmation differs", form)
            << hashed << QStringLiteral("girasolebianco") << QStringLiteral("nuova")
            << QStringLiteral("altra") << kMsgConfermaErrata
            << QStringList{QStringLiteral("girasolebianco"), QString(), QString()}
            << QStringLiteral("txtPasswordNew");
        // New password and confirmation are compared with regard to case, although a login ignores
        // it: "Nuova" and "nuova" are refused here.
        QTest::addRow("%s, confirmation differs only in case", form)
            << hashed << QStringLiteral("girasolebianco") << QStringLiteral("Nuova")
            << QStringLiteral("nuova") << kMsgConfermaErrata
            << QStringList{QStringLiteral("girasolebianco"), QString(), QString()}
            << QStringLiteral("txtPasswordNew");
        // Outer blanks don't count in the three fields: " GiraSoleBianco " matches GIRASOLEBIANCO,
        // and "  Nuova Parola" agrees with "Nuova Parola " once both are trimmed. The blank inside
        // the password stays.
        QTest::addRow("%s, changed", form)
            << hashed << QStringLiteral(" GiraSoleBianco ") << QStringLiteral("  Nuova Parola")
            << QStringLiteral("Nuova Parola ") << kMsgModificaCompletata << QStringList()
            << QString();
    }
}

void TestTfrmCambiaPassword::change()
{
    QFETCH(bool, hashed);
    QFETCH(QString, old);
    QFETCH(QString, typedNew);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QStringList, fieldsAfter);
    QFETCH(QString, focusAfter);
    Change change;
    QVERIFY(
        writeStoreValue(change.storePath(), hashed ? hashOf(kGirasole) : EncryptToHex(kGirasole)));
    const QByteArray before = readBytes(change.storePath());
    QVERIFY(change.show());
    change.type(old, typedNew, confirm);
    QTest::mouseClick(change.cmdOK, Qt::LeftButton);

    QCOMPARE(change.plainTexts(), QStringList{message});
    if (message == kMsgModificaCompletata) {
        QCOMPARE(change.closed.count(), 1);
        QVERIFY(!change.window.isVisible());
        const QByteArray after = readBytes(change.storePath());
        QVERIFY(after.startsWith("[Accesso]\r\nValore=$argon2id$"));
        QVERIFY(after.endsWith("\r\n"));
        const QString stored = readPasswordStore();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(passwordMatches(stored, QStringLiteral("NUOVA PAROLA")));
        QVERIFY(!passwordMatches(stored, kGirasole));
    } else {
        QCOMPARE(readBytes(change.storePath()), before);
        QCOMPARE(change.closed.count(), 0);
        QVERIFY(change.window.isVisible());
        QCOMPARE((QStringList{change.txtPasswordOld->secret(), change.txtPasswordNew->secret(),
                              change.txtConferma->secret()}),
                 fieldsAfter);
        QCOMPARE(change.focusName(), focusAfter);
        QVERIFY(!change.cmdOK->isEnabled());
    }
}

void TestTfrmCambiaPassword::newPasswordTakesEffectAtTheNextLogin()
{
    Change change;
    QVERIFY(createInitialStore(change.folder.path()));
    QVERIFY(change.show());
    change.type(QStringLiteral("girasolebianco"), QStringLiteral("primula"),
                QStringLiteral("primula"));
    QTest::mouseClick(change.cmdOK, Qt::LeftButton);
    QCOMPARE(change.plainTexts(), QStringList{kMsgModificaCompletata});

    TfrmPassword login;
    QSignalSpy accepted(&login, &TfrmPassword::passwordAccepted);
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto* txtPassword = login.findChild<SecretField*>(QStringLiteral("txtPassword"));
    typeText(txtPassword, QStringLiteral("girasolebianco"));
    QTest::keyClick(txtPassword, Qt::Key_Return);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(change.messages.shown.last().text, kMsgPasswordErrata);
    typeText(txtPassword, QStringLiteral("PRIMULA"));
    QTest::keyClick(txtPassword, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
}

// Without a store even the first password of an installation is refused as wrong, and the refusal
// creates no file.
void TestTfrmCambiaPassword::missingStoreRefusesTheOldPassword()
{
    Change change;
    QVERIFY(change.show());
    change.type(QStringLiteral("girasolebianco"), QStringLiteral("x"), QStringLiteral("x"));
    QTest::mouseClick(change.cmdOK, Qt::LeftButton);
    QCOMPARE(change.plainTexts(), QStringList{kMsgVecchiaPasswordErrata});
    QVERIFY(!QFileInfo::exists(change.storePath()));
}

// The first three kinds make the store unreadable, so the old password can't be checked. With
// "write" the store is sound and the check passes, but saving fails.
void TestTfrmCambiaPassword::failureKeepsTheWindowAndTheStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("stored pair that is not hexadecimal") << QStringLiteral("bad pair");
    QTest::newRow("damaged stored hash") << QStringLiteral("damaged hash");
    QTest::newRow("folder in place of the store") << QStringLiteral("folder");
    QTest::newRow("store cannot be written") << QStringLiteral("write");
}

void TestTfrmCambiaPassword::failureKeepsTheWindowAndTheStore()
{
    QFETCH(QString, kind);
    Change change;
    if (kind != QStringLiteral("write"))
        QVERIFY(writeUnusableStore(change.storePath(), kind));
    else
        QVERIFY(writeStoreValue(change.storePath(), EncryptToHex(kGirasole)));
    const QByteArray before = readBytes(change.storePath());
    const QStringList entries =
        QDir(change.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    QVERIFY(change.show());
    change.type(QStringLiteral("girasolebianco"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    {
        // The store is read as usual, but no file can grow past a few bytes.
        std::optional<FileSizeLimit> limit;
        if (kind == QStringLiteral("write")) {
            limit.emplace(16);
            QVERIFY(limit->active());
        }
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Changing the password failed: .+")));
        QTest::mouseClick(change.cmdOK, Qt::LeftButton);
    }

    QCOMPARE(change.plainTexts(), QStringList{kMsgErroreModifica});
    QCOMPARE(readBytes(change.storePath()), before);
    QCOMPARE(QDir(change.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             entries);
    QVERIFY(change.window.isVisible());
    QCOMPARE(change.closed.count(), 0);
    QCOMPARE(change.txtPasswordOld->secret(), QStringLiteral("girasolebianco"));
    QCOMPARE(change.txtPasswordNew->secret(), QStringLiteral("nuova"));
    QCOMPARE(change.txtConferma->secret(), QStringLiteral("nuova"));
}

void TestTfrmCambiaPassword::enterMovesRoundTheFields()
{
    Change change;
    QVERIFY(writeStoreValue(change.storePath(), EncryptToHex(kGirasole)));
    const QByteArray before = readBytes(change.storePath());
    QVERIFY(change.show());
    // Everything needed for a change is typed, yet Enter only moves the focus.
    change.type(QStringLiteral("girasolebianco"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QVERIFY(change.cmdOK->isEnabled());
    // The walk starts from a known field, wherever the typing left the focus.
    change.txtPasswordOld->setFocus();
    const QStringList ring{QStringLiteral("txtPasswordNew"), QStringLiteral("txtConferma"),
                           QStringLiteral("txtPasswordOld"), QStringLiteral("txtPasswordNew")};
    // Each key goes to the field that the previous one reached. Four Return presses go once round
    // and one step further, then two keypad Enter presses finish the second round.
    for (const QString& next : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(change.focusName(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(change.focusName(), QStringLiteral("txtConferma"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(change.focusName(), QStringLiteral("txtPasswordOld"));

    // With all fields filled, a single Enter that acted as OK would have shown a message and
    // changed the store.
    QCOMPARE(change.messages.shown.size(), 0);
    QCOMPARE(readBytes(change.storePath()), before);
    QVERIFY(change.window.isVisible());
    QCOMPARE(change.closed.count(), 0);
}

void TestTfrmCambiaPassword::chiudiLeavesTheStoreAlone()
{
    Change change;
    QVERIFY(writeStoreValue(change.storePath(), EncryptToHex(kGirasole)));
    const QByteArray before = readBytes(change.storePath());
    QVERIFY(change.show());
    change.type(QStringLiteral("girasolebianco"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(change.cmdEsci, Qt::LeftButton);
    // One click gives one signal, although the button both hides the window and reports the
    // closing.
    QCOMPARE(change.closed.count(), 1);
    QVERIFY(!change.window.isVisible());
    QCOMPARE(change.messages.shown.size(), 0);
    QCOMPARE(readBytes(change.storePath()), before);

    // Closing the window any other way reports it too.
    QVERIFY(change.show());
    // The spy keeps counting across showings, so the second closing brings it to 2.
    QVERIFY(change.window.close());
    QCOMPARE(change.closed.count(), 2);
}

// Supplies main() with a QApplication, which widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestTfrmCambiaPassword)
#include "test_TfrmCambiaPassword.moc"
