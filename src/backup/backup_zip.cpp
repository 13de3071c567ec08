#include "backup/backup_zip.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "backup/zip_handles.h"
#include "backup/zip_input.h"
#include "backup/zip_output.h"
#include "stock/alert_settings.h"
#include "stock/movement.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <zip.h>

#include <sys/stat.h>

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
    if (path == kMovementsFileName)
        return Kind::Movements;
    if (path == kSettingsFileName)
        return Kind::Settings;
    return isPhotoName(path) ? Kind::Photo : Kind::Foreign;
}

namespace {

int onCancel(zip_t*, void* data)
{
    return static_cast<zip_input::Reads*>(data)->stopped ? 1 : 0;
}

// The bytes the file or descriptor of `entry` holds now; 0 when it cannot be told (its read
// then fails in its turn).
qint64 sizeOf(const Source& entry)
{
    struct stat st;
    const int rc = entry.file.isEmpty() ? ::fstat(entry.descriptor, &st)
                                        : ::stat(QFile::encodeName(entry.file).constData(), &st);
    return rc == 0 ? qint64(st.st_size) : 0;
}

} // namespace

QString write(const QString& path, const std::vector<Source>& entries,
              const WriteProgress& progress)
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
    zip_input::Reads reads;
    reads.progress = progress;
    for (const Source& entry : entries) {
        if (!entry.file.isEmpty() || entry.descriptor >= 0)
            reads.total += sizeOf(entry);
    }
    for (const Source& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(zip.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                entry.file.isEmpty() && entry.descriptor < 0
                    ? zip_source_buffer(zip.get(), entry.bytes.constData(),
                                        zip_uint64_t(entry.bytes.size()), 0)
                    : zip_input::create(zip.get(), entry.file, entry.descriptor, reads);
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
    // The entries are read and packed as the zip is closed: that is where the progress runs,
    // from the reads of the files (zip_input), which also stop it; libzip's own check between
    // entries stops it where no file is read.
    zip_register_cancel_callback_with_state(zip.get(), onCancel, nullptr, &reads);
    // On failure the temporary file is removed (zip_output); the zip stays open and is
    // discarded. On success the zip was synced before it took its name.
    if (zip_close(zip.get()) != 0)
        return reads.stopped ? kStopped : causeOf(zip_get_error(zip.get()));
    (void)zip.release();
    if (progress && reads.toldAt < reads.total)
        progress(1.0);
    return QString();
}

} // namespace backup_zip
