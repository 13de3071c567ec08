/*
 * Checks how a typed password is prepared, turned into a stored value and compared with one.
 * preparePassword trims and upper-cases the text, storedValueFor hashes that form with a new salt,
 * and passwordMatches accepts as the stored value either such a hash or the older ciphered hex. A
 * stored value that cannot be read raises AccessError, which keeps it apart from a password that
 * is just wrong. The last tests take the values through the store file, in a temporary program
 * folder or in a folder given to createInitialStore.
 */
#include "access/access_error.h"
#include "access/cipher.h"
#include "access/ini_file.h"
#include "access/password_hash.h"
#include "access/password_store.h"
#include "password_cases.h"
#include "password_hashes.h"
#include "program_folder_fixture.h"
#include "store_files.h"

#include <QDir>
#include <QtTest>

class TestPasswordStore : public QObject
{
    Q_OBJECT
private slots:
    void preparedForm_data();
    void preparedForm();
    void matches_data();
    void matches();
    void undecipherableStoreFails_data();
    void undecipherableStoreFails();
    void initialPassword_data();
    void initialPassword();
    void storedValueIsAFreshSaltedHash();
    void storeRoundTripInTheProgramFolder();
    void initialStoreIsCreatedOnce();
    void initialStoreRefusesAFolderInItsPlace();
};

void TestPasswordStore::preparedForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prepared");
    QTest::newRow("lower case") << QStringLiteral("girasole") << QStringLiteral("GIRASOLE");
    // Blanks and control characters go from both ends, the blank between the words stays.
    QTest::newRow("blanks and controls around")
        << QStringLiteral(" \t\x01girasole bianco\r\n ") << QStringLiteral("GIRASOLE BIANCO");
    // The letters a to z are upper-cased and accented ones stay: "perché" gives "PERCHé".
    // Upper-casing by the full Unicode rules would give "PERCHÉ", and stored values made from the
    // old form would no longer match.
    QTest::newRow("accented letters kept")
        << QStringLiteral("perché à") << QStringLiteral("PERCHé à");
    // QString::trimmed() would remove this character, so it cannot stand in for the trimming done
    // here.
    QTest::newRow("non-breaking space is not trimmed")
        << QStringLiteral("\u00A0abc") << QStringLiteral("\u00A0ABC");
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
}

void TestPasswordStore::preparedForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, prepared);
    QCOMPARE(preparePassword(typed), prepared);
}

// The same cases for a hashed store and for one in the older ciphered form.
void TestPasswordStore::matches_data()
{
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    for (const PasswordCase& c : passwordCases()) {
        // The condition covers the hash row alone. An empty stored password stands for a missing
        // value, which is not a hash, so that case runs just in the ciphered form.
        if (!c.stored.isEmpty())
            QTest::addRow("hash, %s", c.name) << true << c.stored << c.typed << c.matches;
        QTest::addRow("cipher, %s", c.name) << false << c.stored << c.typed << c.matches;
    }
}

void TestPasswordStore::matches()
{
    QFETCH(bool, hashed);
    QFETCH(QString, storedPassword);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // An empty stored password is the empty value of a missing file or key.
    const QString stored = hashed ? hashOf(storedPassword) : EncryptToHex(storedPassword);
    QCOMPARE(passwordMatches(stored, typed), matches);
}

// A typed password is the first one exactly when it would open a store holding the first one.
void TestPasswordStore::initialPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("initial");
    for (const PasswordCase& c : passwordCases()) {
        // Keeps the cases whose store holds the first password; for these the expected match is
        // also the expected answer of isInitialPassword.
        if (c.stored == kInitialPassword)
            QTest::addRow("%s", c.name) << c.typed << c.matches;
    }
}

void TestPasswordStore::initialPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, initial);
    QCOMPARE(isInitialPassword(typed), initial);
}

