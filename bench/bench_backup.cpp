// Times a backup of a data folder, the check of its zip and its restore, best of RUNS each:
//   ostrivel-bench-backup FOLDER [RUNS]
// The folder is put back as it was by every restore; the zips go to a temporary folder.
//   ostrivel-bench-backup FOLDER RUNS ZIP
// times only the restore of ZIP into FOLDER (a zip made elsewhere, many entries for instance).

#include "backup/backup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

qint64 bestOf(int runs, const std::function<bool()>& step)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step())
            return -1;
        best = std::min(best, timer.elapsed());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("Uso: ostrivel-bench-backup CARTELLA [RIPETIZIONI]\n", stderr);
        return 2;
    }
    const QString folder = args.at(1);
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;
    if (args.size() > 3) {
        const qint64 ms = bestOf(runs, [&] {
            const backup::Outcome restored = backup::restore(folder, args.at(3));
            if (!restored.ok)
                std::fprintf(stderr, "%s\n", qPrintable(restored.message));
            return restored.ok;
        });
        std::printf("restore %lld ms (an automatic backup included)\n", ms);
        return ms < 0 ? 1 : 0;
    }
    QTemporaryDir out;
    QString zip;
    const qint64 backupMs = bestOf(runs, [&] {
        if (!zip.isEmpty())
            QFile::remove(zip);
        const backup::Outcome made = backup::makeUserBackup(folder, out.path());
        zip = made.zipPath;
        if (!made.ok)
            std::fprintf(stderr, "%s\n", qPrintable(made.message));
        return made.ok;
    });
    backup::Contents contents;
    const qint64 inspectMs = bestOf(runs, [&] { return backup::inspect(zip, &contents, nullptr); });
    const qint64 restoreMs = bestOf(runs, [&] {
        const backup::Outcome restored = backup::restore(folder, zip);
        if (!restored.ok)
            std::fprintf(stderr, "%s\n", qPrintable(restored.message));
        return restored.ok;
    });
    std::printf("cards %lld, zip %lld bytes\nbackup  %lld ms\ninspect %lld ms\nrestore %lld ms "
                "(an automatic backup included)\n",
                contents.cards, QFile(zip).size(), backupMs, inspectMs, restoreMs);
    return backupMs < 0 || inspectMs < 0 || restoreMs < 0 ? 1 : 0;
}
