#include "backup/backup_texts.h"
#include "backup/backup_zip.h"
#include "backup/size_text.h"
#include "backup/zip_handles.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Reading a zip of ours: its names first, then each entry streamed in chunks.

namespace backup_zip {

namespace {

// The largest size an entry may declare: beyond it no disk could hold it, and sums of sizes
// stay far from overflowing.
constexpr qint64 kLargestEntry = qint64(1) << 60;

// How a read of an entry ended that libzip could not carry through: a disk error reading the
// zip makes it unreadable, anything else (a CRC, compressed data that is not) damaged.
ReadEnd failedRead(const zip_error_t* error, const QString& name)
{
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_READ || code == ZIP_ER_SEEK)
        return ReadEnd{backup_texts::kCannotOpen.arg(causeOf(error)), true};
    return ReadEnd{backup_texts::kDamaged.arg(name)};
}

// True when the entry is stored as a link (a Unix mode in its external attributes).
bool isLink(zip_t* zip, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(mode_t(attributes >> 16));
}

quint64 littleEndian(const unsigned char* bytes, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The number of entries the end of the zip at `fd` declares (its end record, or the 64-bit one
// it points to); nothing when no end record is found, which libzip then reports. Read before
// libzip opens the zip: libzip reads every entry's header as it opens, which for millions of
// entries takes seconds and gigabytes before the count can be refused.
std::optional<quint64> declaredEntries(int fd)
{
    constexpr qint64 kEndSize = 22;
    constexpr qint64 kLocatorSize = 20;
    constexpr qint64 kLongestComment = 0xFFFF;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < kEndSize)
        return std::nullopt;
    const qint64 tail = std::min<qint64>(st.st_size, kEndSize + kLongestComment + kLocatorSize);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(tail));
    const qint64 from = st.st_size - tail;
    if (::pread(fd, bytes.data(), bytes.size(), off_t(from)) != ssize_t(tail))
        return std::nullopt;
    for (qint64 at = tail - kEndSize; at >= 0; --at) {
        const unsigned char* end = bytes.data() + at;
        if (littleEndian(end, 4) != 0x06054b50)
            continue;
        const quint64 count = littleEndian(end + 10, 2);
        if (count != 0xFFFF || at < kLocatorSize)
            return count;
        const unsigned char* locator = end - kLocatorSize;
        if (littleEndian(locator, 4) != 0x07064b50)
            return count;
        unsigned char end64[40];
        if (::pread(fd, end64, sizeof end64, off_t(littleEndian(locator + 8, 8))) !=
                ssize_t(sizeof end64) ||
            littleEndian(end64, 4) != 0x06064b50)
            return count;
        return littleEndian(end64 + 32, 8);
    }
    return std::nullopt;
}

// Opens the zip at `path` for reading once it is known to be a regular file; nothing, with how
// the read ends, when it cannot be opened or is not a zip. A zip holding two entries of one
// name is opened all the same, `twice` set, for checkNames to name the entry.
ZipPtr openForReading(const QString& path, ReadEnd* end, bool* twice)
{
    QFile file;
    if (const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::ReadOnly)) {
        *end = {backup_texts::kCannotOpen.arg(fileProblemText(failure->problem)), true};
        return nullptr;
    }
    // libzip reads through a descriptor of its own, and closes the one it is given on success.
    const int descriptor = ::dup(file.handle());
    if (descriptor < 0) {
        *end = {backup_texts::kCannotOpen.arg(fileProblemText(fileProblemOf(errno))), true};
        return nullptr;
    }
    file.close();
    if (const std::optional<quint64> count = declaredEntries(descriptor);
        count && *count > quint64(kEntryLimit)) {
        ::close(descriptor);
        *end = {backup_texts::kTooManyEntries.arg(
            backup_size::countText(qint64(std::min<quint64>(*count, quint64(kLargestEntry)))),
            backup_size::countText(kEntryLimit))};
        return nullptr;
    }
    int code = 0;
    ZipPtr zip(zip_fdopen(descriptor, ZIP_CHECKCONS, &code));
    *twice = !zip && code == ZIP_ER_EXISTS;
    if (*twice)
        zip.reset(zip_fdopen(descriptor, 0, &code));
    if (zip)
        return zip;
    ::close(descriptor);
    if (code == ZIP_ER_NOZIP)
        *end = {backup_texts::kNotOurs};
    else if (code == ZIP_ER_INCONS || code == ZIP_ER_CRC)
        *end = {backup_texts::kDamaged.arg(QFileInfo(path).fileName())};
    else
        *end = {backup_texts::kCannotOpen.arg(causeOfCode(code)), true};
    return nullptr;
}

