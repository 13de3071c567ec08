// The password check on arbitrary stored values and typed passwords: a value in the hash form
// is verified or refused as malformed (an AccessError), never a crash; a blank password matches
// nothing; a hash made of any password accepts exactly that password.
//
// Input: the stored value and the typed password (random-length strings), then a flag that
// makes a fresh hash of the typed password. Verifying costs what the hash's own parameters say,
// so values asking for more than a little memory or time are left out (the fuzzer is told to
// drop them): the check's speed is not what is fuzzed here.

#include "fuzz_support.h"

#include "access/access_error.h"
#include "access/password_hash.h"
#include "access/password_store.h"

#include <sodium.h>

namespace {

// Whether every "<name>=<digits>" in the value stays within the limit (a long run of digits
// does not).
bool withinLimit(const QString& value, QStringView name, unsigned long long limit)
{
    const QString tag = name.toString() + QLatin1Char('=');
    for (qsizetype at = value.indexOf(tag); at >= 0; at = value.indexOf(tag, at + 1)) {
        unsigned long long number = 0;
        int digits = 0;
        for (qsizetype i = at + tag.size(); i < value.size() && value.at(i).isDigit(); ++i) {
            if (++digits > 12)
                return false;
            number = number * 10 + unsigned(value.at(i).digitValue());
        }
        if (number > limit)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (sodium_init() < 0)
        fuzzFail("libsodium cannot be initialised");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const QString stored = consumeText(fdp, 160);
    const QString typed = consumeText(fdp, 80);
    const bool freshHash = fdp.ConsumeBool();

    // At most 1 MiB of memory and 3 passes per verification.
    if (!withinLimit(stored, u"m", 1024) || !withinLimit(stored, u"t", 3) ||
        !withinLimit(stored, u"p", 1))
        return -1;

    const QString prepared = preparePassword(typed);
    try {
        if (isPasswordHash(stored)) {
            const bool verified = verifyPasswordHash(stored, prepared);
            FUZZ_CHECK(passwordMatches(stored, typed) == (verified && !prepared.isEmpty()));
        } else if (passwordMatches(stored, typed)) {
            FUZZ_CHECK(!prepared.isEmpty());
        }
    } catch (const AccessError&) {
    }

    if (freshHash) {
        // The cheapest parameters: the verification path is the program's own.
        const QByteArray bytes = prepared.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, bytes.constData(),
                              static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
            fuzzFail("crypto_pwhash_str failed");
        const QString value = QString::fromLatin1(hash);
        FUZZ_CHECK(isPasswordHash(value));
        FUZZ_CHECK(verifyPasswordHash(value, prepared),
                   value + QStringLiteral(" | ") + QString::fromLatin1(bytes.toHex()));
        FUZZ_CHECK(!verifyPasswordHash(value, prepared + QLatin1Char('x')));
        FUZZ_CHECK(passwordMatches(value, typed) == !prepared.isEmpty());
    }
    return 0;
}
