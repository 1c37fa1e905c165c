#include "app/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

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
    std::function<void(const char *, const QString &)> trace;
    int renameNoReplaceError = 0;
    Testing::ReadFault readFault;
    bool readFaultSet = false;
    std::function<void(const QString &)> beforeSwap;
    bool swapUnsupported = false;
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
    // replace() counts itself before asking, so with skip 1 the first call sees 1 > 1 and passes,
    // and the second sees 2 > 1 and gets the fault.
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
    // Looks at the first byte to be cut off: while it is a UTF-8 continuation byte (10xxxxxx), the
    // cut moves back. If a two-byte character fills bytes 199 and 200 and the limit is 200, the
    // result has 199 bytes.
    int n = most;
    while (n > 0 && (static_cast<unsigned char>(name.at(n)) & 0xC0) == 0x80)
        --n;
    return name.left(n);
}

QByteArray tempName(const QByteArray &fileName, const char *suffix = kTempSuffix, const QByteArray &tag = {})
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(6, '0');
    for (char &c : random)
        c = digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))];
    return '.' + shortened(fileName, 200 - int(tag.size())) + '.' + random + tag + suffix;
}

// "@<this computer's name>", put in a save's temporary name: another
// computer sharing the folder (through Dropbox) may be writing its own.
QByteArray hostTag()
{
    QByteArray host = QSysInfo::machineHostName().toLatin1().left(40);
    for (char &c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            c = '_';
    return '@' + (host.isEmpty() ? QByteArray("local") : host);
}

// How long a save's temporary file of another computer (or of a program
// that does not name its computer) must lie untouched before it is taken
// for one whose save was cut off: a save writes it in one go.
constexpr qint64 kForeignTempAge = 24 * 60 * 60;

// 0, or the errno of the failed sync.
int syncFolderError(const QByteArray &folder)
{
    Testing::trace("sync folder", QFile::decodeName(folder));
    const Testing::Fault *fault = activeFault();
    if (fault && fault->failFolderSync)
        return faultErrno(*fault);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)   // some file systems cannot sync folders
        error = errno;
    ::close(fd);
    return error;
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

// Writes all of `bytes` (or what a test's fault lets through); 0 or the errno.
int writeAll(int fd, const char *bytes, qint64 size, qint64 *written, const Testing::Fault *fault)
{
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = std::min<qint64>(size - done, qint64(1) << 20);
        if (fault && fault->failAtByte >= 0) {
            if (*written + done >= fault->failAtByte)
                return faultErrno(*fault);
            chunk = std::min(chunk, fault->failAtByte - *written - done);
        }
        const ssize_t n = ::write(fd, bytes + done, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    *written += done;
    return 0;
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

QString errorText(int errnoValue)
{
    if (errnoValue == ENOSPC || errnoValue == EDQUOT)
        return QStringLiteral("The disk is full (%1).").arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
    return QString::fromLocal8Bit(std::strerror(errnoValue)) + QLatin1Char('.');
}

namespace {

// The new bytes of `path` written to a hidden temporary file beside it,
// synced and closed: the first half of replace() and exchange(). `target`
// is the file to replace (a link's target), `temp` the temporary.
Result writeTemp(const QString &path, const QByteArray &bytes, QByteArray *target, QByteArray *temp)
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
    *target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    // An existing file keeps its permissions; a new one gets the usual ones.
    mode_t mode;
    struct stat existing;
    if (::stat(target->constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temp = folder + '/' + tempName(QFile::encodeName(info.fileName()), kTempSuffix, hostTag());
        fd = ::open(temp->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);
    ::fchmod(fd, mode);   // the umask applied to open() as well

    const auto giveUp = [&](int errnoValue) {
        ::close(fd);
        ::unlink(temp->constData());
        return failure(errnoValue);
    };

    // Every byte is written, or the save fails.
    qint64 written = 0;
    if (const int e = writeAll(fd, bytes.constData(), bytes.size(), &written, fault))
        return giveUp(e);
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
        ::unlink(temp->constData());
        return failure(e);
    }
    if (Testing::stopsAt(Testing::Stop::BeforeRename))
        return stoppedResult();
    Result r;
    r.ok = true;
    return r;
}

// The file is in place: the folder is synced, and tests hear of it. The
// rename itself is only safe on the disk once the folder is synced; the
// file is in place either way, so this cannot fail the save.
Result putInPlace(const QByteArray &target)
{
    const QString path = QFile::decodeName(target);
    // The rename itself is only safe on the disk once the folder is synced;
    // the file is in place either way, so this cannot fail the save.
    syncFolderError(QFile::encodeName(QFileInfo(path).absolutePath()));
    if (state().observer)
        state().observer(path);
    Result r;
    r.ok = true;
    return r;
}

}

Result replace(const QString &path, const QByteArray &bytes)
{
    QByteArray target, temp;
    const Result written = writeTemp(path, bytes, &target, &temp);
    if (!written.ok)
        return written;
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return failure(e);
    }
    return putInPlace(target);
}

Result exchange(const QString &path, const QByteArray &bytes, QString *outgoing)
{
    outgoing->clear();
    QByteArray target, temp;
    const Result written = writeTemp(path, bytes, &target, &temp);
    if (!written.ok)
        return written;
    const auto giveUp = [&](int errnoValue) {
        ::unlink(temp.constData());
        return failure(errnoValue);
    };
    // The whole new file waits under a name that a start after a crash
    // keeps: once swapped in, that name holds what was there, which only
    // the caller can judge (a version another computer saved meanwhile).
    const QByteArray waiting = temp.chopped(qsizetype(sizeof kTempSuffix - 1)) + kSwapSuffix;
    int moved = renameNew(temp, waiting);
    struct stat there;
    // A file system without second names for files: the name is free.
    if (moved != 0 && moved != EEXIST && ::lstat(waiting.constData(), &there) != 0 && errno == ENOENT)
        moved = ::rename(temp.constData(), waiting.constData()) == 0 ? 0 : errno;
    if (moved)
        return giveUp(moved);
    temp = waiting;
    if (const auto beforeSwap = state().beforeSwap)
        beforeSwap(QFile::decodeName(target));
    // Swapped in, the temporary's name holds what was there. Where nothing
    // was, the name is taken only while it stays free.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int swapped = swapNames(QFile::decodeName(temp), QFile::decodeName(target));
        if (swapped == 0) {
            *outgoing = QFile::decodeName(temp);
            return putInPlace(target);
        }
        if (swapped == EINVAL || swapped == ENOSYS) {
            // This file system cannot swap: the rename of replace().
            if (::rename(temp.constData(), target.constData()) != 0)
                return giveUp(errno);
            return putInPlace(target);
        }
        if (swapped != ENOENT)
            return giveUp(swapped);
        const int renamed = renameNew(QFile::decodeName(temp), QFile::decodeName(target));
        if (renamed == 0)
            return putInPlace(target);
        if (renamed != EEXIST)
            return giveUp(renamed);
    }
    return giveUp(EEXIST);
}

Result setAside(const QString &path, QString *hidden)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp =
            QFile::decodeName(folder + '/' + tempName(QFile::encodeName(info.fileName()), kSwapSuffix, hostTag()));
        const int e = renameNew(info.absoluteFilePath(), temp);
        if (e == 0) {
            *hidden = temp;
            Result r;
            r.ok = true;
            return r;
        }
        if (e != EEXIST)
            return failure(e);
    }
    return failure(EEXIST);
}

