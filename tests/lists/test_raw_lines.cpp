#include "archive/codec.h"
#include "archive/record.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/scan/raw_lines.h"
#include "lists/summary_line.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

QString decoded(std::string_view raw)
{
    return fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size())));
}

// Stores raw Windows-1252 bytes in a field, as a card written by another program may hold them.
void setRaw(TSchedaProdotto& card, Field f, const QByteArray& text)
{
    const FieldLayout l = layoutOf(f);
    const auto n = std::min<qsizetype>(text.size(), l.width);
    card.bytes[std::size_t(l.offset)] = char(n);
    std::copy_n(text.constData(), n, card.bytes.begin() + l.offset + 1);
}

// Codes and names from a small alphabet that mixes the cases, letters beyond ASCII, the bytes
// 0x80-0x9F that decode above U+00FF, and blanks, with long common beginnings.
QByteArray randomText(QRandomGenerator& rng, int maxLength)
{
    static const QByteArray alphabet = QByteArray("aAbBzZ09 _~") + "\x80\x8a\x9f\xa0\xe8\xc8\xff";
    QByteArray text = rng.bounded(3) == 0 ? QByteArray("LATTE-INTERO-") : QByteArray();
    const int n = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i)
        text.append(alphabet.at(int(rng.bounded(int(alphabet.size())))));
    return text;
}

} // namespace

class TestRawLines : public QObject
{
    Q_OBJECT

private slots:
    void rawOrderIsTheLinesOrder();
    void sortedListAndItsText_data();
    void sortedListAndItsText();
    void precheckAgreesWithTheFilter_data();
    void precheckAgreesWithTheFilter();
};

// Every pair of one- and two-byte texts compares as their decoded texts do.
void TestRawLines::rawOrderIsTheLinesOrder()
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char x[2] = {char(a), 'q'};
            const char y[2] = {char(b), 'Q'};
            for (const std::size_t ny : {std::size_t(1), std::size_t(2)}) {
                const std::string_view ra(x, 2);
                const std::string_view rb(y, ny);
                const int raw = sign(compareRawLines(ra, rb));
                const int text = sign(compareLines(decoded(ra), decoded(rb)));
                if (raw != text)
                    QFAIL(qPrintable(
                        u"bytes %1 and %2: %3 against %4"_s.arg(a).arg(b).arg(raw).arg(text)));
            }
        }
    }
}

void TestRawLines::sortedListAndItsText_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("threads");
    QTest::newRow("general") << int(LineLayout::General) << 600 << 1;
    QTest::newRow("unpaid") << int(LineLayout::Unpaid) << 600 << 1;
    QTest::newRow("expiry") << int(LineLayout::Expiry) << 600 << 1;
    // Long enough for the sort to be split between two threads.
    QTest::newRow("general, two threads") << int(LineLayout::General) << 9000 << 2;
    QTest::newRow("expiry, two threads") << int(LineLayout::Expiry) << 9000 << 2;
}

// A list of many cards with look-alike codes sorts as the decoded lines sort (equal lines in
// file order), and its text is those lines in UTF-8. The same list gathered from runs of
// three lists, as a scan split between threads makes it, is the same list.
void TestRawLines::sortedListAndItsText()
{
    QFETCH(int, layout);
    QFETCH(int, cards);
    QFETCH(int, threads);
    const auto lineLayout = LineLayout(layout);
    QRandomGenerator rng(20261215u + quint32(layout));
    QList<TSchedaProdotto> list;
    for (int i = 0; i < cards; ++i) {
        TSchedaProdotto card;
        setRaw(card, Field::Codice, randomText(rng, 14));
        setRaw(card, Field::Nome, randomText(rng, 40));
        setRaw(card, Field::Costo, randomText(rng, 4));
        list.append(card);
        if (i % 50 == 0)
            list.append(card); // equal lines keep their file order
    }
    // Equal lines far apart: in the two halves of a split sort, and in different runs.
    for (qsizetype i = 0; i < 20; ++i)
        list.append(list.at(i * 7));

    RawLineList raw;
    QStringList lines;
    // Runs of lines as three threads might take them: each list gets its runs in file order.
    std::vector<RawLineList> parts(3);
    std::vector<RawLineList::Run> runs;
    const qsizetype run = list.size() / 7 + 1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        raw.add(list.at(i).bytes.data(), lineLayout, int(i + 1));
        lines.append(RigaRiepilogo(list.at(i), lineLayout));
        QCOMPARE(decoded(raw.line(std::size_t(i))), lines.last());
        const std::size_t part = std::size_t(i / run * 5 % 3);
        if (i % run == 0)
            runs.push_back({part, parts[part].size(), parts[part].size()});
        parts[part].add(list.at(i).bytes.data(), lineLayout, int(i + 1));
        ++runs.back().end;
    }
    std::vector<std::size_t> expected(std::size_t(lines.size()));
    std::iota(expected.begin(), expected.end(), std::size_t(0));
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        return lineLess(lines.at(qsizetype(a)), lines.at(qsizetype(b)));
    });
    const LineOrder order = raw.sortedOrder(threads);
    QVERIFY(std::equal(order.begin(), order.end(), expected.begin(), expected.end()));

    const RawLineList gathered = RawLineList::gather(parts, runs);
    QCOMPARE(gathered.size(), raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        QCOMPARE(gathered.line(i), raw.line(i));
        QCOMPARE(gathered.number(i), raw.number(i));
    }
    QVERIFY(gathered.sortedOrder(threads) == order);
    QCOMPARE(parts[0].size(), std::size_t(0));

    QByteArray text;
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(raw.writeUtf8Lines(order, buffer));
    QByteArray wanted;
    for (const std::size_t i : order)
        wanted += lines.at(qsizetype(i)).toUtf8() + '\n';
    QCOMPARE(text, wanted);
}

