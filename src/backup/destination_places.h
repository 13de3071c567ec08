#pragma once

// Where the folder dialog of a backup the user makes opens, and which removable drives it
// suggests: places outside the data folder, since a backup kept with the data is lost with it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace backup {

// A mounted file system as the system tells of it (QStorageInfo).
struct Volume
{
    QString rootPath;  // where it is mounted
    QByteArray device; // the device it is mounted from, "/dev/sdb1" or "tmpfs"
    bool readOnly = false;
    bool ready = false;
};

// The mount points of the removable drives among `volumes`, in their order: ready, writable,
// mounted from a device file under /media/ or /run/media/, where the desktop mounts a USB
// stick or a memory card. A drive that holds the data folder, or lies inside it, is left out.
QStringList removableFolders(const QList<Volume>& volumes, const QString& dataFolder);

// The removable drives mounted now (removableFolders of the mounted file systems). Tests
// replace the list (backup_seams.h).
QStringList removableDrives(const QString& dataFolder);

struct DialogPlaces
{
    QString dataFolder;
    QString remembered;    // the folder the last backup of this run went into; empty when none
    QString documents;     // the user's documents folder
    QString home;          // the user's home folder
    QStringList removable; // removableFolders
};

// The places of this machine and user: the documents folder, the home folder and the
// removable drives mounted now.
DialogPlaces dialogPlaces(const QString& dataFolder, const QString& remembered);

// The folder the dialog opens in: the remembered folder, else the first removable drive, else
// the documents folder, else the home folder, each only when it is a folder outside the data
// folder; else the root folder.
QString startFolder(const DialogPlaces& places);

} // namespace backup
