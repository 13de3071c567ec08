#include "backup/unpack.h"

#include "backup/backup_texts.h"
#include "backup/backup_zip.h"
#include "backup/inspect.h"
#include "backup/restore_io.h"
#include "common/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace backup_unpack {

namespace {

using restore_io::failWithErrno;
using restore_io::StepFailure;

// Writes each entry's bytes as they are read into a new file of the staging folder.
class Unpacker final : public backup_zip::Sink
{
public:
    Unpacker(const QString& folder, backup::ZipChecker& checker,
             const backup::RestoreProgress& progress)
        : m_folder(folder), m_checker(checker), m_progress(progress)
    {
    }
    ~Unpacker() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    bool start(qint64 total, QString* message) override
    {
        m_total = total;
        return m_checker.start(total, message) && goOn(message);
    }
    bool begin(const backup_zip::Entry& entry, QString* message) override
    {
        if (!m_checker.begin(entry, message))
            return false;
        if (entry.kind == backup_zip::Kind::Manifest)
            return true;
        const QString path = m_folder.filePath(entry.name);
        if (entry.kind == backup_zip::Kind::AttachmentFolder) {
            makeFolder(path);
        } else {
            makeFolder(QFileInfo(path).path());
            m_fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0)
                failWithErrno();
        }
        const QString item = entry.name.section(QLatin1Char('/'), 0, 0);
        if (!m_itemSet.contains(item)) {
            m_itemSet.insert(item);
            m_items << item;
        }
        return true;
    }
    bool take(const char* bytes, qsizetype size, QString* message) override
    {
        if (!m_checker.take(bytes, size, message))
            return false;
        if (m_fd < 0)
            return true; // the description, which stays out of the data folder
        m_done += size;
        if (!writeWhole(m_fd, bytes, size))
            failWithErrno();
        return goOn(message);
    }
    bool end(const backup_zip::Entry& entry, QString* message) override
    {
        if (m_fd >= 0)
            closeWritten();
        return m_checker.end(entry, message) && goOn(message);
    }

    const QStringList& items() const { return m_items; }

private:
    // Tells the progress; false, with the message of a stopped restore, when it says stop.
    bool goOn(QString* message)
    {
        if (!m_progress || m_progress(m_done, m_total))
            return true;
        *message = backup_texts::kRestoreStopped;
        return false;
    }

    // Closes the file of the entry just read. The restore syncs all the files at once after.
    void closeWritten()
    {
        // On Linux a close broken by a signal has closed the file all the same.
        if (::close(std::exchange(m_fd, -1)) != 0 && errno != EINTR)
            failWithErrno();
    }

    // Makes a folder of the staging folder, once however many entries it holds.
    void makeFolder(const QString& path)
    {
        if (m_folders.contains(path))
            return;
        if (!QDir().mkpath(path))
            throw StepFailure{};
        m_folders.insert(path);
    }

    QDir m_folder;
    backup::ZipChecker& m_checker;
    QStringList m_items;
    QSet<QString> m_itemSet;
    QSet<QString> m_folders;
    int m_fd = -1;
    const backup::RestoreProgress& m_progress;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace

QStringList unpack(const QString& zipPath, const QString& folder, backup::ZipChecker& checker,
                   backup::Inspection* inspection, const backup::RestoreProgress& progress)
{
    Unpacker unpacker(folder, checker, progress);
    *inspection = checker.inspection(backup_zip::read(zipPath, unpacker));
    return unpacker.items();
}

} // namespace backup_unpack
