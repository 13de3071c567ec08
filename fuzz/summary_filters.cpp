// Summary lines and list filters on arbitrary records. Every line has the layout's fixed
// columns; the list order is a consistent total order (antisymmetric, transitive, equal only
// for texts equal after folding a-z); a quick look that answers agrees with its filter
// would list; the expiry filter lists more as the period grows; a card's own texts find it.
//
// Input: three records (cut or completed with zeros), then the category, the ten search texts,
// the period and today's date.

#include "fuzz_support.h"

#include "common/formats.h"
#include "common/text.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/summary_line.h"

#include <climits>
#include <vector>

namespace {

struct Column
{
    const char16_t* literal; // or nullptr for a field
    Field field;
    int width; // 0: the field at its full length
};

// The three layouts as a reader of the list sees them.
const std::vector<Column> kGeneral = {
    {u"Cod. ", {}, 0},
    {nullptr, Field::Codice, 22},
    {u"  ", {}, 0},
    {nullptr, Field::Nome, 34},
    {u"  Cat. ", {}, 0},
    {nullptr, Field::Tipologia, 22},
    {u"  Giac. ", {}, 0},
    {nullptr, Field::Giacenza, 4},
    {u"  Pagato: ", {}, 0},
    {nullptr, Field::Pagato, 2},
    {u"  Scad. ", {}, 0},
    {nullptr, Field::DataSca, 10},
    {u"  Costo: \u20AC ", {}, 0},
    {nullptr, Field::Costo, 0},
};
const std::vector<Column> kUnpaid = {
    {u"Cod. ", {}, 0},
    {nullptr, Field::Codice, 20},
    {u"  ", {}, 0},
    {nullptr, Field::Nome, 30},
    {u"  ", {}, 0},
    {nullptr, Field::Tipologia, 20},
    {u"  Giac. ", {}, 0},
    {nullptr, Field::Giacenza, 4},
    {u"  ", {}, 0},
    {nullptr, Field::Ditta, 24},
    {u"  Scad. ", {}, 0},
    {nullptr, Field::DataSca, 10},
    {u"  Costo: \u20AC ", {}, 0},
    {nullptr, Field::Costo, 0},
};
const std::vector<Column> kExpiry = {
    {u"Cod. ", {}, 0},
    {nullptr, Field::Codice, 22},
    {u"  ", {}, 0},
    {nullptr, Field::Nome, 34},
    {u"  Scad. ", {}, 0},
    {nullptr, Field::DataSca, 10},
    {u"  Giac. ", {}, 0},
    {nullptr, Field::Giacenza, 4},
    {u"  Cat. ", {}, 0},
    {nullptr, Field::Tipologia, 22},
    {u"  Pagato: ", {}, 0},
    {nullptr, Field::Pagato, 2},
    {u"  Costo: \u20AC ", {}, 0},
    {nullptr, Field::Costo, 0},
};

// Checks the line column by column: each literal in place, each field its trimmed text cut or
// padded with blanks to the width, the last field whole and nothing after it.
void checkLine(const QString& line, const TSchedaProdotto& card, const std::vector<Column>& columns)
{
    qsizetype at = 0;
    for (const Column& c : columns) {
        // Views of the line, so that the check allocates only the field's text.
        const QStringView rest = QStringView(line).mid(at);
        if (c.literal) {
            const QStringView literal(c.literal);
            FUZZ_CHECK(rest.left(literal.size()) == literal, line);
            at += literal.size();
            continue;
        }
        const QString text = trimText(card.field(c.field));
        if (c.width == 0) {
            FUZZ_CHECK(rest == text, line);
            at = line.size();
        } else {
            const QStringView cell = rest.left(c.width);
            FUZZ_CHECK(cell.size() == c.width, line);
            const qsizetype kept = std::min<qsizetype>(text.size(), c.width);
            FUZZ_CHECK(cell.left(kept) == QStringView(text).left(kept), line);
            for (const QChar blank : cell.mid(kept))
                FUZZ_CHECK(blank == QLatin1Char(' '), line);
            at += c.width;
        }
    }
    FUZZ_CHECK(at == line.size());
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Each pair is compared once into a table of signs, and the table is then checked: every line
// equal to itself, the signs antisymmetric, each one the sign of the plain comparison of the
// folded texts (code units compared after folding a-z, a shorter text first when it begins the
// other), lineLess its negative half, and the table transitive. Comparing once per pair (and
// folding once per line) keeps the nine lines' checks well under a millisecond.
void checkOrder(const std::vector<QString>& lines)
{
    const std::size_t n = lines.size();
    std::vector<QString> folded;
    folded.reserve(n);
    for (const QString& line : lines)
        folded.push_back(upperAZ(line));
    std::vector<int> signs(n * n);
    const auto at = [&signs, n](std::size_t i, std::size_t j) -> int& { return signs[i * n + j]; };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const QString& a = lines[i];
            const QString& b = lines[j];
            at(i, j) = sign(compareLines(a, b));
            FUZZ_CHECK(at(i, j) == sign(folded[i].compare(folded[j])),
                       a + QStringLiteral(" | ") + b);
            FUZZ_CHECK(lineLess(a, b) == (at(i, j) < 0));
        }
        FUZZ_CHECK(at(i, i) == 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            FUZZ_CHECK(at(i, j) == -at(j, i), lines[i] + QStringLiteral(" | ") + lines[j]);
            for (std::size_t k = 0; k < n; ++k) {
                if (at(i, j) <= 0 && at(j, k) <= 0)
                    FUZZ_CHECK(at(i, k) <= 0);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t R = TSchedaProdotto::Size;
    const auto* bytes = reinterpret_cast<const char*>(data);
    std::vector<TSchedaProdotto> cards;
    cards.reserve(3);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t from = std::min(size, k * R);
        cards.push_back(cardOf(bytes + from, size - from));
    }
    FuzzedDataProvider fdp(data + std::min(size, 3 * R), size - std::min(size, 3 * R));
    const QString category = consumeText(fdp, 64);
    std::array<QString, 10> search;
    for (QString& text : search)
        text = consumeText(fdp, 32);
    const int days = fdp.ConsumeIntegralInRange<int>(0, INT_MAX);
    const QDate day = QDate::fromJulianDay(fdp.ConsumeIntegralInRange<qint64>(
        QDate(1, 1, 1).toJulianDay(), QDate(9999, 12, 31).toJulianDay()));

    std::vector<QString> lines;
    lines.reserve(9);
    const RecordPrecheck stockCheck = stockAlertPrecheck();
    const RecordPrecheck unpaidCheck = unpaidPrecheck();
    const RecordPrecheck expiryCheck = expiryPrecheck(days, category, day);
    const RecordPrecheck searchCheck = searchPrecheck(search);
    const SearchFilter searchFilter(search);
    const auto today = [day] { return day; };

    for (const TSchedaProdotto& card : cards) {
        for (auto [layout, columns] :
             {std::pair{LineLayout::General, &kGeneral}, std::pair{LineLayout::Unpaid, &kUnpaid},
              std::pair{LineLayout::Expiry, &kExpiry}}) {
            lines.push_back(RigaRiepilogo(card, layout));
            checkLine(lines.back(), card, *columns);
        }

        // The filters against what they are said to do, and against the prechecks.
        const Verdict stock = stockAlert(card);
        const auto stockValue = readNumber(trimText(card.field(Field::Giacenza)));
        const auto threshold = readNumber(trimText(card.field(Field::Avviso)));
        if (!stockValue || !threshold)
            FUZZ_CHECK(stock == Verdict::Stop);
        else
            FUZZ_CHECK(stock == (*stockValue <= *threshold ? Verdict::Listed : Verdict::Skipped));
        const Verdict paid = unpaid(card);
        FUZZ_CHECK(paid == (trimText(card.field(Field::Pagato)) == u"No" ? Verdict::Listed
                                                                         : Verdict::Skipped));
        const Verdict expiry = expiring(card, days, category, today);
        const Verdict search = searchFilter(card);
        FUZZ_CHECK(search != Verdict::Stop);
        // Where a quick look answers, it answers as the filter does.
        const auto agrees = [](Quick quick, Verdict verdict) {
            return quick == Quick::Judge ||
                   verdict == (quick == Quick::List ? Verdict::Listed : Verdict::Skipped);
        };
        FUZZ_CHECK(agrees(stockCheck(card.bytes.data()), stock));
        FUZZ_CHECK(agrees(unpaidCheck(card.bytes.data()), paid));
        FUZZ_CHECK(agrees(expiryCheck(card.bytes.data()), expiry));
        FUZZ_CHECK(agrees(searchCheck(card.bytes.data()), search));

        // A longer period lists whatever a shorter one lists; the category's a-z case and
        // surrounding blanks do not matter.
        if (expiry == Verdict::Listed && days < INT_MAX)
            FUZZ_CHECK(expiring(card, days + 1, category, today) == Verdict::Listed);
        FUZZ_CHECK(expiring(card, days, QStringLiteral(" ") + upperAZ(category) + u'\t', today) ==
                   expiry);

        // The card's own texts find it.
        std::array<QString, 10> own;
        for (std::size_t i = 0; i < own.size(); ++i)
            own[i] = trimText(card.field(kSearchFields[i]));
        FUZZ_CHECK(SearchFilter(own)(card) == Verdict::Listed);
        FUZZ_CHECK(searchPrecheck(own)(card.bytes.data()) != Quick::Skip);
    }
    checkOrder(lines);
    return 0;
}
