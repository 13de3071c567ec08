#include "access/password_store.h"

#include "access/access_error.h"
#include "access/cipher.h"
#include "access/ini_file.h"
#include "access/password_hash.h"
#include "access/secret_text.h"
#include "common/program_folder.h"
#include "common/text.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A clear password text made here, zeroed when it goes, on every path.
struct WipedText
{
    QString text;
    // wipeText zeroes the characters only while no other QString shares them, so a copy of text
    // that is still alive here would keep the password in memory.
    ~WipedText() { wipeText(text); }
};

} // namespace

QString passwordStorePath()
{
    return programFile(kStoreFileName);
}

QString readPasswordStore()
{
    return readIniString(passwordStorePath(), kStoreSection, kStoreKey);
}

void writePasswordStore(const QString& value)
{
    writeIniString(passwordStorePath(), kStoreSection, kStoreKey, value);
}

QString preparePassword(const QString& typed)
{
    return trimText(upperAZ(typed));
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    const WipedText prepared{preparePassword(typed)};
    if (isPasswordHash(stored)) {
        const bool matches = verifyPasswordHash(stored, prepared.text);
        // The blank check comes after verification, so a malformed hash throws even when nothing
        // was typed.
        return matches && !prepared.text.isEmpty();
    }
    const WipedText deciphered{trimText(DecryptFromHex(stored))};
    return !prepared.text.isEmpty() && deciphered.text == prepared.text;
}

bool isInitialPassword(const QString& typed)
{
    const WipedText prepared{preparePassword(typed)};
    return prepared.text == kInitialPassword;
}

QString storedValueFor(const QString& typed)
{
    const WipedText prepared{preparePassword(typed)};
    return hashPassword(prepared.text);
}

bool createInitialStore(const QString& folder)
{
    const QString path = QDir(folder).filePath(kStoreFileName);
    const QFileInfo info(path);
    // A link whose target is gone fails exists() but passes isSymLink(); it then fails isFile()
    // and throws, so nothing is written through it.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            throw AccessError(path.toStdString() + " is there but is not a file");
        return false;
    }
    if (!QDir().mkpath(folder))
        throw AccessError("cannot create the folder " + folder.toStdString());
    writeIniString(path, kStoreSection, kStoreKey, storedValueFor(kInitialPassword));
    return true;
}

StoreDefect storeDefectOf(const QByteArray& text)
{
    if (text.size() > kIniFileLimit)
        return StoreDefect::TooLarge;
    const QString value = ini::findValue(text, kStoreSection, kStoreKey).value_or(QString());
    if (value.isEmpty())
        return StoreDefect::NoValue;
    if (isPasswordHash(value))
        return isWellFormedPasswordHash(value) ? StoreDefect::None : StoreDefect::Malformed;
    try {
        const WipedText deciphered{trimText(DecryptFromHex(value))};
        return deciphered.text.isEmpty() ? StoreDefect::Malformed : StoreDefect::None;
    } catch (const AccessError&) {
        return StoreDefect::Malformed;
    }
}
