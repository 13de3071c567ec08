#pragma once

// Internal to the backup module: writing a zip of ours and reading one back, on libzip.

#include <QByteArray>
#include <QString>

#include <vector>

namespace backup_zip {

// The names a zip of ours may hold, and what each is.
inline const QString kManifestName = QStringLiteral("Ostrivel-copia.ini");
inline const QString kAttachmentFolderName = QStringLiteral("Documenti_Allegati");
// The largest description read: ours is about a hundred bytes.
inline constexpr qint64 kManifestLimit = 16 * 1024;
// The most entries (files and folders) a backup may hold: a restore creates and moves each one,
// and at this many it still ends within seconds. A backup refuses a folder beyond it, so what
// it writes a restore takes back.
inline constexpr qint64 kEntryLimit = 100'000;

enum class Kind {
    Manifest,
    Archive,
    PasswordStore,
    Movements, // the movement journal
    Settings,  // the settings file of ours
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

// One entry to write: the content of `file`, or else of the open `descriptor` (from its start;
// it stays the caller's), read while the zip is written, or else `bytes`. A name ending in "/"
// is a folder.
struct Source
{
    QString name;
    QByteArray bytes;
    QString file;
    bool compress = true;
    int descriptor = -1;
};

// Writes the zip at `path`, which must not exist, through zip_output: under a temporary name
// beside `path`, synced and renamed only when whole. Returns an empty text on success, else the
// cause in Italian (fileProblemText); no file is left behind then. `progress`, when given, is
// told the part of the files read so far (0 to 1) while the entries are packed; false from it
// stops the write, in the middle of a file too, which then leaves no file and answers kStopped.
using WriteProgress = std::function<bool(double part)>;
inline const QString kStopped = QStringLiteral("stopped");
QString write(const QString& path, const std::vector<Source>& entries,
              const WriteProgress& progress = {});

// How a read ended: `message` is empty when the zip was read through, else the message for the
// user (backup_texts), or the sink's own message. `unreadable` tells a zip that could not be
// read (missing, not a file, a disk error) from one that was read and refused.
struct ReadEnd
{
    QString message;
    bool unreadable = false;
};

// One entry as a read hands it on: `size` is the number of bytes it unpacks to, as the zip
// declares it; the read checks that the entry holds exactly that many.
struct Entry
{
    QString name;
    Kind kind = Kind::Foreign;
    qint64 size = 0;
};

// What a read does with a zip's entries. Each function returns false, with the message for the
// user, to stop the read; it may also throw, and the exception leaves the read.
class Sink
{
public:
    virtual ~Sink() = default;
    // Every name was checked; `total` is what the entries unpack to, the description aside.
    virtual bool start(qint64 total, QString* message) = 0;
    // Before the bytes of `entry` (a folder has none).
    virtual bool begin(const Entry& entry, QString* message) = 0;
    // The next bytes of the entry begun, in order, never more than kChunk at a time.
    virtual bool take(const char* bytes, qsizetype size, QString* message) = 0;
    // The entry begun was read whole: as many bytes as declared, its CRC checked.
    virtual bool end(const Entry& entry, QString* message) = 0;
};

// How many bytes of an entry are unpacked at a time: whatever its size, a read holds no more.
inline constexpr qsizetype kChunk = 1024 * 1024;

// Reads a zip of ours, each entry streamed to `sink` in the zip's order. Every name is checked
// first (a path outside the folder, a link, a foreign name, a name used twice refuse the zip
// before anything is read); then each entry is read in chunks, and refused as damaged should
// it unpack to more or fewer bytes than it declares, or fail its CRC. The zip is opened only
// when it is a regular file, so a pipe in its place never makes the read wait.
ReadEnd read(const QString& path, Sink& sink);

} // namespace backup_zip
