#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A second process that holds an exclusive fcntl lock on a whole file until release() or the
// end of the object. fcntl locks belong to a process and never block their own process, so only
// a real other process shows what a running instance of the program meets.
class HeldLock
{
public:
    explicit HeldLock(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            holdInChild(name.constData(), ready[1], release[0]);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        if (m_pid > 0) {
            char c = 0;
            ssize_t n = 0;
            do {
                n = ::read(ready[0], &c, 1);
            } while (n == -1 && errno == EINTR);
            m_holding = n == 1; // end of file: the child failed before it held the lock
        }
        ::close(ready[0]);
    }
    ~HeldLock()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap();
        }
        closeRelease();
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // True once the child holds the lock.
    bool holding() const { return m_holding; }

    // Lets the child drop the lock and end; true when it ended normally.
    bool release()
    {
        closeRelease();
        m_holding = false;
        if (m_pid <= 0)
            return false;
        const int status = reap();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // Runs in the forked child: async-signal-safe calls only, since the parent may have other
    // threads. Signals the parent once the lock is held, then waits for the release pipe to close.
    [[noreturn]] static void holdInChild(const char* path, int ready, int release)
    {
        const int fd = ::open(path, O_RDWR);
        if (fd < 0)
            _exit(2);
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &fl) != 0)
            _exit(3);
        const char c = 'L';
        if (::write(ready, &c, 1) != 1)
            _exit(4);
        char r = 0;
        while (::read(release, &r, 1) == -1 && errno == EINTR) {
        }
        _exit(0);
    }

    int reap()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) == -1 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }

    void closeRelease()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
    }

    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};
