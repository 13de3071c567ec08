#include "access/password_hash.h"

#include "access/access_error.h"
#include "access/secret_text.h"

#include <sodium.h>

namespace {

const QString kPrefix = QStringLiteral("$argon2id$");

void initSodium()
{
    // Safe to call more than once; 1 means it was already done.
    if (sodium_init() < 0)
        throw AccessError("the cryptographic library cannot be initialised");
}

// Whether the hash asks for no more work than the program's own hashes: a damaged or planted
// store naming a huge memory or pass count would otherwise freeze the login or exhaust memory.
bool withinOwnCost(const QString& hash)
{
    const qsizetype m = hash.indexOf(QStringLiteral("$m="));
    const qsizetype t = hash.indexOf(QStringLiteral(",t="), m);
    const qsizetype p = hash.indexOf(QStringLiteral(",p="), t);
    const qsizetype end = hash.indexOf(u'$', p + 1);
    if (m < 0 || t < 0 || p < 0 || end < 0)
        return false;
    bool okM = false;
    bool okT = false;
    bool okP = false;
    const qulonglong kib = QStringView(hash).sliced(m + 3, t - m - 3).toULongLong(&okM);
    const qulonglong passes = QStringView(hash).sliced(t + 3, p - t - 3).toULongLong(&okT);
    const qulonglong lanes = QStringView(hash).sliced(p + 3, end - p - 3).toULongLong(&okP);
    return okM && okT && okP && kib <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE && lanes == 1;
}

} // namespace

bool isPasswordHash(const QString& value)
{
    return value.startsWith(kPrefix);
}

QString hashPassword(const QString& password)
{
    initSodium();
    // The password's bytes are zeroed when `bytes` goes, whatever the outcome.
    const SecretUtf8 bytes(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AccessError("the password cannot be hashed (out of memory)");
    return QString::fromLatin1(hash);
}

bool isWellFormedPasswordHash(const QString& hash)
{
    initSodium();
    const QByteArray encoded = hash.toLatin1();
    return isPasswordHash(hash) && hash.size() < crypto_pwhash_STRBYTES &&
           crypto_pwhash_str_needs_rehash(encoded.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0 &&
           withinOwnCost(hash);
}

bool verifyPasswordHash(const QString& hash, const QString& password)
{
    // Verification gives the same answer for a wrong password and a damaged hash; the
    // parameter check tells the second apart, which is a store that cannot be verified.
    if (!isWellFormedPasswordHash(hash))
        throw AccessError("the stored password hash is malformed");
    const QByteArray encoded = hash.toLatin1();
    const SecretUtf8 bytes(password);
    return crypto_pwhash_str_verify(encoded.constData(), bytes.data(), bytes.size()) == 0;
}
