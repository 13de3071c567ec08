#include "access/password_store.h"

#include "access/access_error.h"
#include "access/cipher.h"
#include "access/ini_file.h"
#include "access/password_hash.h"
#include "common/program_folder.h"
#include "common/text.h"

#include <QDir>
#include <QFileInfo>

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
    const QString prepared = preparePassword(typed);
    if (isPasswordHash(stored)) {
        const bool matches = verifyPasswordHash(stored, prepared);
        return matches && !prepared.isEmpty();
    }
    const QString deciphered = trimText(DecryptFromHex(stored));
    return !prepared.isEmpty() && deciphered == prepared;
}

QString storedValueFor(const QString& typed)
{
    return hashPassword(preparePassword(typed));
}

bool createInitialStore(const QString& folder)
{
    const QString path = QDir(folder).filePath(kStoreFileName);
    const QFileInfo info(path);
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
