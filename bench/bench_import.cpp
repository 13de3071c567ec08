// Times an import of a spreadsheet of N rows (100,000 by default), as the user meets it:
//  - preview: reading the file, the codes already in the archive, every value through the
//    card's rules, and the preview window shown with its first rows;
//  - import: every row appended to a fresh archive (a backup first, of the folder as it was);
//  - a run of updates by code, through the archive's journaled rewrites.
//   QT_QPA_PLATFORM=offscreen ostrivel-bench-import FOLDER [ROWS] [UPDATES]
// The sheets are written by the benchmark itself into FOLDER (a CSV and an .xlsx of the same
// rows); FOLDER becomes the data folder, so give it an empty one.
#include "archive/archive.h"
#include "backup/backup.h"
#include "common/program_folder.h"
#include "import/TfrmImporta.h"
#include "import/import_plan.h"
#include "import/sheet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

QString rowText(int i, QChar sep)
{
    const QStringList cells = {
        QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')),
        QStringLiteral("Prodotto di prova numero %1").arg(i),
        QStringLiteral("Categoria %1").arg(i % 12),
        QStringLiteral("%1,%2").arg(i % 300).arg(i % 100, 2, 10, QLatin1Char('0')),
        QStringLiteral("%1").arg(i % 5000),
        QStringLiteral("%1/%2/20%3").arg(1 + i % 28).arg(1 + i % 12).arg(26 + i % 3),
        QStringLiteral("Ditta %1").arg(i % 40),
        i % 3 ? QStringLiteral("S\u00EC") : QStringLiteral("No"),
        QStringLiteral("%1,50").arg(i % 400),
    };
    return cells.join(sep);
}

const QString kHeader = QStringLiteral(
    "Codice;Descrizione;Categoria;Costo;Quantit\u00E0;Scadenza;Fornitore;Pagato;Prezzo");

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s CARTELLA [RIGHE] [AGGIORNAMENTI]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int updates = argc > 3 ? std::atoi(argv[3]) : 1000;
    setProgramFolder(folder);

    const QString csvPath = QDir(folder).filePath(QStringLiteral("foglio.csv"));
    {
        QString text = kHeader + QStringLiteral("\r\n");
        for (int i = 0; i < rows; ++i)
            text += rowText(i, u';') + QStringLiteral("\r\n");
        QFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return 1;
    }

    // Preview: the file read, the codes of the archive, the window shown with its plan.
    QElapsedTimer timer;
    timer.start();
    SheetResult sheet = readSheetFile(csvPath);
    const double readMs = msSince(timer);
    {
        TfrmImporta window(nullptr, sheet.rows, QStringLiteral("foglio.csv"),
                           archiveCodes(archivePath()));
        window.show();
        QApplication::processEvents();
        std::printf("preview of %d rows: %.0f ms (file read in %.0f ms; %d new, %d skipped)\n",
                    rows, msSince(timer), readMs, window.plan().counts().added,
                    window.plan().counts().skipped);
    }
    timer.restart();
    ImportPlan plan(sheet.rows);
    plan.setExistingCodes(archiveCodes(archivePath()));
    std::printf("  of which the plan alone: %.0f ms\n", msSince(timer));

    // Import into the empty archive, after the backup of the folder.
    timer.restart();
    backup::Outcome copy;
    const ImportResult result = runImport(plan, archivePath(), [&] {
        copy = backup::makeAutomaticBackup(folder);
        return copy.ok;
    });
    std::printf("import of %d new cards: %.0f ms (written %d, failed %d)\n", result.total,
                msSince(timer), result.written, int(result.failed));

    timer.restart();
    const backup::Outcome alone = backup::makeAutomaticBackup(folder);
    std::printf("backup of the %d cards alone: %.0f ms (%d)\n", result.written, msSince(timer),
                int(alone.ok));

    // Updates by code: the first `updates` rows again, each a journaled rewrite.
    Sheet again = {sheet.rows.first()};
    for (int i = 1; i <= updates && i < sheet.rows.size(); ++i)
        again.append(sheet.rows.at(i));
    timer.restart();
    ImportPlan updatePlan(again);
    updatePlan.setExistingCodes(archiveCodes(archivePath()));
    const ImportResult updated = runImport(updatePlan, archivePath(), [&] {
        copy = backup::makeAutomaticBackup(folder);
        return copy.ok;
    });
    std::printf("update of %d cards by code (backup of %d cards included): %.0f ms\n",
                updated.written, result.written, msSince(timer));
    return 0;
}
