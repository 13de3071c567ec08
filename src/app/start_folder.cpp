#include "app/start_folder.h"

#include "access/access_error.h"
#include "access/password_store.h"
#include "archive/archive.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

StartFolder prepareDataFolder(const FolderInputs& inputs)
{
    const DataFolder found = findDataFolder(inputs);
    if (found.source == FolderSource::Program)
        return {found.path, {}};

    bool made = false;
    if (found.source == FolderSource::User) {
        // The user's own data folder is private: what the program makes there from now on, the
        // folder itself when it is new, and a folder an older version left open to everyone.
        keepNewFilesPrivate();
        if (!QFileInfo::exists(found.path)) {
            if (!QDir().mkpath(found.path))
                return {{},
                        QStringLiteral("Impossibile creare la cartella dei dati %1.")
                            .arg(shown(found.path))};
            made = true;
        } else if (!makeFolderPrivate(found.path)) {
            qWarning("Could not make the data folder %s private", qPrintable(found.path));
        }
    }
    if (const std::optional<QString> refusal = chosenFolderRefusal(found.path)) {
        if (made)
            QDir(found.path).removeRecursively();
        return {{}, *refusal};
    }

    // A new folder starts with the first password of the user guide.
    const QDir folder(found.path);
    if (!QFileInfo::exists(folder.filePath(kStoreFileName)) &&
        !QFileInfo::exists(folder.filePath(kArchiveFileName))) {
        try {
            createInitialStore(found.path);
        } catch (const AccessError& error) {
            qWarning("Creating the password store failed: %s", error.what());
            if (made)
                QDir(found.path).removeRecursively();
            return {{},
                    QStringLiteral("Impossibile preparare la cartella dei dati %1: non "
                                   "\u00E8 possibile scriverci la password iniziale.")
                        .arg(shown(found.path))};
        }
    }
    return {found.path, {}};
}
