#include "backup/backup.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "backup/backup_texts.h"
#include "backup/backup_zip.h"
#include "backup/manifest.h"
#include "backup/size_text.h"
#include "backup/zip_output.h"
#include "common/clock.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <vector>

namespace backup {

namespace {

const QString kAutomaticFolderName = QStringLiteral("Copie_Automatiche");

// The entries of a backup of the folder, the archive read under its shared lock; nothing, with
// the message, when a file of the folder cannot be read.
std::optional<std::vector<backup_zip::Source>> snapshot(const QString& dataFolder, QString* message)
{
    // Absolute, so that the attachments' names inside their folder come out right whatever the
    // caller passed (QDir::relativeFilePath leaves a relative path as it is).
    const QDir folder(QFileInfo(dataFolder).absoluteFilePath());
    std::vector<backup_zip::Source> entries;
    qint64 cards = 0;
    const QString archive = folder.filePath(kArchiveFileName);
    try {
        if (std::optional<ArchiveReader> reader = ArchiveReader::open(archive)) {
            QByteArray bytes = reader->readAll();
            cards = bytes.size() / TSchedaProdotto::Size;
            entries.push_back({kArchiveFileName, std::move(bytes), QString(), true});
        }
    } catch (const ArchiveError& error) {
        *message =
            backup_texts::kCannotReadData.arg(kArchiveFileName, fileProblemText(error.problem()));
        return std::nullopt;
    }
    const QDateTime taken = now();

    const QString store = folder.filePath(kStoreFileName);
    if (QFileInfo(store).isFile()) {
        QFile file(store);
        if (!file.open(QIODevice::ReadOnly)) {
            *message = backup_texts::kCannotReadData.arg(kStoreFileName,
                                                         fileProblemText(fileProblemOf(errno)));
            return std::nullopt;
        }
        entries.push_back({kStoreFileName, file.readAll(), QString(), true});
    }

    int photos = 0;
    const QStringList files = folder.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : files) {
        if (!backup_zip::isPhotoName(name))
            continue;
        // A JPEG does not shrink: stored as it is.
        entries.push_back({name, QByteArray(), folder.filePath(name), false});
        ++photos;
    }

    int attachments = 0;
    const QString attachmentFolder = folder.filePath(backup_zip::kAttachmentFolderName);
    if (QFileInfo(attachmentFolder).isDir()) {
        entries.push_back({backup_zip::kAttachmentFolderName + QLatin1Char('/'), {}, {}, true});
        QDirIterator it(attachmentFolder,
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                            QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        std::vector<backup_zip::Source> found;
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = backup_zip::kAttachmentFolderName + QLatin1Char('/') +
                                 QDir(attachmentFolder).relativeFilePath(path);
            if (it.fileInfo().isDir()) {
                found.push_back({name + QLatin1Char('/'), {}, {}, true});
            } else {
                found.push_back({name, QByteArray(), path, true});
                ++attachments;
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const backup_zip::Source& a, const backup_zip::Source& b) {
                      return a.name < b.name;
                  });
        std::move(found.begin(), found.end(), std::back_inserter(entries));
    }

    // Counted with the description still to come.
    if (qint64(entries.size()) + 1 > backup_zip::kEntryLimit) {
        *message =
            backup_texts::kFolderTooLarge.arg(backup_size::countText(qint64(entries.size()) + 1),
                                              backup_size::countText(backup_zip::kEntryLimit));
        return std::nullopt;
    }
    entries.insert(entries.begin(),
                   {backup_zip::kManifestName,
                    backup_manifest::text(cards, taken, photos, attachments), QString(), true});
    return entries;
}

// The temporary file of a backup being written, or left by one that was killed (zip_output).
bool isTemporaryOfBackup(const QString& name)
{
    static const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QStringLiteral("Ostrivel-copia-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}(-[0-9]+)?\\.zip\\."
                       "[A-Za-z0-9]{6}")));
    return temporary.match(name).hasMatch();
}

