#pragma once
// Shared by the archive tests: files the system will neither move nor
// remove (so that a move fails, whoever runs the test), and a folder on
// another file system.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchiveFixture {

inline bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// While it lives, the file can be neither renamed nor removed; false from
// locked() when the file system or the user's rights do not allow it.
class Locked {
public:
    explicit Locked(const QString &path) : m_path(path), m_locked(setImmutable(path, true)) {}
    ~Locked()
    {
        if (m_locked)
            setImmutable(m_path, false);
    }
    bool locked() const { return m_locked; }

private:
    QString m_path;
    bool m_locked;
};

inline dev_t deviceOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return dev_t(-1);
    return st.st_dev;
}

// A folder in memory (another file system than the temporary folders'),
// or an invalid one when there is none.
inline QString otherFileSystemBase()
{
    return QStringLiteral("/dev/shm");
}

// A folder on another file system than the test's home, or none.
inline std::unique_ptr<QTemporaryDir> otherDisk(const QString &home)
{
    for (const QString &base : {otherFileSystemBase(), qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS")}) {
        if (base.isEmpty() || !QFileInfo(base).isDir() || deviceOf(base) == deviceOf(home))
            continue;
        auto dir = std::make_unique<QTemporaryDir>(base + "/hl-usb-XXXXXX");
        if (dir->isValid())
            return dir;
    }
    return {};
}

}
