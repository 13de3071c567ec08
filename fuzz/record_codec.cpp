// The record reader and the field codec on arbitrary bytes: every field of any record reads
// without going past its bytes, Windows-1252 loses no byte in either direction, and a field
// read and stored again holds the trimmed text it was read as.

#include "fuzz_support.h"

#include "archive/codec.h"
#include "archive/record.h"
#include "common/text.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);

    // The whole input as one field of its own width: LoadText never reads past it.
    const QByteArrayView whole(bytes, qsizetype(size));
    const QString loaded = LoadText(whole);
    if (size > 0) {
        const qsizetype length = std::min<qsizetype>(data[0], qsizetype(size) - 1);
        FUZZ_CHECK(loaded.size() == length);
        FUZZ_CHECK(toWindows1252(loaded) == QByteArray(bytes + 1, length));
    } else {
        FUZZ_CHECK(loaded.isEmpty());
    }

    // Every byte decodes to one character and encodes back to itself.
    const QString decoded = fromWindows1252(whole);
    FUZZ_CHECK(decoded.size() == qsizetype(size));
    FUZZ_CHECK(toWindows1252(decoded) == whole.toByteArray());

    // The input as a record (cut or completed with zeros).
    const TSchedaProdotto card = cardOf(bytes, size);
    TSchedaProdotto copy = card;
    for (int i = 0; i < kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        const FieldLayout l = layoutOf(f);
        const QString text = card.field(f);
        FUZZ_CHECK(text.size() <= l.width);
        FUZZ_CHECK(text.size() ==
                   std::min<int>(static_cast<unsigned char>(card.bytes[l.offset]), l.width));

        // Stored again, the field holds its trimmed text, in place, and nothing else changes.
        copy.setField(f, text);
        const QString again = copy.field(f);
        FUZZ_CHECK(again == trimText(text), again + QStringLiteral(" | ") + text);
        FUZZ_CHECK(static_cast<unsigned char>(copy.bytes[l.offset]) == again.size());
    }
    // Every field was stored in place: the bytes of a field beyond its new length are the old
    // ones, so a second pass over the fields changes nothing.
    TSchedaProdotto second = copy;
    for (int i = 0; i < kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        second.setField(f, copy.field(f));
    }
    FUZZ_CHECK(second.bytes == copy.bytes);

    // StoreText on the input read as text, at every width a field has: the length byte tells
    // the bytes kept, at most the width and 255 characters, and LoadText gives them back.
    FuzzedDataProvider fdp(data, size);
    const QString typed = fuzzText(fdp.ConsumeRemainingBytesAsString());
    for (const FieldLayout& l : kFieldLayout) {
        const QByteArray stored = StoreText(typed, l.width);
        FUZZ_CHECK(!stored.isEmpty());
        const int length = static_cast<unsigned char>(stored.at(0));
        FUZZ_CHECK(length == stored.size() - 1 && length <= l.width);
        QByteArray field = stored;
        field.resize(l.width + 1, '\0');
        const QString back = LoadText(field);
        FUZZ_CHECK(toWindows1252(back) == stored.mid(1));
        // What is kept is the start of the trimmed text, one byte per character: a character
        // of Latin-1 outside 80-9F as itself, any other as some one character.
        const QList<uint> codes = trimText(typed).toUcs4();
        const qsizetype kept = std::min<qsizetype>({codes.size(), 255, l.width});
        FUZZ_CHECK(back.size() == kept);
        for (qsizetype i = 0; i < kept; ++i) {
            const uint c = codes.at(i);
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
                FUZZ_CHECK(back.at(i).unicode() == c);
            else if (c > 0xFFFF)
                FUZZ_CHECK(back.at(i) == u'?');
        }
    }
    return 0;
}
