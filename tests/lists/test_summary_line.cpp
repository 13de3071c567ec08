#include "archive/record.h"
#include "common/text.h"
#include "lists/summary_line.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The rows fill this by position, so changing the order of the members silently moves texts to
// other fields.
struct Values
{
    QString code, name, category, stock, paid, expiry, cost, supplier;
};

TSchedaProdotto cardOf(const Values& v)
{
    TSchedaProdotto card;
    card.setField(Field::Codice, v.code);
    card.setField(Field::Nome, v.name);
    card.setField(Field::Tipologia, v.category);
    card.setField(Field::Giacenza, v.stock);
    card.setField(Field::Pagato, v.paid);
    card.setField(Field::DataSca, v.expiry);
    card.setField(Field::Costo, v.cost);
    card.setField(Field::Ditta, v.supplier);
    // Fields no layout shows, so that a layout picking the wrong field shows up.
    card.setField(Field::Avviso, u"77"_s);
    card.setField(Field::Note, u"NOTE"_s);
    return card;
}

// Cuts as well as fills, because the last argument allows truncation: pad("A1", 22) is A1 and 20
// blanks, while a text of 30 characters at width 24 loses its last 6.
QString pad(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

const QString kEuro = u"\u20AC"_s;
// Longer than both code widths, with no letter repeated, so a cut in the wrong place shows: 22
// characters end in V and 20 end in T.
const QString k25 = u"ABCDEFGHIJKLMNOPQRSTUVWXY"_s;
// The change of letter at 25 lies before both name widths: a cut at 34 keeps 9 of the m, a cut at
// 30 keeps 5.
const QString k50 = u"N"_s.repeated(25) + u"m"_s.repeated(25);
// A category cut at 22 keeps two k, and one cut at 20 keeps none.
const QString k50c = u"C"_s.repeated(20) + u"k"_s.repeated(30);

} // namespace

// Lets a Values be a cell of the test tables. The macro specializes a global Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Values)

class TestSummaryLine : public QObject
{
    Q_OBJECT
private slots:
    void general_data();
    void general();
    void unpaid_data();
    void unpaid();
    void expiry_data();
    void expiry();
    void order_data();
    void order();
    void sortedList();
    void lowerCase();
};

void TestSummaryLine::general_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("line");
    const Values example{u"A17"_s,     u"Latte intero"_s, u"Latticini"_s, u"12"_s,
                         u"S\u00EC"_s, u"15/03/2025"_s,   u"1,20"_s,      u"Ditta"_s};
    // The blanks fill the columns: 3 + 19 = 22 for the code, 12 + 22 = 34 for the name, 9 + 13 =
    // 22 for the category. The stock takes 4, followed by the two blanks that open the next label.
    QTest::newRow("example") << example
                             << u"Cod. A17"_s + QString(19, u' ') + u"  Latte intero"_s +
                                    QString(22, u' ') + u"  Cat. Latticini"_s + QString(13, u' ') +
                                    u"  Giac. 12  "_s +
                                    u"  Pagato: S\u00EC  Scad. 15/03/2025  Costo: "_s + kEuro +
                                    u" 1,20"_s;
    // The stock 12345 loses its last digit at width 4, while the cost, last on the line, is
    // neither cut nor padded.
    QTest::newRow("cut at widths")
        << Values{k25, k50, k50c, u"12345"_s, u"No"_s, u"01/01/2030"_s, u"123456789,12"_s, u"x"_s}
        << u"Cod. "_s + k25.left(22) + u"  "_s + k50.left(34) + u"  Cat. "_s + k50c.left(22) +
               u"  Giac. 1234  Pagato: No"_s + u"  Scad. 01/01/2030  Costo: "_s + kEuro +
               u" 123456789,12"_s;
    QTest::newRow("empty fields") << Values{}
                                  << u"Cod. "_s + QString(22, u' ') + u"  "_s + QString(34, u' ') +
                                         u"  Cat. "_s + QString(22, u' ') + u"  Giac.     "_s +
                                         u"  Pagato:     Scad. "_s + QString(10, u' ') +
                                         u"  Costo: "_s + kEuro + u" "_s;
    // Blanks and tabs go from both ends before the padding, so the columns still start with text,
    // and the line ends right after the cost.
    QTest::newRow("blanks trimmed")
        << Values{u" \tA1 "_s, u"  x"_s, u"y  "_s, u" 3"_s, u"No"_s, u""_s, u" 2 "_s, u""_s}
        << u"Cod. "_s + pad(u"A1"_s, 22) + u"  "_s + pad(u"x"_s, 34) + u"  Cat. "_s +
               pad(u"y"_s, 22) + u"  Giac. 3     Pagato: No"_s + u"  Scad. "_s + QString(10, u' ') +
               u"  Costo: "_s + kEuro + u" 2"_s;
}

