#include "backup/backup.h"

#include "backup/backup_seams.h"

#include "archive/archive.h"
#include "backup/backup_texts.h"
#include "backup/backup_zip.h"
#include "backup/inspect.h"
#include "backup/restore_io.h"
#include "backup/unpack.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <limits>
#include <utility>

// A restore unpacks the zip into ".ripristino/nuovo" in the data folder (the same disk, so that
// files move by renaming), then writes the list of the items it brings, ".ripristino/elenco":
// from then on the restore only rolls forward. The swap moves each current item aside into
// ".ripristino/vecchio" and the new one into its place; it can run again from any point, so a
// restore interrupted during it is finished at the next start, and one interrupted before it
// is thrown away: the folder is either the old one or the new one.

namespace backup {

namespace {

using namespace restore_io;

const QString kStagingName = QStringLiteral(".ripristino");
const QString kNewName = QStringLiteral("nuovo");
const QString kOldName = QStringLiteral("vecchio");
const QString kListName = QStringLiteral("elenco");

std::function<qint64(const QString&)>& freeSpaceSeam()
{
    static std::function<qint64(const QString&)> seam;
    return seam;
}

// The bytes free for us on the disk of the data folder; when the system cannot tell, no bound.
qint64 freeSpace(const QString& dataFolder)
{
    if (freeSpaceSeam())
        return freeSpaceSeam()(dataFolder);
    const QStorageInfo disk(dataFolder);
    if (!disk.isValid() || !disk.isReady() || disk.bytesAvailable() < 0)
        return std::numeric_limits<qint64>::max();
    return disk.bytesAvailable();
}

std::function<void(RestoreStep)>& stepHook()
{
    static std::function<void(RestoreStep)> hook;
    return hook;
}

void reach(RestoreStep step)
{
    if (stepHook())
        stepHook()(step);
}

// The items of the data folder a backup holds: the archive, the password store, the movement
// journal, the settings, the photos and the attachments folder.
QStringList currentItems(const QDir& data)
{
    QStringList items;
    const QStringList files = data.entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : files) {
        const backup_zip::Kind kind = backup_zip::kindOf(name);
        if (kind == backup_zip::Kind::Archive || kind == backup_zip::Kind::PasswordStore ||
            kind == backup_zip::Kind::Movements || kind == backup_zip::Kind::Settings ||
            kind == backup_zip::Kind::Photo || name == backup_zip::kAttachmentFolderName)
            items << name;
    }
    return items;
}

// Moves a current item out of the way; the archive goes under its write lock.
void setAside(const QDir& data, const QString& item, const QDir& old)
{
    if (item == kArchiveFileName) {
        ReplaceArchive(data.filePath(item), QString());
        return;
    }
    removeAll(old.filePath(item));
    renameOver(data.filePath(item), old.filePath(item));
}

// The swap, from wherever an earlier run of it stopped.
void finishSwap(const QString& dataFolder)
{
    const QDir data(dataFolder);
    const QDir staging(data.filePath(kStagingName));
    const QDir fresh(staging.filePath(kNewName));
    const QDir old(staging.filePath(kOldName));
    QFile list(staging.filePath(kListName));
    if (!list.open(QIODevice::ReadOnly))
        failWithErrno();
    const QStringList items =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list.close();
    if (!QDir().mkpath(old.path()))
        throw StepFailure{};

    const QSet<QString> brought(items.cbegin(), items.cend());
    for (const QString& item : currentItems(data)) {
        if (!brought.contains(item)) {
            setAside(data, item, old);
            reach(RestoreStep::ItemSetAside);
        }
    }
    for (const QString& item : items) {
        if (!exists(fresh.filePath(item)))
            continue; // moved in by an earlier run
        if (item == kArchiveFileName) {
            ReplaceArchive(data.filePath(item), fresh.filePath(item));
            reach(RestoreStep::ArchiveMoved);
            continue;
        }
        if (exists(data.filePath(item))) {
            setAside(data, item, old);
            reach(RestoreStep::ItemSetAside);
        }
        renameOver(fresh.filePath(item), data.filePath(item));
        reach(RestoreStep::ItemMoved);
    }
    syncPath(data.path(), true);
    removeAll(staging.path());
    reach(RestoreStep::Done);
}

QString stagingOf(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kStagingName);
}

} // namespace

void setFreeSpaceForTesting(std::function<qint64(const QString& dataFolder)> freeSpace)
{
    freeSpaceSeam() = std::move(freeSpace);
}

void setRestoreStepHookForTesting(std::function<void(RestoreStep)> hook)
{
    stepHook() = std::move(hook);
}

bool restorePending(const QString& dataFolder)
{
    return exists(QDir(stagingOf(dataFolder)).filePath(kListName));
}

bool completeInterruptedRestore(const QString& dataFolder, QString* message)
{
    const QString staging = stagingOf(dataFolder);
    if (!exists(staging))
        return true;
    try {
        if (restorePending(dataFolder))
            finishSwap(dataFolder);
        else
            removeAll(staging);
        return true;
    } catch (...) {
        if (message)
            *message = backup_texts::kRecoveryFailed.arg(causeOfCurrent());
        return false;
    }
}

Outcome restore(const QString& dataFolder, const QString& zipPath, const RestoreProgress& progress)
{
    Outcome outcome;
    if (!completeInterruptedRestore(dataFolder, &outcome.message))
        return outcome;

    // The zip is read once: checked as inspect checks it (and refused before anything is
    // unpacked when it would not fit beside the current files) while it is unpacked.
    const QDir staging(stagingOf(dataFolder));
    const QDir fresh(staging.filePath(kNewName));
    QStringList items;
    Inspection inspection;
    QString problem;
    try {
        if (!QDir().mkpath(fresh.path()))
            throw StepFailure{folderProblem(fresh.path()).value_or(FileProblem::Other)};
        ZipChecker checker(freeSpace(dataFolder));
        items = backup_unpack::unpack(zipPath, fresh.path(), checker, &inspection, progress);
        problem = inspection.message;
        // Durable before the list of items is: one sync of the disk for all the files rather
        // than one per file, then each folder.
        if (problem.isEmpty()) {
            syncFileSystemOf(fresh.path());
            syncFoldersUnder(fresh.path());
            reach(RestoreStep::Unpacked);
        }
    } catch (...) {
        problem = backup_texts::kRestoreFailed.arg(causeOfCurrent());
    }
    if (problem.isEmpty()) {
        const Outcome safety = makeAutomaticBackup(dataFolder, zipPath);
        outcome.zipPath = safety.zipPath;
        if (!safety.ok)
            problem = backup_texts::kNoSafetyCopy.arg(safety.message);
    }
    try {
        if (problem.isEmpty()) {
            const QString listPath = staging.filePath(kListName);
            writeSynced(listPath + QStringLiteral(".tmp"), items.join(QLatin1Char('\n')).toUtf8());
            renameOver(listPath + QStringLiteral(".tmp"), listPath);
            syncPath(staging.path(), true);
        }
    } catch (...) {
        problem = backup_texts::kRestoreFailed.arg(causeOfCurrent());
    }
    if (!problem.isEmpty()) {
        QDir(staging.path()).removeRecursively();
        outcome.message = problem;
        return outcome;
    }

    try {
        reach(RestoreStep::Committed);
        finishSwap(dataFolder);
    } catch (...) {
        outcome.message = backup_texts::kRestoreInterrupted.arg(causeOfCurrent());
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace backup