void TestRawLines::precheckAgreesWithTheFilter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("search");
    QTest::newRow("all categories") << QString() << QStringList{{}, {}, u"lat"_s};
    QTest::newRow("one category, other case") << u" LATTICINI"_s << QStringList{u"A"_s, {}, u"é"_s};
    QTest::newRow("category with an accent") << u"caff\u00E8"_s << QStringList{{}, u" "_s};
    QTest::newRow("category no card can hold") << u"\u0109"_s << QStringList{{}, {}, u"\u0109"_s};
}

// Wherever the quick look on the raw bytes answers, it answers as the filter does, over every
// mix of numbers, dates, marks and texts that the filters read in more than one way.
void TestRawLines::precheckAgreesWithTheFilter()
{
    QFETCH(QString, category);
    QFETCH(QStringList, search);
    const QDate day(2026, 12, 15);
    const QList<QByteArray> numbers = {"",
                                       "5",
                                       "+5",
                                       "-3",
                                       "007",
                                       " 12 ",
                                       "5,0",
                                       "abc",
                                       "1e2",
                                       "999999999999999",
                                       "9999999999999999",
                                       "-"};
    const QList<QByteArray> dates = {"15/12/2026", "14/01/2027", " 15/01/2027", "31/02/2026",
                                     "1/1/2026",   "",           "00/00/0000",  "16/01/2027"};
    const QList<QByteArray> categories = {"", "latticini", "LATTICINI ", "caff\xe8", "Latte"};
    const QList<QByteArray> marks = {"No", " No ", "no", "S\xec", ""};
    const QList<QByteArray> names = {"", "latte", "LATTE \xe9", "A"};

    std::array<QString, 10> texts;
    for (qsizetype i = 0; i < search.size(); ++i)
        texts[std::size_t(i)] = search.at(i);
    const std::function<QDate()> fixedDay = [day] { return day; };
    struct List
    {
        const char* name;
        RecordPrecheck precheck;
        ListFilter filter;
    };
    const QList<List> lists = {
        {"sottoscorta", stockAlertPrecheck(), stockAlert},
        {"da saldare", unpaidPrecheck(), unpaid},
        {"scadenze", expiryPrecheck(30, category, day),
         [&](const TSchedaProdotto& c) { return expiring(c, 30, category, fixedDay); }},
        {"cerca", searchPrecheck(texts), SearchFilter(texts)},
    };

    int answered = 0;
    QRandomGenerator rng(7);
    for (int i = 0; i < 4000; ++i) {
        auto pick = [&](const QList<QByteArray>& pool) {
            return pool.at(int(rng.bounded(int(pool.size()))));
        };
        TSchedaProdotto card;
        setRaw(card, Field::Giacenza, pick(numbers));
        setRaw(card, Field::Avviso, pick(numbers));
        setRaw(card, Field::DataSca, pick(dates));
        setRaw(card, Field::Tipologia, pick(categories));
        setRaw(card, Field::Pagato, pick(marks));
        setRaw(card, Field::Nome, pick(names));
        setRaw(card, Field::Codice, pick(names));
        for (const List& list : lists) {
            const Quick quick = list.precheck(card.bytes.data());
            if (quick == Quick::Judge)
                continue;
            ++answered;
            const Verdict expected = quick == Quick::List ? Verdict::Listed : Verdict::Skipped;
            if (list.filter(card) != expected)
                QFAIL(qPrintable(u"%1: the quick look says %2 for stock '%3', threshold '%4', "
                                 "date '%5', category '%6', mark '%7'"_s.arg(
                                     QString::fromLatin1(list.name),
                                     quick == Quick::List ? u"list"_s : u"skip"_s,
                                     card.field(Field::Giacenza), card.field(Field::Avviso),
                                     card.field(Field::DataSca), card.field(Field::Tipologia),
                                     card.field(Field::Pagato))));
        }
    }
    // The quick look must settle most records, or it would not be worth having.
    QVERIFY2(answered > 4000 * 2, qPrintable(QString::number(answered)));
}

QTEST_GUILESS_MAIN(TestRawLines)
#include "test_raw_lines.moc"
