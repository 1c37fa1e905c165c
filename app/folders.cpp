#include "app/folders.h"

#include "app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The lock file this run holds: its open descriptor (which carries the
// lock) and where it lies.
struct HeldLock {
    int fd = -1;
    QString path;
};
HeldLock &heldLock()
{
    static HeldLock lock;
    return lock;
}

struct TestHooks {
    int lockError = 0;
    std::function<void()> beforeLock;
    QByteArray processFolder;
};
TestHooks &testHooks()
{
    static TestHooks hooks;
    return hooks;
}

// The whole file, locked through this open file description (as every
// copy of the program, old ones too, locks it). 0, or -1 with errno
// (EWOULDBLOCK: someone else holds it).
int lockWholeFile(int fd)
{
    if (const int error = testHooks().lockError) {
        errno = error;
        return -1;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result;
}

bool locksUnsupported(int error)
{
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

// The open file is the one now at `path` (not a link, not replaced).
bool isFileAt(int fd, const QString &path)
{
    struct stat open {
    }, there{};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &there) == 0
        && open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

// Lets a held lock go: its file is removed while still held, when it is
// still the one at its path.
void release(HeldLock &lock)
{
    if (lock.fd < 0)
        return;
    if (isFileAt(lock.fd, lock.path))
        ::unlink(QFile::encodeName(lock.path).constData());
    ::close(lock.fd);
    lock = {};
}

QByteArray readAll(int fd, qint64 limit)
{
    QByteArray bytes;
    char buffer[512];
    off_t at = 0;
    while (bytes.size() < limit) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        at += n;
    }
    return bytes;
}

// The file name of the program a process runs, "" when it cannot be seen.
QByteArray programOf(const QByteArray &pid)
{
    const QByteArray folder =
        pid == "self" || testHooks().processFolder.isEmpty() ? QByteArray("/proc") : testHooks().processFolder;
    char target[4096];
    const ssize_t n = ::readlink((folder + '/' + pid + "/exe").constData(), target, sizeof target - 1);
    if (n > 0) {
        QByteArray path(target, n);
        if (path.endsWith(" (deleted)"))   // a copy still running after an update
            path.chop(10);
        return path.mid(path.lastIndexOf('/') + 1);
    }
    // Another user's process: only its short name can be read.
    QFile comm(QFile::decodeName(folder + '/' + pid + "/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return comm.readAll().trimmed();
}

QByteArray thisProgram()
{
    static const QByteArray name = programOf("self");
    return name;
}

QString firstOr(QStandardPaths::StandardLocation loc, const QString &fallback)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return p.isEmpty() ? fallback : p;
}

// A folder a dialog can start in: the standard one when it is there, else
// the fallback (a dialog given a missing folder opens wherever the program
// was started from).
QString existingOr(QStandardPaths::StandardLocation loc, const QString &fallback)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return !p.isEmpty() && QFileInfo(p).isDir() ? p : fallback;
}
}

