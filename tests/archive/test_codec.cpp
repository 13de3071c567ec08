/*
 * Checks the fixed-width text fields of a product record, from the conversion of a single text up
 * to the raw bytes of a whole card. The data slots give rows of input and expected bytes to
 * StoreText and LoadText, and a separate test sends all 256 byte values through the code page and
 * back. The last two tests set fields on a TSchedaProdotto and compare its bytes at fixed offsets.
 * Cards are built inside each test, so no state passes between them.
 */
#include "archive/codec.h"
#include "archive/record.h"

#include <QtTest>

namespace {
// A text that fits the narrowest field (2 bytes) and differs for every field.
QString twoLetters(int i)
{
    // Index 0 gives "Aa" and index 23 gives "Xx". Past index 25 the characters would no longer be
    // letters.
    return QString(QChar(u'A' + i)) + QChar(u'a' + i);
}
} // namespace

class TestCodec : public QObject
{
    Q_OBJECT
private slots:
    void storeText_data();
    void storeText();
    void loadText_data();
    void loadText();
    void everyByteSurvivesARoundTrip();
    void recordFieldsSitAtTheirOffsets_data();
    void recordFieldsSitAtTheirOffsets();
    void settingAShorterTextKeepsTheFieldTail();
};

void TestCodec::storeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("trimmed both ends")
        << QStringLiteral("  Latte intero  ") << 50 << QByteArray("\x0CLatte intero");
    // The expected literal is split after the length byte because a, b and c are hex digits, which
    // the \x escape would otherwise swallow.
    QTest::newRow("control characters trimmed") << QStringLiteral("\t\r\nabc\x01 ") << 10
                                                << QByteArray("\x03"
                                                              "abc");
    // The length byte holds the stored length, 50, and not the 60 characters passed in.
    QTest::newRow("60 into 50") << QString(60, QLatin1Char('x')) << 50
                                << QByteArray(1, char(50)) + QByteArray(50, 'x');
    // The accented letter takes one byte, 0xEC, so the answer fits a field of width 2. In UTF-8 it
    // would need three bytes.
    QTest::newRow("paid yes") << kPagatoSi << 2 << QByteArray("\x02S\xEC");
    QTest::newRow("paid no") << kPagatoNo << 2 << QByteArray("\x02No");
    QTest::newRow("empty") << QString() << 25 << QByteArray(1, '\0');
    QTest::newRow("blanks only") << QStringLiteral("   ") << 25 << QByteArray(1, '\0');
    QTest::newRow("euro and quotes")
        << QStringLiteral("\u20AC \u201Cx\u201D") << 10 << QByteArray("\x05\x80 \x93x\x94");
    // The last character is a surrogate pair, two QChars, yet it becomes a single question mark.
    // The result is 5 bytes, not 6.
    QTest::newRow("not in the code page") << QStringLiteral("a\u4E2Db\U0001F600c") << 10
                                          << QByteArray("\x05"
                                                        "a?b?c");
    // Trimming comes before the cut and is not repeated after it: "ab cd" cut to 3 keeps its
    // blank, and the length byte counts it.
    QTest::newRow("cut may end in a blank") << QStringLiteral("ab cd") << 3
                                            << QByteArray("\x03"
                                                          "ab ");
    // Only the first 255 characters are converted, then cut to the width.
    QTest::newRow("300 into 250") << QString(300, QLatin1Char('z')) << 250
                                  << QByteArray(1, char(250)) + QByteArray(250, 'z');
}

void TestCodec::storeText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QCOMPARE(StoreText(text, width), bytes);
}

void TestCodec::loadText_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    // Bytes past the stored length are remains of an earlier text and must not be shown.
    QTest::newRow("length within width") << QByteArray("\x03"
                                                       "abcdef")
                                         << QStringLiteral("abc");
    // The size is passed because a QByteArray built from a plain literal would end at the leading
    // zero byte.
    QTest::newRow("empty") << QByteArray("\x00zzzz", 5) << QString();
    // A length of 255 with only 4 bytes behind it is limited to those 4, so the read stays inside
    // the field.
    QTest::newRow("length over width reads the width") << QByteArray("\xFF"
                                                                     "abcd")
                                                       << QStringLiteral("abcd");
    QTest::newRow("accented") << QByteArray("\x02S\xEC") << QStringLiteral("S\u00EC");
    // Windows-1252 has no character for 0x81 and 0x9D. They load as the code points of the same
    // number, so saving can give the same bytes back.
    QTest::newRow("undefined byte kept")
        << QByteArray("\x02\x81\x9D") << QStringLiteral("\u0081\u009D");
    QTest::newRow("no bytes at all") << QByteArray() << QString();
    QTest::newRow("length byte only") << QByteArray("\x05") << QString();
}

