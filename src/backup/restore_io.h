#pragma once

// Internal to the backup module: the file steps of a restore, each failing by throwing
// StepFailure with its cause.

#include "common/file_problem.h"

#include <QByteArray>
#include <QString>

namespace restore_io {

// A failing step of a restore, with its cause.
struct StepFailure
{
    FileProblem problem = FileProblem::Other;
};

// Throws the StepFailure of the current errno.
[[noreturn]] void failWithErrno();

// The cause of whatever a step threw, in the user's words; called inside a catch block.
QString causeOfCurrent();

// Syncs a file or a folder to the disk. A file system that cannot sync a folder is no failure.
void syncPath(const QString& path, bool folder);
// Syncs the whole file system holding `path`: every file written on it, in one step.
void syncFileSystemOf(const QString& path);
// Syncs the folder at `path` and every folder inside it, each once.
void syncFoldersUnder(const QString& path);
// Writes `bytes` as the whole file at `path` and syncs it.
void writeSynced(const QString& path, const QByteArray& bytes);

bool exists(const QString& path);
// Removes a file, or a folder with everything in it; nothing when there is none.
void removeAll(const QString& path);
void renameOver(const QString& from, const QString& to);

} // namespace restore_io