QString Folders::applicationSupport()
{
    const QString p = firstOr(QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share");
    QDir().mkpath(p);
    return p;
}

QString Folders::home()
{
    return firstOr(QStandardPaths::HomeLocation, QDir::homePath());
}
QString Folders::desktop()
{
    return existingOr(QStandardPaths::DesktopLocation, home());
}
QString Folders::documents()
{
    return existingOr(QStandardPaths::DocumentsLocation, home());
}
QString Folders::pictures()
{
    return existingOr(QStandardPaths::PicturesLocation, home());
}

QString Folders::child(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(outsidePath(name));
}

QString Folders::outsidePath(const QString &path)
{
    // Qt reads a leading ":" as the start of a resource name.
    return path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + path : path;
}

Folders::LockResult Folders::lockDataFolder(const QString &dataFolder, QString *error)
{
    const QString path = QDir(dataFolder).filePath(lockFileName());
    HeldLock &held = heldLock();
    if (held.fd >= 0 && isFileAt(held.fd, path))
        return LockResult::Taken;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return LockResult::Failed;
    };
    // A holder that ended between our open and our lock has removed the
    // file we locked: open the one at the path again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int e = errno;
            if (e == EACCES || e == EROFS || e == EPERM)
                return fail(QStringLiteral("The data folder cannot be written."));
            return fail(QStringLiteral("The lock file of the data folder cannot be made: %1.")
                            .arg(QString::fromLocal8Bit(std::strerror(e))));
        }
        if (testHooks().beforeLock)
            testHooks().beforeLock();
        if (lockWholeFile(fd) != 0) {
            const int e = errno;
            // A file system without locks: the content tells.
            if (!locksUnsupported(e) || namesLiveCopy(readAll(fd, 4096))) {
                ::close(fd);
                if (e == EWOULDBLOCK || locksUnsupported(e))
                    return LockResult::HeldElsewhere;
                return fail(QStringLiteral("The lock file of the data folder cannot be locked: %1.")
                                .arg(QString::fromLocal8Bit(std::strerror(e))));
            }
        }
        if (!isFileAt(fd, path)) {
            ::close(fd);
            continue;
        }
        // Whatever it held before (nothing, junk, a run that is gone) gives
        // way to this run's content. A full disk leaves it empty, still held.
        const QByteArray content = lockFileContent();
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, content.constData(), size_t(content.size()), 0);
        // A lock held on another folder is let go; its file is left as it is.
        if (held.fd >= 0)
            ::close(held.fd);
        held = {fd, path};
        return LockResult::Taken;
    }
    return fail(QStringLiteral("The lock file of the data folder keeps changing."));
}

bool Folders::holdsDataFolderLock()
{
    return heldLock().fd >= 0;
}

Folders::LockResult Folders::moveDataFolderLock(const QString &newDataFolder, QString *error)
{
    HeldLock &held = heldLock();
    const QString path = QDir(newDataFolder).filePath(lockFileName());
    if (held.fd >= 0 && isFileAt(held.fd, path)) {
        // Renamed along with its folder: still held, only its path changed.
        held.path = path;
        return LockResult::Taken;
    }
    HeldLock old = held;
    held = {};
    const LockResult result = lockDataFolder(newDataFolder, error);
    if (result != LockResult::Taken) {
        held = old;
        return result;
    }
    release(old);
    return result;
}

QByteArray Folders::lockFileContent()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + thisProgram() + '\n' + QSysInfo::machineHostName().toUtf8()
        + '\n';
}

bool Folders::namesLiveCopy(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    const QByteArray pidText = lines.value(0);
    if (pidText.isEmpty() || pidText.size() > 9)
        return false;
    for (char c : pidText)
        if (c < '0' || c > '9')
            return false;
    const qint64 pid = pidText.toLongLong();
    // 0 and -1 would ask about a group or every process; this run is not
    // another copy.
    if (pid <= 0 || pid == ::getpid())
        return false;
    // The host line, where there is one, is this computer.
    if (lines.size() > 2 && !lines.at(2).isEmpty() && lines.at(2) != QSysInfo::machineHostName().toUtf8())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QByteArray program = programOf(QByteArray::number(pid));
    // /proc/<pid>/comm keeps only the first 15 bytes of a name.
    return !program.isEmpty() && !thisProgram().isEmpty()
        && (program == thisProgram() || (program.size() == 15 && thisProgram().startsWith(program)));
}

// Characters outside the permitted set become underscores, so host "my pc/1" gives
// ".Hourloom-my_pc_1.lock". At most 64 characters of the host are used.
QString Folders::lockFileName()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    if (host.isEmpty())
        host = QStringLiteral("local");
    return QStringLiteral(".Hourloom-%1.lock").arg(host.left(64));
}

void Folders::unlockDataFolder()
{
    release(heldLock());
}

void Folders::cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder)
{
    SafeFile::removeLeftovers(programFolder);
    SafeFile::removeLeftovers(dataFolder);
}

void Folders::Testing::setLockError(int error)
{
    testHooks().lockError = error;
}

void Folders::Testing::setBeforeLock(std::function<void()> beforeLock)
{
    testHooks().beforeLock = std::move(beforeLock);
}

void Folders::Testing::setProcessFolder(const QByteArray &folder)
{
    testHooks().processFolder = folder;
}