void TestCodec::loadText()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QCOMPARE(LoadText(field), text);
}

void TestCodec::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromWindows1252(all);
    // One character per byte: a byte dropped or widened to two characters shows up here, before
    // the bytes are compared.
    QCOMPARE(text.size(), 256);
    QCOMPARE(toWindows1252(text), all);
}

void TestCodec::recordFieldsSitAtTheirOffsets_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    // The record table, written down here on its own: offset of the length byte, and width.
    const struct
    {
        const char* name;
        // A field takes one length byte plus its width, which gives the next offset: Codice 0 + 1
        // + 25 = 26 for Costo, then 26 + 1 + 12 = 39 for Nome.
        int offset;
        int width;
    } table[] = {
        {"Codice", 0, 25},         {"Costo", 26, 12},
        {"Nome", 39, 50},          {"Giacenza", 90, 4},
        {"Avviso", 95, 3},         {"UM", 99, 120},
        {"Tipologia", 220, 50},    {"Caratteristiche", 271, 250},
        {"Collocazione", 522, 50}, {"Ditta", 573, 50},
        {"Agente", 624, 50},       {"Recapito", 675, 30},
        {"Documento", 706, 50},    {"Pagamento", 757, 50},
        {"DataSca", 808, 10},      {"Note", 819, 250},
        {"Prezzo", 1070, 12},      {"Pagato", 1083, 2},
        {"File01", 1086, 250},     {"File02", 1337, 250},
        {"File03", 1588, 250},     {"Desc01", 1839, 250},
        {"Desc02", 2090, 250},     {"Desc03", 2341, 250},
    };
    static_assert(std::size(table) == kFieldCount);
    // The row index is cast to Field later, so the table must keep the order of the enum.
    for (int i = 0; i < kFieldCount; ++i)
        QTest::newRow(table[i].name) << i << table[i].offset << table[i].width;
}

void TestCodec::recordFieldsSitAtTheirOffsets()
{
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    TSchedaProdotto card;
    // Filling all the fields first, each with its own letters, exposes a field that overwrites a
    // neighbour or is read from the wrong place.
    for (int i = 0; i < kFieldCount; ++i)
        card.setField(Field(i), twoLetters(i));
    const QByteArray expected = twoLetters(field).toLatin1();
    QCOMPARE(int(card.bytes[std::size_t(offset)]), expected.size());
    QCOMPARE(QByteArray(card.bytes.data() + offset + 1, expected.size()), expected);
    QCOMPARE(card.field(Field(field)), QString::fromLatin1(expected));

    // A text longer than the field fills exactly its width; the next field keeps its bytes.
    const QByteArray after(card.bytes.data() + offset + 1 + width,
                           TSchedaProdotto::Size - (offset + 1 + width));
    card.setField(Field(field), QString(width + 5, u'x'));
    // The cast to quint8 matters for widths above 127: where char is signed, 250 would compare as
    // -6.
    QCOMPARE(int(quint8(card.bytes[std::size_t(offset)])), width);
    QCOMPARE(QByteArray(card.bytes.data() + offset + 1, width), QByteArray(width, 'x'));
    QCOMPARE(QByteArray(card.bytes.data() + offset + 1 + width, after.size()), after);
    if (field == kFieldCount - 1)
        QCOMPARE(offset + 1 + width, TSchedaProdotto::Size); // the fields end the record

    // Nome at 39: the example of the record table.
    if (Field(field) == Field::Nome) {
        card.setField(Field::Nome, QStringLiteral("  Latte intero  "));
        QCOMPARE(QByteArray(card.bytes.data() + 39, 13), QByteArray("\x0CLatte intero"));
    }
}

void TestCodec::settingAShorterTextKeepsTheFieldTail()
{
    TSchedaProdotto card;
    card.setField(Field::Codice, QStringLiteral("ABCDEFG"));
    card.setField(Field::Codice, QStringLiteral("XY"));
    QCOMPARE(card.field(Field::Codice), QStringLiteral("XY"));
    // Only the length and the two new letters are written, so "XY" replaces "AB" and CDEFG stays
    // behind it. The 8 bytes are the length byte and the 7 letters of the first text.
    QCOMPARE(QByteArray(card.bytes.data(), 8), QByteArray("\x02XYCDEFG"));
    QCOMPARE(card.field(Field::Costo), QString()); // the next field is untouched
}

QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