// How long an unlocked temporary file is spared: a version of the program older than the
// locks may still be writing it.
constexpr qint64 kStaleAfterSeconds = 10 * 60;

// A name in `folder` for a backup taken now, not yet used there.
QString freshZipPath(const QString& folder)
{
    const QDir dir(folder);
    const QString name = backupFileName(now());
    QString path = dir.filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(name.chopped(4) + QStringLiteral("-%1.zip").arg(n));
    return path;
}

Outcome makeBackup(const QString& dataFolder, const QString& destinationFolder,
                   const backup_zip::WriteProgress& progress = {})
{
    Outcome outcome;
    if (restorePending(dataFolder)) {
        outcome.message = backup_texts::kRestorePending;
        return outcome;
    }
    if (const std::optional<FileProblem> problem = folderProblem(destinationFolder)) {
        outcome.message = backup_texts::kNoDestination.arg(
            QDir::toNativeSeparators(destinationFolder), fileProblemText(*problem));
        return outcome;
    }
    zip_output::removeStaleTemporaries(destinationFolder, isTemporaryOfBackup,
                                       now().addSecs(-kStaleAfterSeconds));
    const std::optional<std::vector<backup_zip::Source>> entries =
        snapshot(dataFolder, &outcome.message);
    if (!entries)
        return outcome;
    const QString path = freshZipPath(destinationFolder);
    const QString cause = backup_zip::write(path, *entries, progress);
    if (!cause.isEmpty()) {
        outcome.message = cause == backup_zip::kStopped ? backup_texts::kBackupStopped
                                                        : backup_texts::kCannotWrite.arg(cause);
        return outcome;
    }
    outcome.ok = true;
    outcome.zipPath = path;
    return outcome;
}

// Deletes the oldest automatic backups beyond kAutomaticKept. Their names sort by date.
void pruneAutomatic(const QString& folder, const QString& spare)
{
    QDir dir(folder);
    QStringList zips = dir.entryList({QStringLiteral("Ostrivel-copia-*.zip")},
                                     QDir::Files | QDir::NoSymLinks, QDir::Name);
    const std::optional<FileId> spared = spare.isEmpty() ? std::nullopt : fileIdOf(spare);
    while (zips.size() > kAutomaticKept) {
        const QString oldest = dir.filePath(zips.takeFirst());
        if (!spared || fileIdOf(oldest) != spared)
            QFile::remove(oldest);
    }
}

} // namespace

QString backupFileName(const QDateTime& moment)
{
    return QStringLiteral("Ostrivel-copia-%1.zip")
        .arg(moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

QString automaticFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kAutomaticFolderName);
}

bool insideDataFolder(const QString& destination, const QString& dataFolder)
{
    return isWithinFolder(destination, dataFolder);
}

Outcome makeUserBackup(const QString& dataFolder, const QString& destinationFolder,
                       const std::function<bool(double part)>& progress)
{
    if (insideDataFolder(destinationFolder, dataFolder)) {
        Outcome outcome;
        outcome.message =
            backup_texts::kInsideDataFolder.arg(QDir::toNativeSeparators(destinationFolder));
        return outcome;
    }
    return makeBackup(dataFolder, destinationFolder, progress);
}

Outcome makeAutomaticBackup(const QString& dataFolder, const QString& spare)
{
    const QString folder = automaticFolder(dataFolder);
    if (!QDir().mkpath(folder)) {
        Outcome outcome;
        outcome.message = backup_texts::kNoDestination.arg(
            QDir::toNativeSeparators(folder),
            fileProblemText(folderProblem(folder).value_or(FileProblem::Other)));
        return outcome;
    }
    Outcome outcome = makeBackup(dataFolder, folder);
    if (outcome.ok)
        pruneAutomatic(folder, spare);
    return outcome;
}

} // namespace backup
