// Times the rewrite of every card of an archive of CARDS cards (10,000 by default): once as one
// batch (Archive::WriteBatch, one journaled step) and once as CARDS single journaled rewrites
// (WriteCard), each card's stock changed; best of RUNS for the batch.
//   ostrivel-bench-batch FOLDER [CARDS] [RUNS]
// The archive is written by the benchmark into FOLDER (give it an empty one on the disk to
// measure); bench/batch.sh runs it beside sqlite3 doing the same.
#include "archive/archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// Card i as round r of the rewrites leaves it: a stock that differs from round to round.
TSchedaProdotto cardOf(int i, int round)
{
    TSchedaProdotto card;
    card.setField(Field::Codice, QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')));
    card.setField(Field::Nome, QStringLiteral("Prodotto di prova numero %1").arg(i));
    card.setField(Field::Giacenza, QString::number((round * 7919 + i) % 100000));
    return card;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("Uso: ostrivel-bench-batch CARTELLA [SCHEDE] [RIPETIZIONI]\n", stderr);
        return 2;
    }
    const QString path = QDir(args.at(1)).filePath(kArchiveFileName);
    const int cards = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 10000;
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 3;
    try {
        QFile::remove(path);
        Archive archive = Archive::OpenArchive(path);
        std::vector<TSchedaProdotto> initial;
        for (int i = 0; i < cards; ++i)
            initial.push_back(cardOf(i, 0));
        archive.AppendCards(initial.data(), cards);

        qint64 best = std::numeric_limits<qint64>::max();
        int round = 0;
        for (int r = 0; r < runs; ++r) {
            ++round;
            ArchiveBatch batch;
            for (int i = 0; i < cards; ++i)
                batch.rewrites.push_back({i, cardOf(i, round)});
            QElapsedTimer timer;
            timer.start();
            archive.WriteBatch([&](const LockedArchive&) { return batch; });
            best = std::min(best, timer.elapsed());
        }
        std::printf("batch %d rewrites: %lld ms\n", cards, best);

        ++round;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < cards; ++i)
            archive.WriteCard(i, cardOf(i, round));
        std::printf("single %d rewrites: %lld ms\n", cards, timer.elapsed());
        if (archive.ReadCard(cards - 1).bytes != cardOf(cards - 1, round).bytes) {
            std::fputs("the last card does not hold its last stock\n", stderr);
            return 1;
        }
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
