// Writes a deterministic product archive of N cards for the benchmarks: realistic field
// lengths, expiry dates spread over a year before and a year after a reference day, about one
// card in three unpaid and a few running low on stock.
//   ostrivel-make-archive N FILE DD/MM/YYYY
#include "archive/record.h"
#include "common/formats.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>

namespace {

// A small fixed-seed generator, so that every run writes the same bytes.
class Random
{
public:
    // Steps a 64-bit linear congruential generator; the unsigned state wraps modulo 2^64 by
    // design. The low bits of such a generator are its weakest, so the shift by 33 drops them and
    // leaves 31 bits, a value that also fits a non-negative int.
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(m_state >> 33);
    }
    // Gives 0 to n - 1 by remainder; n must be positive, as zero would divide by zero.
    int below(int n) { return int(next() % std::uint32_t(n)); }
    // Returns a reference into the list, which must not be empty and must outlive the use of the
    // result.
    template <typename T> const T& pick(const QList<T>& list)
    {
        return list.at(below(int(list.size())));
    }

private:
    // Changing the seed or either constant of next() changes every generated archive, so timings
    // taken before and after are no longer on the same data.
    std::uint64_t m_state = 20260615;
};

// Entries are drawn by index, so adding, removing or reordering them alters the output. Keep
// "latte": the search benchmarks look for it in the product name.
const QStringList kWords = {
    QStringLiteral("latte"),      QStringLiteral("intero"),    QStringLiteral("yogurt"),
    QStringLiteral("mozzarella"), QStringLiteral("fresca"),    QStringLiteral("burro"),
    QStringLiteral("farina"),     QStringLiteral("tipo"),      QStringLiteral("pasta"),
    QStringLiteral("integrale"),  QStringLiteral("pomodori"),  QStringLiteral("pelati"),
    QStringLiteral("caff\u00E8"), QStringLiteral("macinato"),  QStringLiteral("biscotti"),
    QStringLiteral("frollini"),   QStringLiteral("olio"),      QStringLiteral("extravergine"),
    QStringLiteral("succo"),      QStringLiteral("arancia"),   QStringLiteral("prosciutto"),
    QStringLiteral("cotto"),      QStringLiteral("formaggio"), QStringLiteral("stagionato"),
    QStringLiteral("uova"),       QStringLiteral("bio"),       QStringLiteral("confezione"),
    QStringLiteral("grande"),     QStringLiteral("piccola"),   QStringLiteral("senza"),
    QStringLiteral("lattosio"),   QStringLiteral("all'uovo"),  QStringLiteral("ricotta"),
};
// The search benchmarks look for the category text "latt", which, letter case aside, only
// "Latticini" begins with.
const QStringList kCategories = {
    QStringLiteral("Latticini"),  QStringLiteral("Salumi"),     QStringLiteral("Pasta"),
    QStringLiteral("Conserve"),   QStringLiteral("Bevande"),    QStringLiteral("Surgelati"),
    QStringLiteral("Panetteria"), QStringLiteral("Dolci"),      QStringLiteral("Ortofrutta"),
    QStringLiteral("Condimenti"), QStringLiteral("Caff\u00E8"), QStringLiteral("Uova"),
};
const QStringList kCompanies = {
    QStringLiteral("Caseificio Valle Verde S.r.l."),
    QStringLiteral("Molino Bianchi"),
    QStringLiteral("Distribuzione Alimentare Nord"),
    QStringLiteral("Fratelli Rossi S.n.c."),
    QStringLiteral("Agricola San Marco"),
    QStringLiteral("Ingrosso Sud S.p.A."),
};
const QStringList kAgents = {QStringLiteral("Mario Rossi"), QStringLiteral("Giulia Bianchi"),
                             QStringLiteral("Luca Verdi"), QStringLiteral("Anna Esposito")};
const QStringList kUnits = {QStringLiteral("pz"), QStringLiteral("kg"), QStringLiteral("lt"),
                            QStringLiteral("cf")};
const QStringList kPayments = {QStringLiteral("Bonifico 30 gg"),
                               QStringLiteral("Ricevuta bancaria 60 gg"),
                               QStringLiteral("Contanti"), QStringLiteral("Assegno")};

