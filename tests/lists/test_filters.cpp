#include "archive/record.h"
#include "archive_cards.h"
#include "lists/filters.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Needed for the Verdict columns: addColumn and QFETCH pass the values through QVariant.
Q_DECLARE_METATYPE(Verdict)

namespace {

// The expiry tables below are worked out from this day; changing it means recomputing their dates.
const QDate kToday(2025, 6, 10);

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT
private slots:
    void stock_data();
    void stock();
    void unpaidMark_data();
    void unpaidMark();
    void expiryDates_data();
    void expiryDates();
    void expiryCategory_data();
    void expiryCategory();
    void expiryTodayAskedPerRecord();
    void search_data();
    void search();
};

// A card is listed when its stock is at or below its threshold, compared as numbers. If either of
// the two cannot be read the verdict is Stop, not Skipped.
void TestFilters::stock_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("equal") << u"5"_s << u"5"_s << Verdict::Listed;
    QTest::newRow("above") << u"6"_s << u"5"_s << Verdict::Skipped;
    QTest::newRow("below") << u"4"_s << u"5"_s << Verdict::Listed;
    // A threshold of zero does not switch the alert off: 0 is not above 0, so the card is listed.
    QTest::newRow("zero threshold, zero stock") << u"0"_s << u"0"_s << Verdict::Listed;
    QTest::newRow("zero threshold, stock 10") << u"10"_s << u"0"_s << Verdict::Skipped;
    QTest::newRow("negative stock") << u"-3"_s << u"0"_s << Verdict::Listed;
    QTest::newRow("decimal by value") << u"2,5"_s << u"3"_s << Verdict::Listed;
    // The values are not rounded before the comparison, or 3,01 would become 3 and be listed.
    QTest::newRow("decimal above") << u"3,01"_s << u"3"_s << Verdict::Skipped;
    QTest::newRow("by value, not text: 10 > 9") << u"10"_s << u"9"_s << Verdict::Skipped;
    QTest::newRow("plus sign") << u"+2"_s << u"2"_s << Verdict::Listed;
    QTest::newRow("empty stock stops") << u""_s << u"5"_s << Verdict::Stop;
    QTest::newRow("text stock stops") << u"abc"_s << u"5"_s << Verdict::Stop;
    // The comma is the only decimal mark here. The import reads a point in a sheet cell, but a
    // card's stored text with a point stops the list.
    QTest::newRow("point stock stops") << u"2.5"_s << u"5"_s << Verdict::Stop;
    QTest::newRow("empty threshold stops") << u"1"_s << u""_s << Verdict::Stop;
    QTest::newRow("text threshold stops") << u"1"_s << u"x"_s << Verdict::Stop;
}

void TestFilters::stock()
{
    QFETCH(QString, stock);
    QFETCH(QString, threshold);
    QFETCH(Verdict, verdict);
    QCOMPARE(stockAlert(cardWith({{Field::Giacenza, stock}, {Field::Avviso, threshold}})), verdict);
}

// Only the exact text "No" counts as unpaid. Any other spelling, even in another case or empty, is
// skipped, and no mark gives Stop.
void TestFilters::unpaidMark_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("No") << u"No"_s << Verdict::Listed;
    QTest::newRow("Si") << u"S\u00EC"_s << Verdict::Skipped;
    QTest::newRow("empty") << u""_s << Verdict::Skipped;
    QTest::newRow("NO") << u"NO"_s << Verdict::Skipped;
    QTest::newRow("no") << u"no"_s << Verdict::Skipped;
    QTest::newRow("other") << u"Ni"_s << Verdict::Skipped;
}

void TestFilters::unpaidMark()
{
    QFETCH(QString, mark);
    QFETCH(Verdict, verdict);
    QCOMPARE(unpaid(cardWith({{Field::Pagato, mark}})), verdict);
}

void TestFilters::expiryDates_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("days");
    QTest::addColumn<Verdict>("verdict");
    // For each date, whether it is listed with a window of 0, 7 and 30 days. The window includes
    // its last day: from 10 June, 7 days reach 17 June and 30 days reach 10 July, and the day
    // after each is out. Days already past are in every window.
    const struct
    {
        const char* date;
        bool in0, in7, in30;
    } table[] = {
        {"09/06/2024", true, true, true},   {"09/06/2025", true, true, true},
        {"10/06/2025", true, true, true},   {"11/06/2025", false, true, true},
        {"17/06/2025", false, true, true},  {"18/06/2025", false, false, true},
        {"10/07/2025", false, false, true}, {"11/07/2025", false, false, false},
    };
    for (const auto& row : table) {
        const QString date = QString::fromLatin1(row.date);
        // Only the first pair needs its type spelled out; the other two are converted to it. Eight
        // dates by three windows give 24 rows.
        for (const auto& [days, in] : {std::pair{0, row.in0}, {7, row.in7}, {30, row.in30}}) {
            QTest::addRow("%s, %d days", row.date, days)
                << date << days << (in ? Verdict::Listed : Verdict::Skipped);
        }
    }
    QTest::newRow("invalid date stops") << u"31/02/2025"_s << 30 << Verdict::Stop;
    QTest::newRow("empty date stops") << u""_s << 0 << Verdict::Stop;
    // Card dates are read with slashes only, even though the import accepts hyphens in a sheet.
    QTest::newRow("other separator stops") << u"10-06-2025"_s << 7 << Verdict::Stop;
}

