#include "backup/destination_places.h"

#include "backup/backup.h"
#include "backup/backup_seams.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <functional>

namespace backup {

namespace {

std::function<QStringList(const QString&)>& removableSeam()
{
    static std::function<QStringList(const QString&)> seam;
    return seam;
}

bool mountedByDesktop(const QString& rootPath)
{
    return rootPath.startsWith(QLatin1String("/media/")) ||
           rootPath.startsWith(QLatin1String("/run/media/"));
}

// Whether `inner` is `outer` or lies below it, by their names.
bool holds(const QString& outer, const QString& inner)
{
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// A folder the dialog may open in.
bool usable(const QString& folder, const QString& dataFolder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !insideDataFolder(folder, dataFolder);
}

} // namespace

void setRemovableDrivesForTesting(std::function<QStringList(const QString& dataFolder)> drives)
{
    removableSeam() = std::move(drives);
}

QStringList removableFolders(const QList<Volume>& volumes, const QString& dataFolder)
{
    // Mount points are told without links; the data folder's own name may go through one.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QString data = canonical.isEmpty() ? QDir::cleanPath(dataFolder) : canonical;
    QStringList folders;
    for (const Volume& volume : volumes) {
        const QString root = QDir::cleanPath(volume.rootPath);
        if (!volume.ready || volume.readOnly || !volume.device.startsWith("/dev/") ||
            !mountedByDesktop(root) || holds(root, data) || holds(data, root))
            continue;
        folders << root;
    }
    return folders;
}

QStringList removableDrives(const QString& dataFolder)
{
    if (removableSeam())
        return removableSeam()(dataFolder);
    QList<Volume> volumes;
    for (const QStorageInfo& mounted : QStorageInfo::mountedVolumes())
        volumes.append({mounted.rootPath(), mounted.device(), mounted.isReadOnly(),
                        mounted.isValid() && mounted.isReady()});
    return removableFolders(volumes, dataFolder);
}

DialogPlaces dialogPlaces(const QString& dataFolder, const QString& remembered)
{
    return {dataFolder, remembered,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
            removableDrives(dataFolder)};
}

QString startFolder(const DialogPlaces& places)
{
    QStringList candidates{places.remembered};
    candidates << places.removable << places.documents << places.home;
    for (const QString& folder : std::as_const(candidates)) {
        if (usable(folder, places.dataFolder))
            return folder;
    }
    return QDir::rootPath();
}

} // namespace backup
