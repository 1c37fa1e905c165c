#pragma once
// Another running copy of the program, as far as a data folder's lock file
// shows it: a child process that takes the lock through the program's own
// lock step and holds it until the object goes (or crash() ends it at once).
#include "app/folders.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// True when another open of the file cannot lock it: someone holds it.
inline bool isHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

class LockHolder {
public:
    explicit LockHolder(const QString &dataFolder)
    {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const char taken = Folders::lockDataFolder(dataFolder) == Folders::LockResult::Taken ? 'T' : 'F';
            (void)!::write(ready[1], &taken, 1);
            char c;
            (void)!::read(hold[0], &c, 1);   // until the parent lets go
            ::_exit(0);                      // the lock goes with the process
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char taken = 0;
        m_taken = m_pid > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'T';
        ::close(ready[0]);
    }
    ~LockHolder() { end(); }
    bool taken() const { return m_taken; }
    pid_t pid() const { return m_pid; }
    // The copy ends (as a crash would, with SIGKILL) and is waited for.
    void crash()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        end();
    }
    void end()
    {
        if (m_hold >= 0)
            ::close(m_hold);
        m_hold = -1;
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_taken = false;
};
