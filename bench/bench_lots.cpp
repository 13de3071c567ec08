// Times findLots on an archive: the lots of the middle card's code, best of a few runs, beside
// one thread reading the same blocks and comparing the same bytes (what the lists' shared scan
// saves over a plain pass).
//   ostrivel-bench-lots FILE [RUNS]
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "archive/record_blocks.h"
#include "stock/lots.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

double bestMs(int runs, const std::function<qsizetype()>& find, qsizetype& found)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        found = find();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The lots of `code` counted on one thread, block after block.
qsizetype countOnOneThread(const QString& path, const std::string& code)
{
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    if (!reader)
        return 0;
    qsizetype found = 0;
    forEachRecordBlock(*reader, 0, reader->CardCount(), [&](const char* record, int) {
        found += rawTrimmed(record, Field::Codice) == code ? 1 : 0;
        return true;
    });
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    if (!reader || reader->CardCount() == 0) {
        std::fprintf(stderr, "archivio vuoto o illeggibile\n");
        return 2;
    }
    const int cards = reader->CardCount();
    std::string record(TSchedaProdotto::Size, '\0');
    reader->readBlock(cards / 2, 1, record.data());
    const std::string code(rawTrimmed(record.data(), Field::Codice));
    const QString text = fromWindows1252(QByteArrayView(code.data(), qsizetype(code.size())));

    qsizetype lots = 0;
    qsizetype counted = 0;
    const double scan = bestMs(
        runs, [&] { return qsizetype(findLots(text, path).size()); }, lots);
    const double plain = bestMs(
        runs, [&] { return countOnOneThread(path, code); }, counted);
    if (lots != counted) {
        std::fprintf(stderr, "%lld lotti contro %lld\n", (long long)lots, (long long)counted);
        return 1;
    }
    std::printf("%10s %10s %6s %14s %16s\n", "schede", "codice", "lotti", "findLots ms",
                "un thread ms");
    std::printf("%10d %10s %6lld %14.1f %16.1f\n", cards, code.c_str(), (long long)lots, scan,
                plain);
    return 0;
}
