#pragma once

// The test seams of backup/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard in
// tests/support (backup_seam_guards.h).

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace backup {

// The free space a restore finds on the disk of the data folder (given its path), in bytes.
void setFreeSpaceForTesting(std::function<qint64(const QString& dataFolder)> freeSpace);

// The removable drives the folder dialog of a backup suggests (removableDrives).
void setRemovableDrivesForTesting(std::function<QStringList(const QString& dataFolder)> drives);

} // namespace backup