namespace {

// Whether the read of `path` is to fail part-way (tests), and where.
const Testing::ReadFault *readFault(const QString &path)
{
    const State &s = state();
    if (!s.readFaultSet)
        return nullptr;
    if (!s.readFault.fileName.isEmpty() && QFileInfo(path).fileName() != s.readFault.fileName)
        return nullptr;
    return &s.readFault;
}

ReadResult readFailure(int errnoValue)
{
    ReadResult r;
    static_cast<Result &>(r) = failure(errnoValue);
    r.missing = errnoValue == ENOENT;
    return r;
}

// Reads the open file `fd` (`path`, `size` bytes when it was opened) from
// where it stands, at most `pieceSize` bytes at a time, into `buffer`
// (which grows as needed): each piece at its start, handed to `take`, which
// returns false to stop; or, with `whole`, each piece after the one
// before, `take` getting the count so far. 0, or the errno of the failed
// read (EIO when the file ended before its size).
int readOpen(int fd, const QString &path, qint64 size, QByteArray &buffer, qint64 pieceSize, bool whole,
             const std::function<bool(qint64 length)> &take)
{
    const Testing::ReadFault *fault = readFault(path);
    // Whole, the file takes one read and the one that finds its end.
    if (whole && buffer.size() <= size)
        buffer.resize(size + 1);
    qint64 done = 0;
    for (;;) {
        qint64 at = 0, want = pieceSize;
        if (whole) {
            if (done == buffer.size())
                buffer.resize(std::max<qint64>(buffer.size() * 2, 65536));
            at = done;
            want = buffer.size() - done;
        } else if (buffer.size() < want) {
            buffer.resize(want);
        }
        if (fault) {
            if (done >= fault->failAtByte)
                return fault->error ? fault->error : EIO;
            want = std::min(want, fault->failAtByte - done);
        }
        const ssize_t n = ::read(fd, buffer.data() + at, size_t(want));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += n;
        if (!take(whole ? done : n))
            return 0;
    }
    return done < size ? EIO : 0;   // EIO: the file ended before all its bytes were read
}

// Opens the plain file `path` and reads it from its start (readOpen).
ReadResult readFile(const QString &path, QByteArray &buffer, qint64 pieceSize, bool whole,
                    const std::function<bool(qint64 length)> &take)
{
    if (path.isEmpty())
        return readFailure(ENOENT);
    // Never waits at the open: a named pipe would hold it until something
    // writes into it; it is then refused as no plain file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return readFailure(errno);
    const auto giveUp = [&](int errnoValue) {
        ::close(fd);
        return readFailure(errnoValue);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return giveUp(errno);
    if (S_ISDIR(st.st_mode))
        return giveUp(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        ReadResult r;
        r.error = QStringLiteral("It is not a plain file.");
        return r;
    }
    const int e = readOpen(fd, path, qint64(st.st_size), buffer, pieceSize, whole, take);
    ::close(fd);
    if (e)
        return readFailure(e);
    ReadResult r;
    r.ok = true;
    return r;
}

}

ReadResult readInto(const QString &path, QByteArray &buffer, qint64 *length)
{
    *length = 0;
    qint64 used = 0;
    const ReadResult r = readFile(path, buffer, qint64(1) << 20, true, [&](qint64 n) {
        used = n;
        return true;
    });
    if (r.ok)
        *length = used;
    return r;
}

ReadResult readAll(const QString &path, QByteArray *bytes)
{
    QByteArray buffer;
    qint64 length = 0;
    ReadResult r = readInto(path, buffer, &length);
    buffer.truncate(r.ok ? length : 0);
    *bytes = std::move(buffer);
    return r;
}

ReadResult readPieces(const QString &path, qint64 pieceSize, const std::function<bool(const QByteArray &)> &take)
{
    QByteArray buffer;
    return readFile(path, buffer, std::max<qint64>(pieceSize, 1), false,
                    [&](qint64 n) { return take(QByteArray(buffer.constData(), n)); });
}

CopyResult copyNew(const QString &source, const QString &target, bool syncTargetFolder)
{
    if (source.isEmpty() || target.isEmpty())
        return copyNew(QByteArray(), QByteArray(), syncTargetFolder);
    return copyNew(QFile::encodeName(source), QFile::encodeName(QFileInfo(target).absoluteFilePath()),
                   syncTargetFolder);
}

CopyResult copyNew(const QByteArray &from, const QByteArray &to, bool syncTargetFolder)
{
    const auto fail = [](int errnoValue) {
        CopyResult r;
        static_cast<Result &>(r) = failure(errnoValue);
        r.exists = errnoValue == EEXIST;
        return r;
    };
    if (from.isEmpty() || to.isEmpty())
        return fail(ENOENT);
    State &s = state();
    if (s.faultSet)
        ++s.replaces;
    const Testing::Fault *fault = activeFault();

    const qsizetype slash = to.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? to.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const QByteArray fileName = to.mid(slash + 1);

    // Never waits at the open: a named pipe would hold it until something
    // writes into it; it is then refused as no plain file.
    int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return fail(errno);
    struct stat st {};
    const bool statted = ::fstat(in, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int e = statted ? EINVAL : errno;   // not a plain file, or the system's reason
        ::close(in);
        return fail(e);
    }
    struct stat there;
    if (::lstat(to.constData(), &there) == 0) {
        ::close(in);
        return fail(EEXIST);
    }

    const mode_t mode = st.st_mode & 07777;
    QByteArray temp;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = folder + '/' + tempName(fileName, kCopySuffix);
        out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode | S_IWUSR);
        if (out < 0 && errno != EEXIST) {
            const int e = errno;
            ::close(in);
            return fail(e);
        }
    }
    if (out < 0) {
        ::close(in);
        return fail(EEXIST);
    }
    Testing::trace("write", QFile::decodeName(temp));

    const auto giveUp = [&](int errnoValue) {
        if (out >= 0)
            ::close(out);
        if (in >= 0)
            ::close(in);
        ::unlink(temp.constData());
        return fail(errnoValue);
    };

    qint64 written = 0;
    int writeError = 0;
    QByteArray block;
    const int readError =
        readOpen(in, QFile::decodeName(from), qint64(st.st_size), block, 256 * 1024, false, [&](qint64 n) {
            writeError = writeAll(out, block.constData(), n, &written, fault);
            return writeError == 0;
        });
    if (writeError)
        return giveUp(writeError);
    if (readError)
        return giveUp(readError);
    if (fault && fault->failAtByte >= 0 && written >= fault->failAtByte)
        return giveUp(faultErrno(*fault));   // the disk filled up with the last byte
    if (written != qint64(st.st_size))
        return giveUp(EIO);   // the source changed its size while it was read
    ::close(in);
    in = -1;

    if (Testing::stopsAt(Testing::Stop::AfterTempWritten)) {
        ::close(out);
        CopyResult r;
        static_cast<Result &>(r) = stoppedResult();
        return r;
    }
    // The permissions as they were (the umask applied to open()), and the
    // time it was last changed, not the time of the copy.
    if (::fchmod(out, mode) != 0)
        return giveUp(errno);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return giveUp(errno);
    Testing::trace("sync", QFile::decodeName(temp));
    if (!syncData(out, fault))
        return giveUp(errno);
    const int closed = ::close(out);
    out = -1;
    if (closed != 0)
        return giveUp(errno);
    if (Testing::stopsAt(Testing::Stop::BeforeRename)) {
        CopyResult r;
        static_cast<Result &>(r) = stoppedResult();
        return r;
    }

    // The copy takes its name only where no item has it.
    if (const int e = renameNew(temp, to))
        return giveUp(e);
    if (Testing::stopsAt(Testing::Stop::AfterRename)) {
        CopyResult r;
        static_cast<Result &>(r) = stoppedResult();
        return r;
    }
    if (syncTargetFolder) {
        if (const int e = syncFolderError(folder)) {
            ::unlink(to.constData());
            return fail(e);
        }
    }
    CopyResult r;
    r.ok = true;
    return r;
}

