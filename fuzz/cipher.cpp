// DecryptFromHex on arbitrary text: it either refuses a pair that is not hexadecimal or gives one
// character per pair, and enciphering that text gives back the pairs read (in upper case);
// enciphering any text and deciphering it gives back the low 8 bits of its characters.

#include "fuzz_support.h"

#include "access/access_error.h"
#include "access/cipher.h"
#include "common/text.h"

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(std::string(reinterpret_cast<const char*>(data), size));

    // The text as a ciphered value. Only whole pairs count, and the count wraps at 256.
    const qsizetype pairs = (text.size() / 2) % 256;
    const QString read = text.left(2 * pairs);
    bool allHex = true;
    for (QChar c : read)
        allHex = allHex && isHexDigit(c);
    try {
        const QString plain = DecryptFromHex(text);
        FUZZ_CHECK(allHex);
        FUZZ_CHECK(plain.size() == pairs);
        for (QChar c : plain)
            FUZZ_CHECK(c.unicode() <= 0xFF);
        FUZZ_CHECK(EncryptToHex(plain) == upperAZ(read), read);
    } catch (const AccessError&) {
        FUZZ_CHECK(!allHex);
    }

    // The text as a plain value.
    const QString hex = EncryptToHex(text);
    const qsizetype n = text.size() % 256;
    FUZZ_CHECK(hex.size() == 2 * n);
    for (QChar c : hex)
        FUZZ_CHECK(isHexDigit(c) && !(c >= u'a' && c <= u'f'));
    QString low = text.left(n);
    for (QChar& c : low)
        c = QChar(char16_t(c.unicode() & 0xFF));
    FUZZ_CHECK(DecryptFromHex(hex) == low);
    return 0;
}