void TestFilters::expiryDates()
{
    QFETCH(QString, expiry);
    QFETCH(int, days);
    QFETCH(Verdict, verdict);
    // The category is needed even for the call that asks for none: a card without one is skipped,
    // and no row could then be Listed or Stop.
    const TSchedaProdotto card =
        cardWith({{Field::Tipologia, u"Latticini"_s}, {Field::DataSca, expiry}});
    QCOMPARE(expiring(card, days, QString(), [] { return kToday; }), verdict);
    // Asking for the card's own category, in another case, must not change the verdict that the
    // date gives.
    QCOMPARE(expiring(card, days, u"latticini"_s, [] { return kToday; }), verdict);
}

void TestFilters::expiryCategory_data()
{
    QTest::addColumn<QString>("cardCategory");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");
    QTest::addColumn<Verdict>("verdict");
    // Long past, so inside any window: with this date the verdict depends on the category alone.
    const QString past = u"01/01/2020"_s;
    // Unreadable, so it shows whether the date was looked at: Stop if it was, Skipped if the
    // category had already ruled the card out.
    const QString bad = u"xx"_s;
    QTest::newRow("all: category") << u"Latticini"_s << u""_s << past << Verdict::Listed;
    QTest::newRow("all: no category") << u""_s << u""_s << past << Verdict::Skipped;
    QTest::newRow("all: no category, bad date skipped")
        << u""_s << u""_s << bad << Verdict::Skipped;
    // Blanks alone count as nothing typed, which means all categories.
    QTest::newRow("all: blanks typed") << u"Latticini"_s << u"   "_s << past << Verdict::Listed;
    QTest::newRow("blanks and case")
        << u"Latticini"_s << u"  latticini "_s << past << Verdict::Listed;
    QTest::newRow("capitals") << u"LATTICINI"_s << u"  latticini "_s << past << Verdict::Listed;
    // The category must match whole, unlike the search fields, where a part is enough.
    QTest::newRow("partial does not match")
        << u"Latticini"_s << u"Latt"_s << past << Verdict::Skipped;
    QTest::newRow("contained does not match")
        << u"Latticini"_s << u"ttic"_s << past << Verdict::Skipped;
    // Case is ignored for plain letters but not for accented ones: È and è differ. In the next row
    // the accented letter is the same on both sides, so the card is listed.
    QTest::newRow("accent not folded")
        << u"CAFF\u00C8"_s << u"caff\u00E8"_s << past << Verdict::Skipped;
    QTest::newRow("accent exact") << u"Caff\u00E8"_s << u"CAFF\u00E8"_s << past << Verdict::Listed;
    QTest::newRow("other category, bad date skipped")
        << u"Bibite"_s << u"Latticini"_s << bad << Verdict::Skipped;
    // The category matches, so the date is read and its error comes out. With the "Bibite" card
    // above the same bad date goes unnoticed.
    QTest::newRow("category, bad date stops")
        << u"Latticini"_s << u"latticini"_s << bad << Verdict::Stop;
    QTest::newRow("cat: card without category") << u""_s << u"x"_s << past << Verdict::Skipped;
}

void TestFilters::expiryCategory()
{
    QFETCH(QString, cardCategory);
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(Verdict, verdict);
    const TSchedaProdotto card =
        cardWith({{Field::Tipologia, cardCategory}, {Field::DataSca, date}});
    QCOMPARE(expiring(card, 0, typed, [] { return kToday; }), verdict);
}

// The day is asked for exactly once for each card checked, whatever the verdict. Asking twice for
// a card, or keeping the first answer for later cards, would change the count.
void TestFilters::expiryTodayAskedPerRecord()
{
    const TSchedaProdotto card =
        cardWith({{Field::Tipologia, u"A"_s}, {Field::DataSca, u"17/06/2025"_s}});
    int asked = 0;
    auto clock = [&asked] {
        ++asked;
        return kToday;
    };
    QCOMPARE(expiring(card, 7, QString(), clock), Verdict::Listed);
    // Six days from 10 June end on 16 June, one day short of the card's date.
    QCOMPARE(expiring(card, 6, QString(), clock), Verdict::Skipped);
    QCOMPARE(asked, 2);
}

