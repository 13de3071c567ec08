// Times the summary of what needs attention on an archive: the four counts in the core
// (scanSummary, as the report tool's riepilogo and the launcher run it), and the launcher as the
// user meets it: from the moment it is shown until its summary line shows the counts. Best of
// a few runs each.
//   QT_QPA_PLATFORM=offscreen ostrivel-bench-summary FOLDER DD/MM/YYYY [RUNS]
#include "app/TfrmAvvio.h"
#include "archive/archive.h"
#include "common/common_seams.h"
#include "common/formats.h"
#include "common/program_folder.h"
#include "lists/summary_counts.h"
#include "widgets/resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>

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
    setClockForTesting([d = *day] { return QDateTime(d, QTime(12, 0)); });
    initArtwork();

    double coreBest = 1e300;
    QString counts;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Summary summary = scanSummary(archivePath(), *day);
        coreBest = std::min(coreBest, double(timer.nsecsElapsed()) / 1e6);
        counts = summary.problem() ? summaryProblemText(*summary.problem()) : summaryText(summary);
    }

    double launcherBest = 1e300;
    for (int i = 0; i < runs; ++i) {
        TfrmAvvio launcher;
        QLabel* line = launcher.findChild<QLabel*>(QStringLiteral("lblRiepilogo"));
        if (!line)
            return 1;
        QElapsedTimer timer;
        timer.start();
        launcher.show();
        while (!line->text().contains(QStringLiteral("Oggi")) &&
               !line->text().contains(QStringLiteral("non disponibile")))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        launcherBest = std::min(launcherBest, double(timer.nsecsElapsed()) / 1e6);
    }

    std::printf("%s\n", qPrintable(counts));
    std::printf("%-40s %10.1f\n", "scanSummary (core), ms", coreBest);
    std::printf("%-40s %10.1f\n", "launcher shown -> counts on screen, ms", launcherBest);
    return 0;
}
