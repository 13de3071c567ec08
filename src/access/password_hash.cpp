#include "access/password_hash.h"

#include "access/access_error.h"

#include <sodium.h>

namespace {

const QString kPrefix = QStringLiteral("$argon2id$");

void initSodium()
{
    // Safe to call more than once; 1 means it was already done.
    if (sodium_init() < 0)
        throw AccessError("the cryptographic library cannot be initialised");
}

} // namespace

bool isPasswordHash(const QString& value)
{
    return value.startsWith(kPrefix);
}

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AccessError("the password cannot be hashed (out of memory)");
    return QString::fromLatin1(hash);
}

bool verifyPasswordHash(const QString& hash, const QString& password)
{
    initSodium();
    const QByteArray encoded = hash.toLatin1();
    // Verification gives the same answer for a wrong password and a damaged hash; the
    // parameter check tells the second apart, which is a store that cannot be verified.
    if (!isPasswordHash(hash) || hash.size() >= crypto_pwhash_STRBYTES ||
        crypto_pwhash_str_needs_rehash(encoded.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
        throw AccessError("the stored password hash is malformed");
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
