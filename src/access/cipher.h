#pragma once

#include <QString>

#include <cstdint>

// The program's 16-bit stream cipher for short texts, written as hexadecimal digits.
// Only the low 8 bits of each character are enciphered, and a text is handled whole only up to
// 255 characters (the position counter is 8 bits wide: a longer text is cut to its length
// modulo 256).

namespace cipher {
// Loaded into the key register at the start of every operation.
inline constexpr std::uint16_t kStartKey = 0x4D2B;
// Key update: K = (c + K) * kMultiplier + kAddend, modulo 65536.
inline constexpr std::uint16_t kMultiplier = 0xA3C5;
inline constexpr std::uint16_t kAddend = 0x1F69;
} // namespace cipher

// Enciphers the text; two upper-case hexadecimal digits per character. Never fails.
QString EncryptToHex(const QString& text);

// Deciphers a hexadecimal text (either letter case; a lone last digit is ignored). Throws
// AccessError when a digit pair is not a hexadecimal number.
QString DecryptFromHex(const QString& hex);
