#include "cli/report_target.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/journal.h"
#include "backup/backup.h"
#include "common/regular_file.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> refusedExportTarget(const QString& target, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(target);
    const QString archive = QDir(folder).filePath(kArchiveFileName);
    const QString written = writtenPath(target);
    if (isSameFileOrFolder(written, archive))
        return QStringLiteral("il file %1 \u00E8 l'archivio dei prodotti: indicare un altro file")
            .arg(shown);
    if (isSameFileOrFolder(written, archive_journal::journalPath(archive)))
        return QStringLiteral("il file %1 \u00E8 il file di ripristino dell'archivio: indicare "
                              "un altro file")
            .arg(shown);
    if (isSameFileOrFolder(written, QDir(folder).filePath(kStoreFileName)))
        return QStringLiteral("il file %1 \u00E8 il file della password di accesso: indicare un "
                              "altro file")
            .arg(shown);
    if (isWithinFolder(QFileInfo(written).absolutePath(), folder))
        return QStringLiteral("il file %1 \u00E8 nella cartella dell'archivio, dove "
                              "ostrivel-report non scrive nulla: indicare un file in un'altra "
                              "cartella")
            .arg(shown);
    return std::nullopt;
}

std::optional<QString> refusedBackupFolder(const QString& destination, const QString& folder)
{
    if (backup::insideDataFolder(destination, folder))
        return QStringLiteral("la cartella %1 \u00E8 nella cartella dei dati, dove "
                              "ostrivel-report non scrive nulla: indicare con --destinazione "
                              "un'altra cartella")
            .arg(QDir::toNativeSeparators(destination));
    return std::nullopt;
}