void TestSummaryLine::general()
{
    QFETCH(Values, values);
    QFETCH(QString, line);
    const QString built = RigaRiepilogo(cardOf(values), LineLayout::General);
    QCOMPARE(built, line);
    // The cost label fills columns 135 to 145, so the cost starts in column 146.
    QCOMPARE(built.mid(134, 11), u"  Costo: "_s + kEuro + u" "_s);
}

void TestSummaryLine::unpaid_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("line");
    // This layout has the supplier, without a label, and leaves out the paid mark; the category
    // has no label either.
    QTest::newRow("example") << Values{u"A17"_s, u"Latte intero"_s, u"Latticini"_s, u"12"_s,
                                       u"No"_s,  u"15/03/2025"_s,   u"1,20"_s,      u"Centrale"_s}
                             << u"Cod. "_s + pad(u"A17"_s, 20) + u"  "_s +
                                    pad(u"Latte intero"_s, 30) + u"  "_s + pad(u"Latticini"_s, 20) +
                                    u"  Giac. 12    "_s + pad(u"Centrale"_s, 24) +
                                    u"  Scad. 15/03/2025  Costo: "_s + kEuro + u" 1,20"_s;
    const QString supplier = u"S"_s.repeated(30);
    // The date column takes its text as it stands: "x" is no date and is just padded to 10.
    QTest::newRow("cut at widths")
        << Values{k25, k50, k50c, u"1"_s, u"No"_s, u"x"_s, u""_s, supplier}
        << u"Cod. "_s + k25.left(20) + u"  "_s + k50.left(30) + u"  "_s + k50c.left(20) +
               u"  Giac. 1     "_s + supplier.left(24) + u"  Scad. "_s + pad(u"x"_s, 10) +
               u"  Costo: "_s + kEuro + u" "_s;
    QTest::newRow("empty supplier")
        << Values{u"B"_s, u"n"_s, u"c"_s, u"0"_s, u"No"_s, u""_s, u"3"_s, u""_s}
        << u"Cod. "_s + pad(u"B"_s, 20) + u"  "_s + pad(u"n"_s, 30) + u"  "_s + pad(u"c"_s, 20) +
               u"  Giac. 0     "_s + QString(24, u' ') + u"  Scad. "_s + QString(10, u' ') +
               u"  Costo: "_s + kEuro + u" 3"_s;
}

void TestSummaryLine::unpaid()
{
    QFETCH(Values, values);
    QFETCH(QString, line);
    const QString built = RigaRiepilogo(cardOf(values), LineLayout::Unpaid);
    QCOMPARE(built, line);
    // The columns before the cost add up to 5+20+2+30+2+20+8+4+2+24+8+10 = 135, one more than in
    // the other two layouts.
    QCOMPARE(built.mid(135, 11), u"  Costo: "_s + kEuro + u" "_s);
}

void TestSummaryLine::expiry_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("line");
    QTest::newRow("example") << Values{u"A17"_s,     u"Latte intero"_s, u"Latticini"_s, u"12"_s,
                                       u"S\u00EC"_s, u"15/03/2025"_s,   u"1,20"_s,      u"Ditta"_s}
                             << u"Cod. "_s + pad(u"A17"_s, 22) + u"  "_s +
                                    pad(u"Latte intero"_s, 34) +
                                    u"  Scad. 15/03/2025  Giac. 12    Cat. "_s +
                                    pad(u"Latticini"_s, 22) + u"  Pagato: S\u00EC  Costo: "_s +
                                    kEuro + u" 1,20"_s;
    QTest::newRow("cut at widths")
        << Values{k25, k50, k50c, u"-3"_s, u"No"_s, u"1/1/25"_s, u"0,5"_s, u""_s}
        << u"Cod. "_s + k25.left(22) + u"  "_s + k50.left(34) + u"  Scad. "_s +
               pad(u"1/1/25"_s, 10) + u"  Giac. -3    Cat. "_s + k50c.left(22) +
               u"  Pagato: No  Costo: "_s + kEuro + u" 0,5"_s;
}

