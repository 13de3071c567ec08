#pragma once

// Internal to the archive: raw record transfers on the archive and journal files, their error
// messages, syncing, the shared-locked block read every reader uses, and the steps a save passes
// (archive/archive_seams.h), where tests stop it.

#include "archive/archive_seams.h"
#include "common/regular_file.h"

#include <QString>
#include <QtGlobal>

#include <string>

class QFile;

namespace archive_io {

// Reports the step to the test hook, if there is one.
void reach(Step step);

// The file's name as messages show it.
std::string pathOf(const QFile& file);

// A failure of a QFile call: the file's own error text, and the cause of the errno it left.
[[noreturn]] void fail(const QFile& file, const std::string& what);
// A failure of openRegularFile.
[[noreturn]] void failOpen(const QString& path, const std::string& what,
                           const OpenFailure& failure);
// A failure of a direct OS call: the text of its error code.
[[noreturn]] void failOs(const QFile& file, const std::string& what, int error);
// A transfer that moved `done` bytes of `expected`; the errno of the call that stopped it is
// added when the file reports no error of its own.
[[noreturn]] void failShort(const QFile& file, const char* what, qint64 done, qint64 expected,
                            int error);

// The number of whole records in `size` bytes of the file; throws ArchiveError (too large) when
// it is beyond what a record number can count.
int cardCountOf(const QFile& file, qint64 size);

// Reads up to `size` bytes at `offset` without moving the file position and without any lock;
// fewer only at the end of the file. Throws ArchiveError on a failing read.
qint64 readAt(const QFile& file, qint64 offset, char* out, qint64 size);

// Writes all `size` bytes at `offset`, reporting `half` (midway, when a hook is set) and `done`.
// Throws ArchiveError on a short or failing write.
void writeAt(QFile& file, qint64 offset, const char* data, qint64 size, Step half, Step done);

// Writes all `size` bytes at `offset` in one go, passing no step.
void writeWholeAt(QFile& file, qint64 offset, const char* data, qint64 size);

// A restore may have put another file in the archive's place (ReplaceArchive) since this one
// was opened: a write to this one would be lost. Checked under the write lock, which the
// restore takes too.
void checkStillInPlace(const QFile& file);

// Flushes and syncs the file's data to disk; throws ArchiveError when it cannot.
void syncToDisk(QFile& file);

// Syncs the folder holding `path`, so that a file just created there survives a power loss.
// A folder that cannot be opened or synced on this system is skipped; a disk error throws.
void syncFolderOf(const QString& path);

// Reads up to `count` whole records from the 0-based `first` into `out` under a shared lock on
// the whole archive file, with the record of a valid journal laid over its place. Returns the
// number of records read: fewer at the end of the file, 0 from CardCount on. Throws
// ArchiveError on a negative range or a failing lock or read.
int readBlock(QFile& archive, const QString& journalPath, int first, int count, char* out);

// As readBlock, under a lock the caller holds, in a file of `size` bytes as seen under that
// lock. It touches only the file's handle, so several threads may call it on one file at once.
int readBlockUnlocked(const QFile& archive, qint64 size, const QString& journalPath, int first,
                      int count, char* out);

} // namespace archive_io