int swapNames(const QString &a, const QString &b)
{
    if (state().swapUnsupported)
        return EINVAL;
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
            == 0
        ? 0
        : errno;
#else
    (void)a;
    (void)b;
    return ENOSYS;
#endif
}

int renameNew(const QString &from, const QString &to)
{
    return renameNew(QFile::encodeName(from), QFile::encodeName(to));
}

int renameNew(const QByteArray &a, const QByteArray &b)
{
    Testing::trace("rename", QFile::decodeName(b));
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (const int error = state().renameNoReplaceError)
        errno = error;
    else if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // No such rename here. A file gets a second name, which the system
    // refuses to give when the name is taken, and loses its first one.
    struct stat st;
    if (::lstat(a.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(a.constData(), b.constData()) != 0)
            return errno;
        ::unlink(a.constData());
        return 0;
    }
    // A folder cannot have two names: the name is looked at first.
    if (::lstat(b.constData(), &st) == 0)
        return EEXIST;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

Result syncFolder(const QString &folder)
{
    return syncFolder(QFile::encodeName(QFileInfo(folder).absoluteFilePath()));
}

Result syncFolder(const QByteArray &folder)
{
    if (const int e = syncFolderError(folder))
        return failure(e);
    Result r;
    r.ok = true;
    return r;
}

bool isCopyLeftover(const QString &fileName, QByteArray *name)
{
    const QByteArray bytes = QFile::encodeName(fileName);
    const qsizetype suffix = qsizetype(sizeof kCopySuffix - 1);
    // "." name "." six random letters suffix
    if (!bytes.startsWith('.') || !bytes.endsWith(kCopySuffix) || bytes.size() < 1 + 1 + 1 + 6 + suffix)
        return false;
    const qsizetype dot = bytes.size() - suffix - 7;
    if (bytes.at(dot) != '.')
        return false;
    if (name)
        *name = bytes.mid(1, dot - 1);
    return true;
}

bool isLeftover(const QString &fileName)
{
    // sizeof counts the closing zero, so at least two characters must stand before the suffix; the
    // bare suffix is no leftover.
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(kTempSuffix))
        && fileName.size() > int(sizeof kTempSuffix);
}

