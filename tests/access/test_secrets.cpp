#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "access/access_error.h"
#include "access/access_texts.h"
#include "access/cipher.h"
#include "access/ini_file.h"
#include "access/password_hash.h"
#include "access/password_store.h"
#include "access/secret_text.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "store_files.h"
#include "widgets/resources.h"
#include "widgets/secret_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

#include <algorithm>

namespace {

const QString kGirasole = QStringLiteral("girasolebianco");

// Every log line of the program while the object lives, whatever its level.
class LogCapture
{
public:
    // Empties the list first, so that lines of an earlier capture do not count. The handler does
    // not pass lines on to the previous one, so they stay out of the test output while the object
    // lives.
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                               const QString& text) { lines().append(text); });
    }
    // Puts back the handler found at the start. Nested captures would have to end in reverse
    // order, or an old handler would come back too early.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would put the old handler back a second time, possibly while another capture is still
    // running.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Static because Qt takes a plain function pointer as its handler: the lambda cannot capture
    // the object, so the list must be reachable without it. All captures therefore share one list.
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// The memory/time parameters written into an encoded hash ("m=65536,t=2,p=1").
struct HashParameters
{
    qulonglong memoryKiB = 0;
    qulonglong passes = 0;
};

// For "$m=65536,t=2,p=1$" this gives 65536 and 2; the lanes are matched but not returned. A text
// without the pattern gives zeros, which differ from the library's limits and so fail the
// comparison.
HashParameters parametersOf(const QString& hash)
{
    const QRegularExpression pattern(QStringLiteral("\\$m=(\\d+),t=(\\d+),p=\\d+\\$"));
    const QRegularExpressionMatch match = pattern.match(hash);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toULongLong(), match.captured(2).toULongLong()};
}

// Puts a text into a field as the user does: key by key, one key per character (an emoji
// is one key that gives two UTF-16 units), or in one paste for a text too long to type.
void enter(QLineEdit* field, const QString& text, bool paste)
{
    field->setFocus();
    // Pasting clears the field first, while typing adds to what is there and so expects an empty
    // field.
    if (paste) {
        field->clear();
        field->insert(text);
        return;
    }
    // The step depends on the character: a high surrogate takes its partner along, so U+1F33B goes
    // out as one key event with two units. Sent apart, the halves would be two keys with broken
    // text.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        // The field takes its input from the event's text, so Key_unknown will do for characters
        // that have no key code of their own.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length;
    }
}

// The longest text the field takes, made of accented letters and emoji.
QString longestFor(const QLineEdit* field)
{
    // One unit is three UTF-16 units long: one for the letter and two for the emoji. size() counts
    // in these, so the loop can compare it with maxLength() directly.
    const QString unit = QStringLiteral("ç\U0001F33B");
    QString text;
    while (text.size() + unit.size() <= field->maxLength())
        text += unit;
    // Fills the last one or two places with a plain letter, so that no emoji is cut in half. For a
    // maximum of 32767, 10922 units take 32766 places and one x the last.
    while (text.size() < field->maxLength())
        text += u'x';
    return text;
}

} // namespace

// The access password as a secret: the hash's cost, the passwords' bytes after use, what may
// reach the log or the screen, and the passwords the change window must accept.
class TestSecrets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void storedHashUsesTheInteractiveLimits();
    void costlierHashIsRefusedUnrun_data();
    void costlierHashIsRefusedUnrun();
    void secretBytesAreTheUtf8AndAreWiped_data();
    void secretBytesAreTheUtf8AndAreWiped();
    void wipedTextIsZeroedUnlessShared();
    void passwordsAndHashNeverReachLogOrMessages_data();
    void passwordsAndHashNeverReachLogOrMessages();
    void changeWindowAcceptsEveryPassword_data();
    void changeWindowAcceptsEveryPassword();
    void iniStoreRoundTripsSpecialValues_data();
    void iniStoreRoundTripsSpecialValues();

private:
    QByteArray m_initialStore; // the store of a new installation
};

void TestSecrets::initTestCase()
{
    initArtwork();
    // sodium_init() returns 0 the first time and 1 if the library is already set up, for instance
    // by the program's own code; a negative result alone is a failure.
    QVERIFY(sodium_init() >= 0);
    QTemporaryDir dir;
    // The folder goes away at the end of this function, so the bytes are kept in the member and
    // not the path.
    QVERIFY(createInitialStore(dir.path()));
    m_initialStore = readBytes(dir.filePath(kStoreFileName));
}