// Joins between `from` and `to` words, both included: words(r, 2, 4) adds below(3), that is 0 to
// 2, to 2. The same word may come up twice.
QString words(Random& r, int from, int to)
{
    QStringList list;
    const int n = from + r.below(to - from + 1);
    for (int i = 0; i < n; ++i)
        list << r.pick(kWords);
    return list.join(u' ');
}

// Works in whole cents to avoid rounding and pads them to two digits with a decimal comma: 1205
// becomes "12,05". The range is 10 to maxCents + 9 cents, so 5000 gives "0,10" to "50,09".
QString money(Random& r, int maxCents)
{
    const int cents = 10 + r.below(maxCents);
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s N FILE GG/MM/AAAA\n", argv[0]);
        return 2;
    }
    const long long count = QString::fromLocal8Bit(argv[1]).toLongLong();
    const std::optional<QDate> reference = readDate(QString::fromLocal8Bit(argv[3]));
    // toLongLong gives 0 for text that is not a number, so this also catches a malformed N. It
    // runs before the file is opened, since opening truncates whatever is there.
    if (count <= 0 || !reference) {
        std::fprintf(stderr, "uso: %s N FILE GG/MM/AAAA\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    // One generator serves all cards, so each value depends on how many draws came before it:
    // adding, removing or moving a draw below changes everything after it.
    Random r;
    QByteArray block;
    for (long long i = 0; i < count; ++i) {
        TSchedaProdotto card;
        card.setField(Field::Codice,
                      QStringLiteral("ART%1").arg(r.below(1000000), 6, 10, QLatin1Char('0')));
        card.setField(Field::Costo, money(r, 5000));
        card.setField(Field::Nome, words(r, 2, 4));
        // Stock runs from 0 to 119 and the warning level from 0 to 11, so stock is at or below the
        // level in 78 of 1440 combinations, about 5%.
        const int stock = r.below(120);
        card.setField(Field::Giacenza, QString::number(stock));
        card.setField(Field::Avviso, QString::number(r.below(12)));
        card.setField(Field::UM, r.pick(kUnits));
        // One card in fifty has no category, as old cards may.
        card.setField(Field::Tipologia, r.below(50) == 0 ? QString() : r.pick(kCategories));
        card.setField(Field::Caratteristiche, words(r, 3, 15));
        card.setField(
            Field::Collocazione,
            QStringLiteral("Scaffale %1, ripiano %2").arg(1 + r.below(40)).arg(1 + r.below(6)));
        card.setField(Field::Ditta, r.pick(kCompanies));
        card.setField(Field::Agente, r.pick(kAgents));
        card.setField(Field::Recapito,
                      QStringLiteral("0%1 %2").arg(10 + r.below(90)).arg(100000 + r.below(900000)));
        card.setField(Field::Documento, QStringLiteral("Fattura n. %1").arg(1 + r.below(9999)));
        card.setField(Field::Pagamento, r.pick(kPayments));
        // below(731) gives 0 to 730, hence -365 to +365 days with the reference day itself
        // included.
        card.setField(Field::DataSca, dateText(reference->addDays(r.below(731) - 365)));
        // The words are drawn only when there is a note, so cards use differing numbers of draws.
        card.setField(Field::Note, r.below(3) == 0 ? words(r, 2, 12) : QString());
        card.setField(Field::Prezzo, money(r, 8000));
        card.setField(Field::Pagato, r.below(3) == 0 ? kPagatoNo : kPagatoSi);
        // Records are laid end to end at their fixed size, with no header or separator.
        block.append(card.bytes.data(), TSchedaProdotto::Size);
        // Writes in blocks of about 4 MiB, so memory stays bounded whatever N is; the second
        // condition writes the last, partly filled block.
        if (block.size() >= (1 << 22) || i + 1 == count) {
            if (file.write(block) != block.size()) {
                std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
                return 1;
            }
            block.clear();
        }
    }
    // QFile buffers writes, so a full disk may show only here; the destructor's close could not
    // change the exit code.
    if (!file.flush()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