// A name that two entries hold, or the name of a file that is also a folder (given, or implied
// by a path inside it); empty when there is none. A folder may be implied and given both.
QString twiceNamed(const std::vector<Entry>& names)
{
    QSet<QString> seen;
    QSet<QString> files;
    QSet<QString> folders;
    for (const auto& [name, kind, size] : names) {
        if (seen.contains(name))
            return name;
        seen.insert(name);
        const bool folder = kind == Kind::AttachmentFolder;
        const QString path = folder ? name.chopped(1) : name;
        (folder ? folders : files).insert(path);
        for (qsizetype slash = path.lastIndexOf(u'/'); slash > 0;
             slash = path.lastIndexOf(u'/', slash - 1))
            folders.insert(path.left(slash));
    }
    for (const QString& file : files) {
        if (folders.contains(file))
            return file;
    }
    return QString();
}

// Checks every name before anything is read; fills `names` with each entry's name, kind and
// declared size. Returns the refusal, or an empty text.
QString checkNames(zip_t* zip, std::vector<Entry>* names)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count > kEntryLimit)
        return backup_texts::kTooManyEntries.arg(backup_size::countText(count),
                                                 backup_size::countText(kEntryLimit));
    bool manifest = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const Kind kind = kindOf(name);
        if (kind == Kind::Unsafe)
            return backup_texts::kUnsafePath.arg(name);
        if (isLink(zip, zip_uint64_t(i)))
            return backup_texts::kLink.arg(name);
        if (kind == Kind::Foreign)
            return backup_texts::kNotOurs;
        manifest = manifest || kind == Kind::Manifest;
        qint64 size = 0;
        if (kind != Kind::AttachmentFolder) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            // Any size a disk could hold is fine; more than that is a damaged directory.
            if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(kLargestEntry))
                return backup_texts::kDamaged.arg(name);
            size = qint64(stat.size);
        }
        names->push_back({name, kind, size});
    }
    if (!manifest)
        return backup_texts::kNotOurs;
    const QString twice = twiceNamed(*names);
    if (!twice.isEmpty())
        return backup_texts::kTwiceNamed.arg(twice);
    return QString();
}

// Reads the entry at `index` through to the sink: exactly `entry.size` bytes, in chunks into
// `buffer`, and one read more, which finds the end and makes libzip check the CRC. Returns how
// the read of the entry ended.
ReadEnd readEntry(zip_t* zip, zip_uint64_t index, const Entry& entry, std::vector<char>& buffer,
                  Sink& sink)
{
    QString message;
    if (!sink.begin(entry, &message))
        return ReadEnd{message};
    if (entry.kind != Kind::AttachmentFolder) {
        FilePtr file(zip_fopen_index(zip, index, 0));
        if (!file)
            return ReadEnd{backup_texts::kDamaged.arg(entry.name)};
        qint64 left = entry.size;
        for (;;) {
            const qint64 asked = std::min<qint64>(qint64(buffer.size()), left + 1);
            const zip_int64_t got = zip_fread(file.get(), buffer.data(), zip_uint64_t(asked));
            if (got < 0)
                return failedRead(zip_file_get_error(file.get()), entry.name);
            if (got == 0)
                break;
            if (got > left) // more than declared: a zip that lies about its sizes
                return ReadEnd{backup_texts::kDamaged.arg(entry.name)};
            left -= got;
            if (!sink.take(buffer.data(), qsizetype(got), &message))
                return ReadEnd{message};
        }
        if (left != 0)
            return ReadEnd{backup_texts::kDamaged.arg(entry.name)};
    }
    if (!sink.end(entry, &message))
        return ReadEnd{message};
    return ReadEnd{};
}

} // namespace

ReadEnd read(const QString& path, Sink& sink)
{
    ReadEnd end;
    bool twice = false;
    const ZipPtr zip = openForReading(path, &end, &twice);
    if (!zip)
        return end;
    std::vector<Entry> entries;
    if (const QString refusal = checkNames(zip.get(), &entries); !refusal.isEmpty())
        return ReadEnd{refusal};
    // Two names libzip found equal but that read differently (one of them not in UTF-8): a zip
    // opened without its consistency checks is never read on.
    if (twice)
        return ReadEnd{backup_texts::kDamaged.arg(QFileInfo(path).fileName())};
    qint64 total = 0;
    for (const Entry& entry : entries) {
        if (entry.kind != Kind::Manifest)
            total = std::min(total + entry.size, kLargestEntry); // no overflow, whatever is said
    }
    QString message;
    if (!sink.start(total, &message))
        return ReadEnd{message};
    std::vector<char> buffer(static_cast<std::size_t>(kChunk));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReadEnd entryEnd = readEntry(zip.get(), zip_uint64_t(i), entries[i], buffer, sink);
        if (!entryEnd.message.isEmpty())
            return entryEnd;
    }
    return ReadEnd{};
}

} // namespace backup_zip
