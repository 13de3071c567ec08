#pragma once

// Backups of the data folder: one zip file holding the archive, the photos, the attachments
// folder, the password store, the movement journal and the settings as they were at one
// moment, and the restore of such a zip. A restore gives back the folder as the zip holds it: a
// journal or settings file the zip does not hold is set aside (it is in the automatic backup
// taken first).
//
// A zip of ours holds "Magazzino.pro", "unins000.dll", "Movimenti.csv", "Impostazioni.ini", the
// photos "<number>.jpg", the files of "Documenti_Allegati/" and a description "Ostrivel-copia.ini"
// (the number of cards, the moment of the copy, the number of photos and attachments). The archive
// is read under its shared lock, with the card of a rewrite being completed in its place, so no
// card of it is torn. Every function here fails with an Outcome or a message in Italian, for the
// user; none throws.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace backup {

struct Outcome
{
    bool ok = false;
    QString zipPath; // the zip made (backups) or the automatic backup taken first (restore)
    QString message; // Italian, for the user, when !ok
};

// The name of a backup taken at `moment`: Ostrivel-copia-AAAA-MM-GG-hhmmss.zip.
QString backupFileName(const QDateTime& moment);

// The folder of the automatic backups inside the data folder. A backup never holds it.
QString automaticFolder(const QString& dataFolder);
// How many automatic backups are kept; older ones are deleted. A backup the user made
// elsewhere is never touched.
inline constexpr int kAutomaticKept = 10;

// True when `destination` is the data folder or a folder inside it, whatever links lead there:
// a backup the user makes is never kept there, where it would share the fate of the data.
bool insideDataFolder(const QString& destination, const QString& dataFolder);

// A backup of the data folder written into `destinationFolder` (which must exist and not be
// insideDataFolder), under a temporary name first and renamed when whole; a failure (a full
// disk) leaves no zip behind, and the temporary files of earlier backups into that folder that
// were killed while they wrote are removed.
// `progress`, when given, is told the part written so far (0 to 1); false from it stops the
// backup, which then leaves no zip and says so.
Outcome makeUserBackup(const QString& dataFolder, const QString& destinationFolder,
                       const std::function<bool(double part)>& progress = {});
// A backup into automaticFolder (made when missing), before imports and restores; keeps the
// last kAutomaticKept automatic backups, and `spare` (the backup a restore is about to use)
// whatever its age.
Outcome makeAutomaticBackup(const QString& dataFolder, const QString& spare = QString());

struct Contents
{
    qint64 cards = 0;
    QDateTime taken;
    int photos = 0;
    int attachments = 0;
    qint64 bytes = 0; // what the archive, the photos, the attachments and the store take
};

// What reading a zip through found: it is whole and a restore would take it, it could not be
// read (missing, not a file, a disk error), or it was read and is refused (damaged, not ours,
// a path outside the folder, a password store no one could log in with).
enum class ZipState { Whole, Unreadable, Refused };
struct Inspection
{
    ZipState state = ZipState::Refused;
    Contents contents; // when Whole
    QString message;   // Italian, for the user, when not Whole
};

// Told the bytes read (or unpacked) so far and the bytes in all; false stops the step.
using RestoreProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads a zip through and runs every check a restore runs on it but for the free space: one of
// ours, whole (every entry's CRC checked), every path inside the folder (no "../", no absolute
// path, no link), a password store that lets a password in. Writes nothing.
Inspection inspectZip(const QString& zipPath);
// The same, as true when the zip is whole; otherwise false with the reason in `message`.
// Either pointer may be null. `progress`, when given, is told the bytes read so far and in all;
// false from it stops the reading, with backup_texts::kCheckStopped as the reason.
bool inspect(const QString& zipPath, Contents* contents, QString* message,
             const RestoreProgress& progress = {});

// Replaces the data folder's archive, photos, attachments, password store, journal and settings
// with the zip's.
// The zip is read once, in chunks: checked as inspect checks it while it is unpacked beside the
// current files, and refused before anything is unpacked when its files would take more than
// the free space of the data folder's disk. The current files are then saved as an automatic
// backup, and the files are swapped in, the archive under the archive's write lock. A failure
// before the swap changes nothing; an interruption during it is finished by
// completeInterruptedRestore, so the folder is the old one or the new one.
// `progress`, when given, is told the bytes unpacked so far and in all while the zip is
// unpacked; false from it stops the restore there, which then changes nothing and says so.
Outcome restore(const QString& dataFolder, const QString& zipPath,
                const RestoreProgress& progress = {});

// Finishes a restore that was interrupted during its swap (a crash, a power loss), or throws
// away one interrupted before it. Called at start-up by the window program. Returns false with
// a message when the folder could not be put right.
bool completeInterruptedRestore(const QString& dataFolder, QString* message);
// True when a restore was interrupted in this folder and not yet completed.
bool restorePending(const QString& dataFolder);

// The points a restore passes, for the fault tests.
enum class RestoreStep {
    Unpacked,     // the zip unpacked into the staging folder, nothing swapped yet
    Committed,    // the staging folder marked whole: from here on the restore rolls forward
    ItemSetAside, // a current file or folder moved out of the way of the zip's
    ItemMoved,    // one more file or folder of the zip moved into its place
    ArchiveMoved, // the archive swapped in, under the write lock
    Done,         // staging folder removed
};
// Test seam: every following restore step is reported to `hook`, which may throw to stop
// the restore there; an empty function ends it.
void setRestoreStepHookForTesting(std::function<void(RestoreStep)> hook);

} // namespace backup
