#pragma once

// Shared pieces of the fuzz targets: failing loudly, texts and cards made from fuzz bytes.

#include "archive/record.h"

#include <QByteArray>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A broken property: says which and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void fuzzFail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFail(#condition __VA_OPT__(, ) __VA_ARGS__);                                       \
    } while (false)

// A text of arbitrary characters: its first byte chooses how the rest is read, so every kind of
// character is reachable: Latin-1 (every byte one character: blanks, controls, accented
// letters), UTF-8 (what a user types), or raw UTF-16 code units (lone surrogates included).
inline QString fuzzText(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const char* data = bytes.data() + 1;
    const auto size = qsizetype(bytes.size() - 1);
    switch (static_cast<unsigned char>(bytes[0]) % 3) {
    case 0:
        return QString::fromLatin1(data, size);
    case 1:
        return QString::fromUtf8(data, size);
    default: {
        QString text(size / 2, Qt::Uninitialized);
        std::memcpy(text.data(), data, std::size_t(size / 2) * 2);
        return text;
    }
    }
}

inline QString consumeText(FuzzedDataProvider& fdp, std::size_t maxBytes)
{
    return fuzzText(fdp.ConsumeRandomLengthString(maxBytes));
}

// A card whose bytes are the given ones, cut or completed with zero bytes to a record.
inline TSchedaProdotto cardOf(const char* data, std::size_t size)
{
    TSchedaProdotto card;
    std::memcpy(card.bytes.data(), data, std::min<std::size_t>(size, TSchedaProdotto::Size));
    return card;
}
