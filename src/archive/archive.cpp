#include "archive/archive.h"

#include "common/program_folder.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;

[[noreturn]] void fail(const QFile& file, const char* what)
{
    throw ArchiveError(std::string(what) + ": " + file.errorString().toStdString());
}

// An exclusive lock on the whole file, held while the object lives.
class WriteLock
{
public:
    explicit WriteLock(QFile& file) : m_file(file)
    {
#ifdef Q_OS_WIN
        OVERLAPPED ov{};
        if (!LockFileEx(handle(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov))
            throw ArchiveError("lock failed");
#else
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        while (fcntl(m_file.handle(), F_SETLKW, &fl) == -1) {
            if (errno != EINTR)
                throw ArchiveError("lock failed");
        }
#endif
    }
    ~WriteLock()
    {
#ifdef Q_OS_WIN
        OVERLAPPED ov{};
        UnlockFileEx(handle(), 0, MAXDWORD, MAXDWORD, &ov);
#else
        struct flock fl
        {
        };
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fcntl(m_file.handle(), F_SETLK, &fl);
#endif
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
#ifdef Q_OS_WIN
    HANDLE handle() const
    {
        return reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle()));
    }
#endif
    QFile& m_file;
};

void syncToDisk(QFile& file)
{
    if (!file.flush())
        fail(file, "flush failed");
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        throw ArchiveError("sync failed");
#else
    if (::fsync(file.handle()) != 0)
        throw ArchiveError("sync failed");
#endif
}

} // namespace

QString archivePath()
{
    return programFile(QStringLiteral("Magazzino.pro"));
}

Archive Archive::OpenArchive(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        fail(*file, "open failed");
    return Archive(std::move(file));
}

Archive::Archive(std::unique_ptr<QFile> file) : m_file(std::move(file)) {}
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

int Archive::CardCount() const
{
    if (!m_file)
        throw ArchiveError("archive closed");
    return static_cast<int>(m_file->size() / kRecord);
}

TSchedaProdotto Archive::ReadCard(int index)
{
    if (index < 0 || index >= CardCount())
        throw ArchiveError("read beyond the last record");
    if (!m_file->seek(index * kRecord))
        fail(*m_file, "seek failed");
    TSchedaProdotto card;
    if (m_file->read(card.bytes.data(), kRecord) != kRecord)
        fail(*m_file, "read failed");
    return card;
}

void Archive::WriteCard(int index, const TSchedaProdotto& card)
{
    if (index < 0 || index >= CardCount())
        throw ArchiveError("write beyond the last record");
    WriteLock lock(*m_file);
    writeAt(index * kRecord, card);
}

int Archive::AppendCard(const TSchedaProdotto& card)
{
    if (!m_file)
        throw ArchiveError("archive closed");
    WriteLock lock(*m_file);
    const int count = CardCount();
    writeAt(count * kRecord, card);
    return count + 1;
}

void Archive::writeAt(qint64 offset, const TSchedaProdotto& card)
{
    if (!m_file->seek(offset))
        fail(*m_file, "seek failed");
    if (m_file->write(card.bytes.data(), kRecord) != kRecord)
        fail(*m_file, "write failed");
    syncToDisk(*m_file);
}

void Archive::CloseArchive()
{
    if (!m_file)
        return;
    std::unique_ptr<QFile> file = std::move(m_file);
    file->close();
    if (file->error() != QFileDevice::NoError)
        fail(*file, "close failed");
}