void TestPasswordStore::undecipherableStoreFails_data()
{
    QTest::addColumn<QString>("stored");
    // The third pair, ZZ, is bad while those around it are good; the call must throw and not
    // compare the part it could decipher.
    QTest::newRow("pair that is not hexadecimal") << QStringLiteral("0A01ZZ35");
    QTest::newRow("blank inside") << QStringLiteral("0A 175");
    // The beginning is that of a real hash, so the value must be reported as damaged and not tried
    // as ciphered hex or counted as a mismatch.
    QTest::newRow("damaged hash") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$garbage");
    // Three characters are cut from the end and one is added that base64 does not use, so the hash
    // part is both too short and unreadable.
    QTest::newRow("truncated hash")
        << hashOf(QStringLiteral("GIRASOLEBIANCO")).chopped(3).append(u'!');
}

void TestPasswordStore::undecipherableStoreFails()
{
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(AccessError,
                             passwordMatches(stored, QStringLiteral("girasolebianco")));
}

void TestPasswordStore::storedValueIsAFreshSaltedHash()
{
    // The same text is stored twice, so any difference between the two values comes from the salt.
    const QString first = storedValueFor(QStringLiteral("  Nuova Parola "));
    const QString second = storedValueFor(QStringLiteral("  Nuova Parola "));
    QVERIFY(first.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(isPasswordHash(first));
    QVERIFY(first != second); // salted
    QVERIFY(!first.contains(QStringLiteral("NUOVA")));
    // verifyPasswordHash takes the text as it is: the prepared form fits and the typed form does
    // not. passwordMatches prepares the typed text first, which is why lower case is accepted
    // below.
    QVERIFY(verifyPasswordHash(first, QStringLiteral("NUOVA PAROLA")));
    QVERIFY(!verifyPasswordHash(first, QStringLiteral("Nuova Parola")));
    QVERIFY(passwordMatches(second, QStringLiteral("nuova parola")));
    // The blank between the words is part of the password; preparing trims the ends and nothing
    // else.
    QVERIFY(!passwordMatches(second, QStringLiteral("nuovaparola")));
}

void TestPasswordStore::storeRoundTripInTheProgramFolder()
{
    TempProgramFolder folder;
    // Confirms that the store path lies in the temporary folder before anything is written; a
    // write to a real program folder would replace the user's password.
    QCOMPARE(passwordStorePath(), folder.file(QStringLiteral("unins000.dll")));
    QCOMPARE(readPasswordStore(), QString());
    // Reading must not create the store, not even an empty one.
    QVERIFY(!QFileInfo::exists(passwordStorePath()));

    const QString value = storedValueFor(QStringLiteral("sole"));
    writePasswordStore(value);
    QCOMPARE(readPasswordStore(), value);
    // Reads the value again through the general INI function, with file, section and key written
    // out. A renamed key would still pass the round trip above, but existing stores would no
    // longer be found.
    QCOMPARE(readIniString(folder.file(QStringLiteral("unins000.dll")), QStringLiteral("Accesso"),
                           QStringLiteral("Valore")),
             value);
    QVERIFY(passwordMatches(readPasswordStore(), QStringLiteral("SOLE")));
}

void TestPasswordStore::initialStoreIsCreatedOnce()
{
    QTemporaryDir dir;
    // Neither level of this folder exists yet, so createInitialStore has to make both before it
    // can write.
    const QString folder = dir.filePath(QStringLiteral("build/Ostrivel"));
    const QString path = folder + QStringLiteral("/unins000.dll");
    QVERIFY(createInitialStore(folder));
    const QString stored = readIniString(path, QStringLiteral("Accesso"), QStringLiteral("Valore"));
    QVERIFY(isPasswordHash(stored));
    QVERIFY(passwordMatches(stored, QStringLiteral("girasolebianco")));

    // The user's own password is never replaced by a later build.
    writeIniString(path, QStringLiteral("Accesso"), QStringLiteral("Valore"),
                   storedValueFor(QStringLiteral("mia")));
    // The result false says that a store was already there. The bytes are compared as well, since
    // rewriting even the same password would give a new salt and so another value.
    const QByteArray users = readBytes(path);
    QVERIFY(!createInitialStore(folder));
    QCOMPARE(readBytes(path), users);
}

void TestPasswordStore::initialStoreRefusesAFolderInItsPlace()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("unins000.dll"))));
    // Something does exist at the path, but returning false would report a store that nobody can
    // read.
    QVERIFY_THROWS_EXCEPTION(AccessError, createInitialStore(dir.path()));
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "test_password_store.moc"