void TestSecrets::storedHashUsesTheInteractiveLimits()
{
    TempProgramFolder folder;
    QVERIFY(createInitialStore(folder.path()));
    const QString initial = readPasswordStore();
    const QString changed = storedValueFor(QStringLiteral("nuova"));
    // The store of a new installation and a changed password come from different calls, and both
    // must use the same cost.
    for (const QString& hash : {initial, changed}) {
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$v=19$")));
        const HashParameters parameters = parametersOf(hash);
        // The library states its limit in bytes, the encoded hash in KiB: 67108864 / 1024 = 65536.
        QCOMPARE(parameters.memoryKiB, qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024));
        QCOMPARE(parameters.passes, qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE));
        // The library agrees: nothing to strengthen or weaken for these limits.
        QCOMPARE(crypto_pwhash_str_needs_rehash(hash.toLatin1().constData(),
                                                crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
                 0);
    }
}

void TestSecrets::costlierHashIsRefusedUnrun_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("accepted");
    const qulonglong kib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    const qulonglong passes = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    QTest::newRow("the program's own")
        << QStringLiteral("m=%1,t=%2,p=1").arg(kib).arg(passes) << true;
    // Less work than the program's own is let through to the check, where it ends as a mismatch;
    // more work is what gets refused.
    QTest::newRow("cheaper") << QStringLiteral("m=8,t=1,p=1") << true;
    // 1073741824 KiB is 2^30 times 2^10 bytes, or 2^40 bytes, while the passes and lanes are the
    // usual ones.
    QTest::newRow("a terabyte of memory") << QStringLiteral("m=1073741824,t=2,p=1") << false;
    QTest::newRow("forty passes") << QStringLiteral("m=%1,t=40,p=1").arg(kib) << false;
    // Memory and passes are the program's own here, so the number of lanes alone must cause the
    // refusal.
    QTest::newRow("four lanes") << QStringLiteral("m=%1,t=%2,p=4").arg(kib).arg(passes) << false;
}

// A stored hash asking for more work than the program's own hashes is a damaged store: it is
// refused before any hashing, so a planted value cannot freeze the login.
void TestSecrets::costlierHashIsRefusedUnrun()
{
    QFETCH(QString, parameters);
    QFETCH(bool, accepted);
    const QString own = hashPassword(QStringLiteral("prova"));
    QString hash = own;
    // Swaps the part from "m=" up to the next $ and keeps the salt and the hash: "m=65536,t=2,p=1"
    // becomes, say, "m=8,t=1,p=1". In the first row the text put in equals the old one, so the
    // hash stays as it was and has to verify.
    const qsizetype m = hash.indexOf(QStringLiteral("m="));
    const qsizetype end = hash.indexOf(u'$', m);
    hash.replace(m, end - m, parameters);
    if (accepted) {
        // The program's own parameters verify; changed ones no longer fit the hash, which is a
        // plain mismatch, not a damaged store.
        QCOMPARE(verifyPasswordHash(hash, QStringLiteral("prova")), hash == own);
    } else {
        QVERIFY_THROWS_EXCEPTION(AccessError, verifyPasswordHash(hash, QStringLiteral("prova")));
    }
}

void TestSecrets::secretBytesAreTheUtf8AndAreWiped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("GIRASOLEBIANCO");
    QTest::newRow("accents") << QStringLiteral("PERCHé città");
    QTest::newRow("emoji") << QStringLiteral("\U0001F33B SOLE \U0001F642");
    // Half a pair has no UTF-8 form. Whatever toUtf8() puts in its place, SecretUtf8 must do the
    // same, or the password would hash to something else.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("A");
    // Each of these characters takes three bytes in UTF-8, so the buffer has to hold 120000 bytes
    // for 40000 characters.
    QTest::newRow("long") << QString(40000, QChar(0x4E2D));
}

