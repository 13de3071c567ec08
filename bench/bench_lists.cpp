// Times each list build on an archive: the list windows' build (scanBuild: opens the archive as
// a window does and keeps the lines as the scan gathered them) and the report tool's read-only
// scan (scanList), best of a few runs each.
//   ostrivel-bench-lists FILE DD/MM/YYYY [RUNS]
#include "cli/report_scan.h"
#include "common/common_seams.h"
#include "common/formats.h"
#include "lists/list_build.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

struct Case
{
    const char* name;
    ListFilter filter;
    RecordPrecheck precheck;
    LineLayout layout;
};

double bestMs(int runs, const std::function<qsizetype()>& build, qsizetype& lines)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        lines = build();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s FILE GG/MM/AAAA [RUNS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::optional<QDate> day = readDate(QString::fromLocal8Bit(argv[2]));
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    if (!day)
        return 2;
    // The lists are built as on that day, at noon.
    setClockForTesting([d = *day] { return QDateTime(d, QTime(12, 0)); });

    std::array<QString, 10> search;
    search[2] = QStringLiteral("latte"); // Nome
    search[3] = QStringLiteral("latt");  // Tipologia
    const QList<Case> cases = {
        {"scadenze 30 giorni", expiryFilter(30, QString()), expiryPrecheck(30, QString(), *day),
         LineLayout::Expiry},
        {"sottoscorta", stockAlert, stockAlertPrecheck(), LineLayout::General},
        {"da saldare", unpaid, unpaidPrecheck(), LineLayout::Unpaid},
        {"cerca nome+categoria", SearchFilter(search), searchPrecheck(search), LineLayout::General},
    };
    std::printf("%-22s %10s %14s %14s\n", "elenco", "righe", "finestra ms", "strumento ms");
    for (const Case& c : cases) {
        qsizetype windowLines = 0;
        qsizetype toolLines = 0;
        const double window = bestMs(
            runs,
            [&] { return qsizetype(scanBuild(path, c.filter, c.layout, c.precheck).list.size()); },
            windowLines);
        const double tool = bestMs(
            runs,
            [&] { return qsizetype(scanList(path, c.filter, c.precheck, c.layout, false).size()); },
            toolLines);
        if (windowLines != toolLines) {
            std::fprintf(stderr, "%s: %lld righe contro %lld\n", c.name, (long long)windowLines,
                         (long long)toolLines);
            return 1;
        }
        std::printf("%-22s %10lld %14.1f %14.1f\n", c.name, (long long)toolLines, window, tool);
    }
    return 0;
}
