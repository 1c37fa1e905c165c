#include "app/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {
namespace {

struct State {
    Testing::Fault fault;
    bool faultSet = false;
    int replaces = 0;   // replaces begun since the fault was set
    std::function<void(const QString &)> observer;
};

State &state()
{
    static State s;
    return s;
}

// The fault for the replace just begun, or none.
const Testing::Fault *activeFault()
{
    State &s = state();
    if (!s.faultSet)
        return nullptr;
    return s.replaces > s.fault.skip ? &s.fault : nullptr;
}

int faultErrno(const Testing::Fault &f)
{
    return f.error ? f.error : ENOSPC;
}

// Keeps a file name's first bytes so that the temporary name stays within
// the usual limit of 255 bytes, without cutting a character in two.
QByteArray shortened(const QByteArray &name, int most)
{
    if (name.size() <= most)
        return name;
    int n = most;
    while (n > 0 && (static_cast<unsigned char>(name.at(n)) & 0xC0) == 0x80)
        --n;
    return name.left(n);
}

QByteArray tempName(const QByteArray &fileName)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(6, '0');
    for (char &c : random)
        c = digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))];
    return '.' + shortened(fileName, 200) + '.' + random + kTempSuffix;
}

bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;   // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

// The file's bytes on the disk itself, not only in its cache. A test's
// fault fails the system call itself, so that the caller's check is the
// one put to the test.
bool syncData(int fd, const Testing::Fault *fault)
{
    if (fault && fault->failSync) {
        errno = faultErrno(*fault);
        return false;
    }
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(fd) == 0;
}

Result failure(int errnoValue)
{
    Result r;
    r.error = errorText(errnoValue);
    r.diskFull = errnoValue == ENOSPC || errnoValue == EDQUOT;
    return r;
}

Result stoppedResult()
{
    Result r;
    r.stopped = true;
    r.error = QStringLiteral("The save was stopped.");
    return r;
}

}

bool syncFolder(const QString &folder)
{
    return syncFolder(QFile::encodeName(folder));
}

QString errorText(int errnoValue)
{
    if (errnoValue == ENOSPC || errnoValue == EDQUOT)
        return QStringLiteral("The disk is full (%1).").arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
    return QString::fromLocal8Bit(std::strerror(errnoValue)) + QLatin1Char('.');
}

Result replace(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return failure(ENOENT);
    State &s = state();
    if (s.faultSet)
        ++s.replaces;
    const Testing::Fault *fault = activeFault();

    QFileInfo info(path);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        info = QFileInfo(info.symLinkTarget());
    if (info.isDir())
        return failure(EISDIR);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    // An existing file keeps its permissions; a new one gets the usual ones.
    mode_t mode;
    struct stat existing;
    if (::stat(target.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + '/' + tempName(QFile::encodeName(info.fileName()));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);
    ::fchmod(fd, mode);   // the umask applied to open() as well

    const auto giveUp = [&](int errnoValue) {
        ::close(fd);
        ::unlink(temp.constData());
        return failure(errnoValue);
    };

    // Every byte is written, or the save fails.
    qint64 written = 0;
    while (written < bytes.size()) {
        qint64 chunk = std::min<qint64>(bytes.size() - written, qint64(1) << 20);
        if (fault && fault->failAtByte >= 0) {
            if (written >= fault->failAtByte)
                return giveUp(faultErrno(*fault));
            chunk = std::min(chunk, fault->failAtByte - written);
        }
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return giveUp(errno);
        }
        if (n == 0)
            return giveUp(ENOSPC);
        written += n;
    }
    if (fault && fault->failAtByte >= 0 && written >= fault->failAtByte)
        return giveUp(faultErrno(*fault));   // the disk filled up with the last byte

    if (Testing::stopsAt(Testing::Stop::AfterTempWritten)) {
        ::close(fd);
        return stoppedResult();
    }
    if (!syncData(fd, fault))
        return giveUp(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return failure(e);
    }
    if (Testing::stopsAt(Testing::Stop::BeforeRename))
        return stoppedResult();
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return failure(e);
    }
    // The rename itself is only safe on the disk once the folder is synced;
    // the file is in place either way, so this cannot fail the save.
    syncFolder(folder);
    if (s.observer)
        s.observer(info.absoluteFilePath());
    Result r;
    r.ok = true;
    return r;
}

bool isLeftover(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(kTempSuffix))
        && fileName.size() > int(sizeof kTempSuffix);
}

int removeLeftovers(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        if (!f.isSymLink() && isLeftover(f.fileName()) && QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

namespace Testing {

void setFault(const Fault &fault)
{
    state().fault = fault;
    state().faultSet = true;
    state().replaces = 0;
}

void clearFault()
{
    state().fault = Fault{};
    state().faultSet = false;
    state().replaces = 0;
}

bool stopsAt(Stop stop)
{
    State &s = state();
    if (stop == Stop::Never || !activeFault() || s.fault.stop != stop)
        return false;
    s.fault.stop = Stop::Never;   // a kill happens once
    return true;
}

void setObserver(std::function<void(const QString &)> observer)
{
    state().observer = std::move(observer);
}

}

}
