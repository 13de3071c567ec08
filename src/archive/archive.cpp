#include "archive/archive.h"

#include "archive/write_lock.h"
#include "common/program_folder.h"

#include <QDir>
#include <QFile>

#include <utility>

#include <algorithm>
#include <cerrno>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;

std::string pathOf(const QFile& file)
{
    return QDir::toNativeSeparators(file.fileName()).toStdString();
}

// A failure of a QFile call: the file's own error text.
[[noreturn]] void fail(const QFile& file, const std::string& what)
{
    throw ArchiveError(what + " (" + pathOf(file) + "): " + file.errorString().toStdString());
}

// A failure of a direct OS call: the text of its error code (errno, or GetLastError on Windows).
[[noreturn]] void failOs(const QFile& file, const std::string& what, int error)
{
    throw ArchiveError(what + " (" + pathOf(file) + "): " + qt_error_string(error).toStdString());
}

// A transfer that moved fewer bytes than a record. A short write reports no error of its own
// in QFile, so the errno of the call that stopped it is added when there is one.
[[noreturn]] void failShort(const QFile& file, const char* what, qint64 done, int error)
{
    std::string text = std::string(what) + " (" + pathOf(file) +
                       "): " + std::to_string(std::max<qint64>(done, 0)) + " of " +
                       std::to_string(kRecord) + " bytes";
    if (file.error() != QFileDevice::NoError)
        text += ": " + file.errorString().toStdString();
    else if (error != 0)
        text += ": " + qt_error_string(error).toStdString();
    throw ArchiveError(text);
}

void syncToDisk(QFile& file)
{
    if (!file.flush())
        fail(file, "flush failed");
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        failOs(file, "sync failed", int(GetLastError()));
#else
    if (::fsync(file.handle()) != 0)
        failOs(file, "sync failed", errno);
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
    checkIndex(index, "read");
    if (!m_file->seek(index * kRecord))
        fail(*m_file, "seek failed");
    TSchedaProdotto card;
    errno = 0;
    const qint64 read = m_file->read(card.bytes.data(), kRecord);
    if (read != kRecord)
        failShort(*m_file, "read failed", read, errno);
    return card;
}

void Archive::WriteCard(int index, const TSchedaProdotto& card)
{
    checkIndex(index, "write");
    archive_lock::WriteLock lock(*m_file);
    writeAt(index * kRecord, card);
}

int Archive::AppendCard(const TSchedaProdotto& card)
{
    if (!m_file)
        throw ArchiveError("archive closed");
    archive_lock::WriteLock lock(*m_file);
    const int count = CardCount();
    writeAt(count * kRecord, card);
    return count + 1;
}

void Archive::checkIndex(int index, const char* what) const
{
    const int count = CardCount();
    if (index < 0 || index >= count) {
        throw ArchiveError(std::string(what) + " beyond the last record (" + pathOf(*m_file) +
                           "): index " + std::to_string(index) + ", " + std::to_string(count) +
                           " cards");
    }
}

void Archive::writeAt(qint64 offset, const TSchedaProdotto& card)
{
    if (!m_file->seek(offset))
        fail(*m_file, "seek failed");
    errno = 0;
    const qint64 written = m_file->write(card.bytes.data(), kRecord);
    if (written != kRecord)
        failShort(*m_file, "write failed", written, errno);
    syncToDisk(*m_file);
}

namespace {
bool& closeFailsNext()
{
    static bool fails = false;
    return fails;
}
} // namespace

void failNextArchiveCloseForTesting()
{
    closeFailsNext() = true;
}

void Archive::CloseArchive()
{
    if (!m_file)
        return;
    std::unique_ptr<QFile> file = std::move(m_file);
    file->close();
    if (std::exchange(closeFailsNext(), false))
        throw ArchiveError("close failed (" + file->fileName().toStdString() + "): injected");
    if (file->error() != QFileDevice::NoError)
        fail(*file, "close failed");
}