void TestSecrets::secretBytesAreTheUtf8AndAreWiped()
{
    QFETCH(QString, text);
    SecretUtf8 secret(text);
    const QByteArray expected = text.toUtf8();
    // Built with an explicit length, because the bytes are compared by count and not up to a
    // terminating NUL.
    QCOMPARE(QByteArray(secret.data(), qsizetype(secret.size())), expected);

    // The buffer stays the object's until it goes, so it can be looked at after the wipe.
    const char* bytes = secret.data();
    // Saved before the wipe, which sets the object's size to 0; the check below still has to cover
    // the full old length.
    const qsizetype size = qsizetype(secret.size());
    secret.wipe();
    QCOMPARE(secret.size(), 0ULL);
    // The same address shows that the buffer was cleared in place; otherwise the zeros would be
    // looked for in memory the object no longer owns.
    QCOMPARE(secret.data(), bytes);
    QVERIFY(std::all_of(bytes, bytes + size, [](char c) { return c == 0; }));

    // The library verifies against exactly these bytes.
    const QString hash = hashPassword(text);
    // A result of 0 means that the password fits. hashPassword took the text and the library takes
    // the bytes, so a fit shows that both used the same encoding.
    QCOMPARE(crypto_pwhash_str_verify(hash.toLatin1().constData(), expected.constData(),
                                      static_cast<unsigned long long>(expected.size())),
             0);
}

void TestSecrets::wipedTextIsZeroedUnlessShared()
{
    // Joining two strings gives a buffer that this text alone owns. A bare QStringLiteral would
    // point to constant data, which is not the text's own to overwrite.
    QString own = QStringLiteral("PAROLA") + QString(QChar(0x00E8));
    const QChar* chars = own.constData();
    const qsizetype size = own.size();
    wipeText(own);
    QVERIFY(own.isEmpty());
    // An unchanged address means that the buffer was neither freed nor replaced, so it can still
    // be read through chars in the next check.
    QCOMPARE(own.constData(), chars);
    QVERIFY(std::all_of(chars, chars + size, [](QChar c) { return c.unicode() == 0; }));

    // A text shared with another copy is only emptied: the other copy still reads it.
    const QString original = QStringLiteral("SEGRETA") + QString(QChar(0x00E0));
    // Copying a QString shares the buffer until one side changes. Zeroing it through one copy
    // would destroy the other, so here wipeText may do no more than let go of it.
    QString shared = original;
    wipeText(shared);
    QVERIFY(shared.isEmpty());
    QCOMPARE(original, QStringLiteral("SEGRETA\u00E0"));
}

void TestSecrets::passwordsAndHashNeverReachLogOrMessages_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    // An empty message column means that no message may appear; for the login it also means that
    // the password must be accepted.
    QTest::newRow("login accepted") << "hash"
                                    << "login" << QString();
    QTest::newRow("login refused") << "hash"
                                   << "wrong login" << kMsgPasswordErrata;
    QTest::newRow("login, damaged hash") << "damaged"
                                         << "login" << kMsgErroreLettura;
    QTest::newRow("login, ciphered value with a bad pair") << "bad pair"
                                                           << "login" << kMsgErroreLettura;
    QTest::newRow("change done") << "hash"
                                 << "change" << kMsgModificaCompletata;
    QTest::newRow("change, old one wrong") << "hash"
                                           << "wrong change" << kMsgVecchiaPasswordErrata;
    QTest::newRow("change, damaged hash") << "damaged"
                                          << "change" << kMsgErroreModifica;
    QTest::newRow("change, store unwritable") << "folder"
                                              << "change" << kMsgErroreModifica;
}