void TestSummaryLine::expiry()
{
    QFETCH(Values, values);
    QFETCH(QString, line);
    const QString built = RigaRiepilogo(cardOf(values), LineLayout::Expiry);
    QCOMPARE(built, line);
    // The same 134 as in the general layout, since the same labels and widths appear in another
    // order: 5+22+2+34+8+10+8+4+7+22+10+2.
    QCOMPARE(built.mid(134, 11), u"  Costo: "_s + kEuro + u" "_s);
}

void TestSummaryLine::order_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("higher");
    QTest::newRow("A1 < A10") << u"Cod. A1   x"_s << u"Cod. A10  x"_s;
    // Digits are compared one character at a time and not as numbers: 1 comes before 2, whatever
    // follows.
    QTest::newRow("A10 < A2") << u"Cod. A10  x"_s << u"Cod. A2   x"_s;
    QTest::newRow("folded a < B") << u"Cod. a"_s << u"Cod. B"_s;
    QTest::newRow("folded A < b") << u"Cod. A"_s << u"Cod. b"_s;
    QTest::newRow("prefix first") << u"Cod. AB"_s << u"Cod. ABC"_s;
    QTest::newRow("folded prefix first") << u"cod. ab"_s << u"COD. ABC"_s;
    QTest::newRow("accent not folded: E < e-grave") << u"Cod. E"_s << u"Cod. \u00E8"_s;
    QTest::newRow("accent not folded: Z < E-grave") << u"Cod. Z"_s << u"Cod. \u00C8"_s;
    QTest::newRow("character codes: _ after Z") << u"Cod. Z"_s << u"Cod. _"_s;
    // Fixes the direction of the folding. The code of _ is 95, between Z (90) and z (122), so z
    // comes first only if it is folded to the capital.
    QTest::newRow("character codes: _ after folded z") << u"Cod. z"_s << u"Cod. _"_s;
}

void TestSummaryLine::order()
{
    QFETCH(QString, lower);
    QFETCH(QString, higher);
    QVERIFY(compareLines(lower, higher) < 0);
    // Both directions are checked, since a comparison that answered the same for swapped lines
    // would break the sort.
    QVERIFY(compareLines(higher, lower) > 0);
    QVERIFY(lineLess(lower, higher));
    QVERIFY(!lineLess(higher, lower));
}

void TestSummaryLine::sortedList()
{
    QCOMPARE(compareLines(u"Cod. abc"_s, u"COD. ABC"_s), 0);
    QStringList lines;
    // a10 stands before A10 on purpose: their lines compare equal, so the stable sort must leave
    // them in this order.
    for (const char* code : {"A2", "a10", "A1", "B", "A10"}) {
        TSchedaProdotto card;
        card.setField(Field::Codice, QString::fromLatin1(code));
        lines << RigaRiepilogo(card, LineLayout::General);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return lineLess(a, b); });
    QStringList codes;
    // Skips the five characters of "Cod. " and reads the 22 of the code column.
    for (const QString& line : lines)
        codes << line.mid(5, 22).trimmed();
    QCOMPARE(codes, (QStringList{u"A1"_s, u"a10"_s, u"A10"_s, u"A2"_s, u"B"_s}));
}

void TestSummaryLine::lowerCase()
{
    // The accented capital keeps its case, as letters outside A to Z are not touched.
    QCOMPARE(lowerAZ(u"AbZ \u00C8\u00E8 1_"_s), u"abz \u00C8\u00E8 1_"_s);
}

QTEST_GUILESS_MAIN(TestSummaryLine)
#include "test_summary_line.moc"