void TestFilters::search_data()
{
    QTest::addColumn<QStringList>("typed"); // the ten fields, missing ones empty
    QTest::addColumn<int>("filled");
    QTest::addColumn<QStringList>("listed"); // codes of the cards listed
    QTest::newRow("nothing typed lists all")
        << QStringList{} << 0 << QStringList{u"A1"_s, u"XA10"_s, u"a100"_s, u"B"_s, u"C"_s};
    // A part of the code is enough and case is ignored. B and C stay out, so the nine empty fields
    // do not count as hits.
    QTest::newRow("code partial, case")
        << QStringList{u"a1"_s} << 1 << QStringList{u"A1"_s, u"XA10"_s, u"a100"_s};
    QTest::newRow("name latte") << QStringList{u""_s, u""_s, u"latte"_s} << 1
                                << QStringList{u"A1"_s, u"XA10"_s, u"a100"_s};
    // Typed blanks are kept, not trimmed: "Caffellatte" ends right after "latte", so a100 drops
    // out.
    QTest::newRow("name latte + space")
        << QStringList{u""_s, u""_s, u"latte "_s} << 1 << QStringList{u"A1"_s, u"XA10"_s};
    QTest::newRow("two fields all must match")
        << QStringList{u"a1"_s, u""_s, u"uht"_s} << 2 << QStringList{u"XA10"_s};
    // Cost is searched as text, not as a number: "12," is found in both "12,50" and "112,00".
    QTest::newRow("cost as text") << QStringList{u""_s, u"12,"_s} << 1
                                  << QStringList{u"A1"_s, u"B"_s};
    QTest::newRow("accent exact") << QStringList{u""_s, u""_s, u"caff\u00E8"_s} << 1
                                  << QStringList{u"C"_s};
    QTest::newRow("accent not folded")
        << QStringList{u""_s, u""_s, u"CAFF\u00C8"_s} << 1 << QStringList{};
    QTest::newRow("longer than the field") << QStringList{QString(30, u'a')} << 1 << QStringList{};
    // A card needs as many hits as there are filled fields, and a field of blanks can give a hit
    // without counting as filled. Here one hit is needed: B gets it from its code, while A1, XA10
    // and C get it from the blank in their names. Only a100 has neither.
    QTest::newRow("blank field is a hit, not filled")
        << QStringList{u"B"_s, u""_s, u" "_s} << 1
        << QStringList{u"A1"_s, u"XA10"_s, u"B"_s, u"C"_s};
    // The notes are the tenth and last text, at index 9.
    QTest::newRow("notes field searched")
        << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"frigo"_s}
        << 1 << QStringList{u"B"_s};
}

void TestFilters::search()
{
    QFETCH(QStringList, typed);
    QFETCH(int, filled);
    QFETCH(QStringList, listed);
    struct Row
    {
        const char16_t* code;
        const char16_t* cost;
        const char16_t* name;
        const char16_t* note;
    };
    const Row rows[] = {
        {u"A1", u"12,50", u"Latte intero", u""},   {u"XA10", u"3", u"LATTE UHT", u""},
        {u"a100", u"2", u"Caffellatte", u""},      {u"B", u"112,00", u"Pane", u"in frigo"},
        {u"C", u"1", u"caff\u00E8 macinato", u""},
    };
    // Starts as ten empty strings, so a shorter typed list leaves the rest empty. A list of more
    // than ten would write past the end.
    std::array<QString, 10> texts;
    for (qsizetype i = 0; i < typed.size(); ++i)
        texts[std::size_t(i)] = typed.at(i);
    // One filter serves all the cards, as its texts do not change between them.
    const SearchFilter filter(texts);
    QCOMPARE(filter.filledCount(), filled);
    QStringList got;
    // Codes are collected in the order of the rows, so the expected lists must keep that order
    // too.
    for (const Row& r : rows) {
        const TSchedaProdotto card = cardWith({{Field::Codice, QString::fromUtf16(r.code)},
                                               {Field::Costo, QString::fromUtf16(r.cost)},
                                               {Field::Nome, QString::fromUtf16(r.name)},
                                               {Field::Note, QString::fromUtf16(r.note)}});
        if (filter(card) == Verdict::Listed)
            got << QString::fromUtf16(r.code);
    }
    QCOMPARE(got, listed);
}

// The filters need no window, so a QCoreApplication is enough to run them.
QTEST_GUILESS_MAIN(TestFilters)
#include "test_filters.moc"
