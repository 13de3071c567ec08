#include "backup/backup_zip.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "backup/backup_texts.h"
#include "backup/zip_output.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace backup_zip {

bool isPhotoName(const QString& name)
{
    // Anchored at the very end: "$" would let a name end in a line break.
    static const QRegularExpression photo(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.jpg")));
    return photo.match(name).hasMatch();
}

Kind kindOf(const QString& name)
{
    const bool folder = name.endsWith(QLatin1Char('/'));
    const QString path = folder ? name.chopped(1) : name;
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')))
        return Kind::Unsafe;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return Kind::Unsafe;
    }
    if (parts.first() == kAttachmentFolderName)
        return folder             ? Kind::AttachmentFolder
               : parts.size() > 1 ? Kind::Attachment
                                  : Kind::Foreign;
    if (parts.size() > 1 || folder)
        return Kind::Foreign;
    if (path == kManifestName)
        return Kind::Manifest;
    if (path == kArchiveFileName)
        return Kind::Archive;
    if (path == kStoreFileName)
        return Kind::PasswordStore;
    return isPhotoName(path) ? Kind::Photo : Kind::Foreign;
}

namespace {

struct ZipCloser
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// The cause of a libzip error, in the user's words.
QString causeOf(const zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return fileProblemText(fileProblemOf(zip_error_code_system(error)));
    return fileProblemText(FileProblem::Other);
}

QString causeOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString cause = causeOf(&error);
    zip_error_fini(&error);
    return cause;
}

} // namespace

QString write(const QString& path, const std::vector<Source>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_output::create(path, &error);
    ZipPtr zip(output ? zip_open_from_source(output, ZIP_CREATE | ZIP_EXCL, &error) : nullptr);
    if (!zip) {
        if (output)
            zip_source_free(output);
        const QString cause = causeOf(&error);
        zip_error_fini(&error);
        return cause;
    }
    zip_error_fini(&error);
    for (const Source& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(zip.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                entry.file.isEmpty()
                    ? zip_source_buffer(zip.get(), entry.bytes.constData(),
                                        zip_uint64_t(entry.bytes.size()), 0)
                    : zip_source_file(zip.get(), QFile::encodeName(entry.file).constData(), 0, -1);
            if (!source)
                return causeOf(zip_get_error(zip.get()));
            index = zip_file_add(zip.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
            // The fastest deflate: the archive's blank-padded records shrink almost as much as
            // with the best, in a fraction of the time.
            if (index < 0) {
                zip_source_free(source);
            } else if (zip_set_file_compression(zip.get(), zip_uint64_t(index),
                                                entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                                entry.compress ? 1 : 0) != 0) {
                index = -1;
            }
        }
        if (index < 0)
            return causeOf(zip_get_error(zip.get()));
    }
    // On failure the temporary file is removed (zip_output); the zip stays open and is
    // discarded. On success the zip was synced before it took its name.
    if (zip_close(zip.get()) != 0)
        return causeOf(zip_get_error(zip.get()));
    (void)zip.release();
    return QString();
}

namespace {

// True when the entry is stored as a link (a Unix mode in its external attributes).
bool isLink(zip_t* zip, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(mode_t(attributes >> 16));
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
QString twiceNamed(const std::vector<std::pair<QString, Kind>>& names)
{
    QSet<QString> seen;
    QSet<QString> files;
    QSet<QString> folders;
    for (const auto& [name, kind] : names) {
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

// Checks every name before anything is read; fills `names` with each entry's name and kind.
// Returns the refusal, or an empty text.
QString checkNames(zip_t* zip, std::vector<std::pair<QString, Kind>>* names)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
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
        names->emplace_back(name, kind);
    }
    if (!manifest)
        return backup_texts::kNotOurs;
    const QString twice = twiceNamed(*names);
    if (!twice.isEmpty())
        return backup_texts::kTwiceNamed.arg(twice);
    return QString();
}

} // namespace

ReadEnd read(const QString& path, const Visit& visit)
{
    ReadEnd end;
    bool twice = false;
    const ZipPtr zip = openForReading(path, &end, &twice);
    if (!zip)
        return end;
    std::vector<std::pair<QString, Kind>> names;
    if (const QString refusal = checkNames(zip.get(), &names); !refusal.isEmpty())
        return ReadEnd{refusal};
    // Two names libzip found equal but that read differently (one of them not in UTF-8): a zip
    // opened without its consistency checks is never read on.
    if (twice)
        return ReadEnd{backup_texts::kDamaged.arg(QFileInfo(path).fileName())};
    const zip_int64_t count = zip_int64_t(names.size());
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto& [name, kind] = names[size_t(i)];
        QByteArray bytes;
        if (kind != Kind::AttachmentFolder) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(1) << 31)
                return ReadEnd{backup_texts::kDamaged.arg(name)};
            FilePtr file(zip_fopen_index(zip.get(), zip_uint64_t(i), 0));
            if (!file)
                return ReadEnd{backup_texts::kDamaged.arg(name)};
            bytes.resize(qsizetype(stat.size));
            // Read one byte past the size: the CRC is checked when the end is reached.
            QByteArray extra(1, '\0');
            const zip_int64_t got = zip_fread(file.get(), bytes.data(), zip_uint64_t(bytes.size()));
            const zip_int64_t more = zip_fread(file.get(), extra.data(), 1);
            if (got != zip_int64_t(bytes.size()) || more != 0)
                return ReadEnd{backup_texts::kDamaged.arg(name)};
        }
        QString message;
        if (!visit(name, kind, bytes, &message))
            return ReadEnd{message};
    }
    return ReadEnd{};
}

} // namespace backup_zip
