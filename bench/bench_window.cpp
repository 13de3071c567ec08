// Times the list windows on an archive, as the user meets them: from the click that opens the
// window until it is shown with its list filled, best of a few runs each.
//   QT_QPA_PLATFORM=offscreen ostrivel-bench-window FOLDER DD/MM/YYYY [RUNS]
#include "common/common_seams.h"
#include "common/formats.h"
#include "common/program_folder.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/expiry_windows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

template <typename Window> double bestMs(int runs, qsizetype& lines)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<Window>();
        window->show();
        QApplication::processEvents();
        lines = window->lineCount();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        window->close();
    }
    return best;
}

template <typename Window> void report(const char* name, int runs)
{
    qsizetype lines = 0;
    const double ms = bestMs<Window>(runs, lines);
    std::printf("%-22s %10lld %12.1f\n", name, (long long)lines, ms);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s CARTELLA GG/MM/AAAA [RUNS]\n", argv[0]);
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    const std::optional<QDate> day = readDate(QString::fromLocal8Bit(argv[2]));
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    if (!day)
        return 2;
    // The lists are built as on that day, at noon.
    setClockForTesting([d = *day] { return QDateTime(d, QTime(12, 0)); });
    std::printf("%-22s %10s %12s\n", "finestra", "righe", "ms");
    report<TfrmScad_30_Giorni_Tutti>("scadenze 30 giorni", runs);
    report<TfrmSottoscorta>("sottoscorta", runs);
    report<TfrmDaSaldare>("da saldare", runs);
    return 0;
}
