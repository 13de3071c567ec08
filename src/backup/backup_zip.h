#pragma once

// Internal to the backup module: writing a zip of ours and reading one back, on libzip.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace backup_zip {

// The names a zip of ours may hold, and what each is.
inline const QString kManifestName = QStringLiteral("Ostrivel-copia.ini");
inline const QString kAttachmentFolderName = QStringLiteral("Documenti_Allegati");

enum class Kind {
    Manifest,
    Archive,
    PasswordStore,
    Photo,
    Attachment,       // a file in the attachments folder
    AttachmentFolder, // the attachments folder or a folder inside it
    Unsafe,           // absolute, with "..", "." or an empty part, a backslash or a drive
    Foreign,          // any other name: not a zip of ours
};
// What the name of an entry (a folder's ends in "/") is.
Kind kindOf(const QString& name);
// True for a file name of the data folder that is a photo ("<number>.jpg").
bool isPhotoName(const QString& name);

// One entry to write: `bytes` when `file` is empty, else the file's content, read while the zip
// is written. A name ending in "/" is a folder.
struct Source
{
    QString name;
    QByteArray bytes;
    QString file;
    bool compress = true;
};

// Writes the zip at `path`, which must not exist. libzip writes it under a temporary name
// beside `path` and renames it only when whole, then it is synced. Returns an empty text on
// success, else the cause in Italian (fileProblemText); no file is left behind then.
QString write(const QString& path, const std::vector<Source>& entries);

// How a read ended: `message` is empty when the zip was read through, else the message for the
// user (backup_texts), or visit's own message. `unreadable` tells a zip that could not be read
// (missing, not a file, a disk error) from one that was read and refused.
struct ReadEnd
{
    QString message;
    bool unreadable = false;
};

// Reads a zip of ours: every name is checked first (a path outside the folder, a link, a
// foreign name refuse the zip before anything is read), then every entry is read whole, its
// CRC checked, and handed to `visit` in the zip's order (a folder with empty bytes). The zip is
// opened only when it is a regular file, so a pipe in its place never makes the read wait.
using Visit =
    std::function<bool(const QString& name, Kind kind, const QByteArray& bytes, QString* message)>;
ReadEnd read(const QString& path, const Visit& visit);

} // namespace backup_zip