void TestSecrets::passwordsAndHashNeverReachLogOrMessages()
{
    QFETCH(QString, store);
    QFETCH(QString, action);
    QFETCH(QString, message);
    TempProgramFolder folder;
    const QString path = folder.file(kStoreFileName);
    QString storedValue;
    if (store == QLatin1String("hash")) {
        QVERIFY(writeBytes(path, m_initialStore));
        storedValue = readPasswordStore();
    } else if (store == QLatin1String("damaged")) {
        storedValue = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$sale!rotto$hash!rotto");
        QVERIFY(writeStoreValue(path, storedValue));
    } else if (store == QLatin1String("bad pair")) {
        storedValue = EncryptToHex(QStringLiteral("SEGRETO")) + QStringLiteral("?!");
        QVERIFY(writeStoreValue(path, storedValue));
    } else {
        QVERIFY(writeUnusableStore(path, QStringLiteral("folder")));
    }
    const QString typedOld = action.startsWith(QLatin1String("wrong"))
                                 ? QStringLiteral("Parola\u00F2Sbagliata")
                                 : QStringLiteral("girasolebianco");
    const QString typedNew = QStringLiteral("Nuova\u00E0Segreta\U0001F511");

    MessageRecorder recorder;
    QStringList log;
    QStringList shownTexts;
    {
        LogCapture capture;
        if (action.endsWith(QLatin1String("login"))) {
            TfrmPassword login;
            QSignalSpy accepted(&login, &TfrmPassword::passwordAccepted);
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            auto* field = login.findChild<SecretField*>(QStringLiteral("txtPassword"));
            field->setFocus();
            field->insert(typedOld);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(
                !field->displayText().contains(QStringLiteral("girasole"), Qt::CaseInsensitive));
            login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            QCOMPARE(accepted.count(), message.isEmpty() ? 1 : 0);
            if (message.isEmpty())
                QCOMPARE(field->secret(), QString());
        } else {
            TfrmCambiaPassword change;
            QSignalSpy closed(&change, &TfrmCambiaPassword::closed);
            change.show();
            QVERIFY(QTest::qWaitForWindowExposed(&change));
            const char* names[] = {"txtPasswordOld", "txtPasswordNew", "txtConferma"};
            const QString texts[] = {typedOld, typedNew, typedNew};
            QList<SecretField*> fields;
            for (int i = 0; i < 3; ++i) {
                auto* field = change.findChild<SecretField*>(QString::fromLatin1(names[i]));
                field->setFocus();
                field->insert(texts[i]);
                QCOMPARE(field->echoMode(), QLineEdit::Password);
                QVERIFY(field->displayText() != texts[i]);
                fields.append(field);
            }
            change.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            if (message == kMsgModificaCompletata) {
                QCOMPARE(closed.count(), 1);
                // The closed window keeps none of the three passwords.
                for (const SecretField* field : fields)
                    QCOMPARE(field->secret(), QString());
            }
        }
        log = LogCapture::lines();
    }
    shownTexts = recorder.texts();
    QCOMPARE(shownTexts, message.isEmpty() ? QStringList() : QStringList{message});

    // Neither a password (as typed or as compared) nor the stored value, nor any piece of the
    // stored value's salt or hash, appears in a message or in the log.
    QStringList secrets = {typedOld, preparePassword(typedOld), typedNew,
                           preparePassword(typedNew)};
    const QString afterChange = QFileInfo(path).isFile() ? readPasswordStore() : QString();
    for (const QString& value : {storedValue, afterChange}) {
        if (value.isEmpty())
            continue;
        secrets << value;
        const QStringList parts = value.split(u'$', Qt::SkipEmptyParts);
        secrets << parts.mid(std::max<qsizetype>(0, parts.size() - 2));
        if (!isPasswordHash(value))
            secrets << value.right(2) << QStringLiteral("SEGRETO");
    }
    for (const QString& text : shownTexts + log) {
        for (const QString& secret : secrets)
            QVERIFY2(!text.contains(secret, Qt::CaseInsensitive),
                     qPrintable(QStringLiteral("a secret reaches: ") + text.left(40)));
    }
}

void TestSecrets::changeWindowAcceptsEveryPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("paste");
    QTest::newRow("one letter") << QStringLiteral("x") << false;
    QTest::newRow("accents") << QStringLiteral("perché città àèìòù ÀÈ") << false;
    QTest::newRow("emoji") << QStringLiteral("\U0001F33B girasole \U0001F642") << false;
    QTest::newRow("blanks inside") << QStringLiteral("due  parole e   tre") << false;
    QTest::newRow("quotes and ini specials") << QStringLiteral("l'\"ora\"` a=b;c[d]#e") << false;
    QTest::newRow("ini line forms") << QStringLiteral(";[Accesso] Valore=1") << false;
    QTest::newRow("backslash and percent") << QStringLiteral("C:\\dir %s %n %%") << false;
    QTest::newRow("beyond Latin-1") << QStringLiteral("Ωμέγα Жук 中文 €") << false;
    // Preparing does not trim this character, so the password is not empty and the window has to
    // take it.
    QTest::newRow("non-breaking space alone") << QStringLiteral("\u00A0") << false;
    // The empty text is a marker here and not a password: the length is known once the window
    // exists, and the test then builds the text from its field.
    QTest::newRow("the field's longest") << QString() << true;
}

void TestSecrets::changeWindowAcceptsEveryPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, paste);
    TempProgramFolder folder;
    QVERIFY(writeBytes(folder.file(kStoreFileName), m_initialStore));
    MessageRecorder recorder;

    TfrmCambiaPassword change;
    change.show();
    QVERIFY(QTest::qWaitForWindowActive(&change));
    auto* oldField = change.findChild<SecretField*>(QStringLiteral("txtPasswordOld"));
    auto* newField = change.findChild<SecretField*>(QStringLiteral("txtPasswordNew"));
    auto* confirm = change.findChild<SecretField*>(QStringLiteral("txtConferma"));
    if (password.isEmpty())
        password = longestFor(newField);
    enter(oldField, kGirasole, false);
    enter(newField, password, paste);
    enter(confirm, password, paste);
    QCOMPARE(newField->secret(), password);
    QCOMPARE(confirm->secret(), password);
    auto* ok = change.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(recorder.texts(), QStringList{kMsgModificaCompletata});
    QVERIFY(!change.isVisible());

    // The store holds one hash of the password, as a value the INI text carries unharmed.
    const QByteArray file = readBytes(folder.file(kStoreFileName));
    const QString stored = readPasswordStore();
    QVERIFY(isPasswordHash(stored));
    QCOMPARE(file, "[Accesso]\nValore=" + stored.toLatin1() + '\n');
    QVERIFY(passwordMatches(stored, password));

    // The next login takes it, typed the same way.
    TfrmPassword login;
    QSignalSpy accepted(&login, &TfrmPassword::passwordAccepted);
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto* field = login.findChild<SecretField*>(QStringLiteral("txtPassword"));
    enter(field, password, paste);
    login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(recorder.texts(), QStringList{kMsgModificaCompletata});
    QCOMPARE(accepted.count(), 1);
}

void TestSecrets::iniStoreRoundTripsSpecialValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("hash") << QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$c2FsZSBlIHBlcGU$YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXo");
    QTest::newRow("equals signs") << QStringLiteral("a=b==c=");
    // After the = sign, a semicolon or a # is part of the value; both start a comment just at the
    // beginning of a line.
    QTest::newRow("semicolon first") << QStringLiteral(";non un commento");
    QTest::newRow("hash sign first") << QStringLiteral("#neanche questo");
    // As a value this must not be read as a section header, even though it spells the store's own
    // section.
    QTest::newRow("brackets") << QStringLiteral("[Accesso]");
    // The quotes must come back with the value; a reader that strips an outer pair would change
    // it.
    QTest::newRow("quotes") << QStringLiteral("\"tra virgolette\" e 'apici'");
    QTest::newRow("blanks inside") << QStringLiteral("a  b\tc");
    QTest::newRow("accents and emoji") << QStringLiteral("città \U0001F33B");
}

void TestSecrets::iniStoreRoundTripsSpecialValues()
{
    QFETCH(QString, value);
    TempProgramFolder folder;
    const QString path = folder.file(kStoreFileName);
    // The file has another section with a key of the same name and none for the store, so the
    // write has to append a section and use the CRLF already there.
    QVERIFY(writeBytes(path, "; installazione\r\n[Altro]\r\nValore=altro\r\n"));
    writePasswordStore(value);
    QCOMPARE(readPasswordStore(), value);
    QCOMPARE(readIniString(path, QStringLiteral("Altro"), kStoreKey), QStringLiteral("altro"));
    // Written twice, the value replaces itself: the file does not grow.
    const QByteArray once = readBytes(path);
    // If the writer failed to find its own earlier line, for example because of a special
    // character in the value, it would add a second one and the bytes would differ.
    writePasswordStore(value);
    QCOMPARE(readBytes(path), once);
    QCOMPARE(once, "; installazione\r\n[Altro]\r\nValore=altro\r\n[Accesso]\r\nValore=" +
                       value.toUtf8() + "\r\n");
}

// This suite opens real windows and so needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestSecrets)
#include "test_secrets.moc"
