#include "access/cipher.h"

#include "access/access_error.h"

#include <string>

namespace {

std::uint16_t nextKey(std::uint16_t key, std::uint8_t enciphered)
{
    // Unsigned 32-bit arithmetic (no signed overflow), cut to 16 bits.
    const std::uint32_t sum = std::uint32_t(enciphered) + key;
    return std::uint16_t(sum * cipher::kMultiplier + cipher::kAddend);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString EncryptToHex(const QString& text)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const int n = int(text.size() % 256);
    QString result;
    result.reserve(2 * n);
    std::uint16_t key = cipher::kStartKey;
    for (int i = 0; i < n; ++i) {
        const auto plain = std::uint8_t(text.at(i).unicode() & 0xFF);
        const auto c = std::uint8_t(plain ^ (key >> 8));
        result.append(QChar(digits[c >> 4]));
        result.append(QChar(digits[c & 0x0F]));
        key = nextKey(key, c);
    }
    return result;
}

QString DecryptFromHex(const QString& hex)
{
    const int m = int((hex.size() / 2) % 256);
    // Every pair is read before anything is deciphered, so a bad pair gives no partial text.
    QByteArray bytes(m, '\0');
    for (int i = 0; i < m; ++i) {
        const int high = hexDigit(hex.at(2 * i));
        const int low = hexDigit(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            // The stored value is a secret: the error names only the pair's place.
            throw AccessError("digit pair " + std::to_string(i + 1) +
                              " of the stored value is not a hexadecimal number");
        bytes[i] = char(high * 16 + low);
    }
    QString result;
    result.reserve(m);
    std::uint16_t key = cipher::kStartKey;
    for (int i = 0; i < m; ++i) {
        const auto c = std::uint8_t(bytes.at(i));
        result.append(QChar(char16_t(c ^ (key >> 8))));
        key = nextKey(key, c);
    }
    return result;
}