bool isSwapLeftover(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(kSwapSuffix))
        && fileName.size() > int(sizeof kSwapSuffix);
}

bool isDeadLeftover(const QString &path)
{
    const QFileInfo f(path);
    const bool swap = isSwapLeftover(f.fileName());
    if (f.isSymLink() || !f.isFile() || !(swap || isLeftover(f.fileName())))
        return false;
    // Only this computer's, or one that nothing can still be writing.
    if (QFile::encodeName(f.fileName()).endsWith(hostTag() + (swap ? kSwapSuffix : kTempSuffix)))
        return true;
    return f.lastModified().toUTC().secsTo(QDateTime::currentDateTimeUtc()) >= kForeignTempAge;
}

int removeLeftovers(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (isLeftover(it.fileName()) && isDeadLeftover(it.filePath()) && QFile::remove(it.filePath()))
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

void setTrace(std::function<void(const char *, const QString &)> trace)
{
    state().trace = std::move(trace);
}

void trace(const char *step, const QString &path)
{
    if (state().trace)
        state().trace(step, path);
}

void setRenameNoReplaceError(int error)
{
    state().renameNoReplaceError = error;
}

void setReadFault(const ReadFault &fault)
{
    state().readFault = fault;
    state().readFaultSet = true;
}

void clearReadFault()
{
    state().readFault = ReadFault{};
    state().readFaultSet = false;
}

void setBeforeSwap(std::function<void(const QString &)> beforeSwap)
{
    state().beforeSwap = std::move(beforeSwap);
}

void setSwapUnsupported(bool unsupported)
{
    state().swapUnsupported = unsupported;
}

}

}
