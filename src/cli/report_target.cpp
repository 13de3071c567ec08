/*
 * Decides whether an export file or a backup folder may be used, giving the refusal message or
 * nothing. An export target is first resolved through its links, then compared with the archive,
 * its journal and the password store, and last its folder is checked against the data folder.
 * Files are compared by identity as well as by path, so another spelling of a path does not hide a
 * match.
 */
#include "cli/report_target.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/journal.h"
#include "common/regular_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file a write to `target` really reaches: links to it followed, as QSaveFile follows
// them, even to a file that is not there yet.
QString finalPath(const QString& target)
{
    QFileInfo info(target);
    // The cap ends the walk when links point at each other in a circle.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool sameFile(const QString& a, const QString& b)
{
    const std::optional<FileId> idA = fileIdOf(a);
    // The test of idA comes first because two absent ids compare equal, which would make two
    // missing files the same file.
    if (idA && idA == fileIdOf(b))
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so an empty result must not count
    // as a match.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Whether `folder`, or one of the folders above it, is `data`.
bool insideFolder(const QString& folder, const QString& data)
{
    QDir dir(QFileInfo(folder).canonicalFilePath());
    if (dir.path().isEmpty())
        return false;
    // Climbs until cdUp fails at the root: with data folder /d, the folder /d/a/b is tested as
    // /d/a/b, /d/a and then /d, which matches.
    do {
        if (sameFile(dir.path(), data))
            return true;
    } while (dir.cdUp());
    return false;
}

} // namespace

std::optional<QString> refusedExportTarget(const QString& target, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(target);
    const QString archive = QDir(folder).filePath(kArchiveFileName);
    const QString written = finalPath(target);
    if (sameFile(written, archive))
        return QStringLiteral("il file %1 \u00E8 l'archivio dei prodotti: indicare un altro file")
            .arg(shown);
    if (sameFile(written, archive_journal::journalPath(archive)))
        return QStringLiteral("il file %1 \u00E8 il file di ripristino dell'archivio: indicare "
                              "un altro file")
            .arg(shown);
    if (sameFile(written, QDir(folder).filePath(kStoreFileName)))
        return QStringLiteral("il file %1 \u00E8 il file della password di accesso: indicare un "
                              "altro file")
            .arg(shown);
    // Comes after the three named files, so that those get their more precise message. The parent
    // folder is tested because the export file itself may not exist yet.
    if (insideFolder(QFileInfo(written).absolutePath(), folder))
        return QStringLiteral("il file %1 \u00E8 nella cartella dell'archivio, dove "
                              "ostrivel-report non scrive nulla: indicare un file in un'altra "
                              "cartella")
            .arg(shown);
    return std::nullopt;
}

std::optional<QString> refusedBackupFolder(const QString& destination, const QString& folder)
{
    if (insideFolder(destination, folder))
        return QStringLiteral("la cartella %1 \u00E8 nella cartella dei dati, dove "
                              "ostrivel-report non scrive nulla: indicare con --destinazione "
                              "un'altra cartella")
            .arg(QDir::toNativeSeparators(destination));
    return std::nullopt;
}
