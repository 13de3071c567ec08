// Times a sale of one piece (sellGoods: the lots found, read again under the write lock, the
// card rewritten and the movement line appended, one durable step) in a folder of CARDS cards,
// three lots per code; prints the fastest, the median and the slowest of RUNS sales.
//   ostrivel-bench-sale FOLDER [CARDS] [RUNS]
#include "archive/archive.h"
#include "stock/stock_actions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ostrivel-bench-sale FOLDER [CARDS] [RUNS]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int cards = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 11;
    if (cards < 3 || runs < 1)
        return 2;
    const QString path = folder.filePath(kArchiveFileName);
    QFile::remove(path);
    QFile::remove(folder.filePath(kMovementsFileName));
    {
        std::vector<TSchedaProdotto> all(static_cast<std::size_t>(cards));
        for (int i = 0; i < cards; ++i) {
            all[std::size_t(i)].setField(Field::Codice, QStringLiteral("C%1").arg(i % (cards / 3)));
            all[std::size_t(i)].setField(Field::Nome, QStringLiteral("Prodotto %1").arg(i));
            all[std::size_t(i)].setField(
                Field::DataSca,
                QStringLiteral("%1/02/2099").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            all[std::size_t(i)].setField(Field::Giacenza, QStringLiteral("1000"));
        }
        Archive archive = Archive::OpenArchive(path);
        archive.AppendCards(all.data(), cards);
        archive.CloseArchive();
    }
    std::vector<qint64> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const StockOutcome sold =
            sellGoods(QStringLiteral("C%1").arg((r * 7) % (cards / 3)), 1, false, path);
        ms.push_back(timer.elapsed());
        if (!sold.done) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(sold.refusal));
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%d cards: sale of one piece, ms: fastest %lld, median %lld, slowest %lld\n", cards,
                ms.front(), ms[ms.size() / 2], ms.back());
    return 0;
}
