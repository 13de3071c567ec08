#include "output/replacement_file.h"

#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Six letters or digits for a temporary name.
QByteArray randomTail()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray tail(6, '0');
    for (char& c : tail)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return tail;
}

} // namespace

ReplacementFile::ReplacementFile(const QString& target) : m_target(writtenPath(target)) {}

ReplacementFile::~ReplacementFile()
{
    remove();
}

QString ReplacementFile::path() const
{
    return QFile::decodeName(m_path);
}

bool ReplacementFile::fail(FileProblem problem, int error, const char* step)
{
    m_problem = problem;
    m_detail = QStringLiteral("%1 %2: %3")
                   .arg(QLatin1String(step), m_target,
                        error != 0 ? qt_error_string(error) : QStringLiteral("not a file"));
    remove();
    return false;
}

void ReplacementFile::remove()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
    m_path.clear();
}

bool ReplacementFile::create()
{
    // A folder, a pipe or a device in the target's place would be replaced by the new file.
    const QFileInfo info(m_target);
    if (info.exists() && !info.isFile())
        return fail(info.isDir() ? FileProblem::IsFolder : FileProblem::NotRegular, 0, "replacing");
    const QByteArray base = QFile::encodeName(m_target) + '.';
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = base + randomTail();
        // Made as any new file is (0666 less the umask); the old file's permissions come at commit.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(fileProblemOf(errno), errno, "creating a file beside");
        ::close(fd);
        m_path = name;
        return true;
    }
    return fail(FileProblem::Other, EEXIST, "creating a file beside");
}

bool ReplacementFile::commit()
{
    const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(fileProblemOf(errno), errno, "reopening the file for");
    struct stat old = {};
    const bool replacing = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    if ((replacing && ::fchmod(fd, old.st_mode & 07777) != 0) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(fileProblemOf(error), error, "syncing the file for");
    }
    ::close(fd);
    if (std::rename(m_path.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(fileProblemOf(errno), errno, "renaming the file to");
    m_path.clear();
    const int folder = ::open(QFile::encodeName(QFileInfo(m_target).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder); // some file systems cannot sync a folder; the file itself is synced
        ::close(folder);
    }
    return true;
}
