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
#include "stock/alert_settings.h"
#include "stock/movement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace backup {

namespace {

const QString kAutomaticFolderName = QStringLiteral("Copie_Automatiche");

// A file no folder lists: made in `folder` and unlinked at once, so that nothing is left of it
// whatever becomes of the program. -1 where the folder takes no new file or cannot unlink an
// open one.
int unnamedFile(const QString& folder)
{
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(
            QStringLiteral(".Ostrivel-copia-archivio-%1")
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        if (::unlink(path.constData()) != 0) {
            ::close(fd);
            ::unlink(path.constData());
            return -1;
        }
        return fd;
    }
    return -1;
}

// What a backup is packed from: its entries, and the copy of the archive they read (closed
// with the snapshot).
struct Snapshot
{
    std::vector<backup_zip::Source> entries;
    int archiveCopy = -1;

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot()
    {
        if (archiveCopy >= 0)
            ::close(archiveCopy);
    }
};

// Thrown out of a copy of the archive when the copy cannot be written.
struct CopyNotWritten
{
};

// The archive's cards as a backup takes them, read under its shared lock: copied into an
// unnamed file beside it (or, where that disk takes no more, in the system's temporary folder),
// so the lock is held only for the copy and the backup holds no more than a block of it in
// memory; in memory only where neither folder takes the copy. Adds its entry to `snapshot`,
// returns the number of cards.
qint64 takeArchive(ArchiveReader& reader, const QDir& folder, Snapshot& snapshot)
{
    for (const QString& place : {folder.path(), QDir::tempPath()}) {
        const int fd = unnamedFile(place);
        if (fd < 0)
            continue;
        try {
            const qint64 cards = reader.copyAll([fd](const char* bytes, qsizetype size) {
                if (!writeWhole(fd, bytes, size))
                    throw CopyNotWritten{};
            });
            snapshot.archiveCopy = fd;
            snapshot.entries.push_back({kArchiveFileName, QByteArray(), QString(), true, fd});
            return cards;
        } catch (const CopyNotWritten&) {
            ::close(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    QByteArray bytes = reader.readAll();
    const qint64 cards = bytes.size() / TSchedaProdotto::Size;
    snapshot.entries.push_back({kArchiveFileName, std::move(bytes), QString(), true});
    return cards;
}

// The entries of a backup of the folder, the archive read under its shared lock; nothing, with
// the message, when a file of the folder cannot be read.
bool snapshot(const QString& dataFolder, Snapshot& taken, QString* message)
{
    // Absolute, so that the attachments' names inside their folder come out right whatever the
    // caller passed (QDir::relativeFilePath leaves a relative path as it is).
    const QDir folder(QFileInfo(dataFolder).absoluteFilePath());
    std::vector<backup_zip::Source>& entries = taken.entries;
    qint64 cards = 0;
    const QString archive = folder.filePath(kArchiveFileName);
    try {
        if (std::optional<ArchiveReader> reader = ArchiveReader::open(archive))
            cards = takeArchive(*reader, folder, taken);
    } catch (const ArchiveError& error) {
        *message =
            backup_texts::kCannotReadData.arg(kArchiveFileName, fileProblemText(error.problem()));
        return false;
    }
    const QDateTime moment = now();

    const QString store = folder.filePath(kStoreFileName);
    if (QFileInfo(store).isFile()) {
        QFile file(store);
        if (!file.open(QIODevice::ReadOnly)) {
            *message = backup_texts::kCannotReadData.arg(kStoreFileName,
                                                         fileProblemText(fileProblemOf(errno)));
            return false;
        }
        entries.push_back({kStoreFileName, file.readAll(), QString(), true});
    }

    // The movement journal, taken after the archive: a line appended in between (another copy's
    // sale) is in the backup with its card's change or just ahead of it, never lost.
    const QString movements = folder.filePath(kMovementsFileName);
    if (QFileInfo(movements).isFile())
        entries.push_back({kMovementsFileName, QByteArray(), movements, true});
    // Our settings (lead days, markdowns, label layouts), replaced whole when saved.
    const QString settings = folder.filePath(kSettingsFileName);
    if (QFileInfo(settings).isFile())
        entries.push_back({kSettingsFileName, QByteArray(), settings, true});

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
        return false;
    }
    entries.insert(entries.begin(),
                   {backup_zip::kManifestName,
                    backup_manifest::text(cards, moment, photos, attachments), QString(), true});
    return true;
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
    // Dropping the last 4 characters removes ".zip": when a name ending in 093000.zip is taken,
    // 093000-2.zip is tried, then 093000-3.zip.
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
    Snapshot taken;
    if (!snapshot(dataFolder, taken, &outcome.message))
        return outcome;
    const QString path = freshZipPath(destinationFolder);
    const QString cause = backup_zip::write(path, taken.entries, progress);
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
    // Year first and fixed-width numbers make name order follow time, which pruneAutomatic relies
    // on; it also matches this prefix and ending.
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
