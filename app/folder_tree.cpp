#include "app/folder_tree.h"

#include "app/safe_file.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderTree {
namespace {

struct State {
    Testing::Fault fault;
    bool set = false;
};

State &state()
{
    static State s;
    return s;
}

const Testing::Fault *faultFor(const QByteArray &path)
{
    State &s = state();
    if (!s.set || !path.endsWith(s.fault.pathEnd) || s.fault.times == 0)
        return nullptr;
    if (s.fault.times > 0)
        --s.fault.times;
    return &s.fault;
}

int faultErrno(const Testing::Fault &f)
{
    return f.error ? f.error : EIO;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

Kind kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISREG(mode))
        return Kind::File;
    return Kind::Other;
}

QString failedText(const char *what, const QByteArray &path, int error)
{
    QString reason = SafeFile::errorText(error);
    return QStringLiteral("%1 %2 could not be read: %3").arg(QLatin1String(what), shown(path), reason);
}

bool listInto(const QByteArray &root, const QByteArray &relative, Listing *out)
{
    const QByteArray folder = relative.isEmpty() ? root : joined(root, relative);
    QList<QByteArray> found;
    if (const int e = names(folder, &found)) {
        out->error = failedText("The folder", folder, e);
        return false;
    }
    for (const QByteArray &name : found) {
        const QByteArray rel = relative.isEmpty() ? name : joined(relative, name);
        const QByteArray path = joined(root, rel);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) {
            out->error = failedText("The item", path, errno);
            return false;
        }
        Item item;
        item.relative = rel;
        item.kind = kindOf(st.st_mode);
        item.size = st.st_size;
        item.mode = st.st_mode;
        item.device = st.st_dev;
        item.inode = st.st_ino;
        out->items << item;
        if (item.kind == Kind::Folder && !listInto(root, rel, out))
            return false;
    }
    return true;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::File:
        return QStringLiteral("a file");
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::Link:
        return QStringLiteral("a link");
    case Kind::Other:
        break;
    }
    return QStringLiteral("no plain file");
}

}

int names(const QByteArray &folder, QList<QByteArray> *out)
{
    out->clear();
    const Testing::Fault *fault = faultFor(folder);
    if (fault && fault->listAfter == 0)
        return faultErrno(*fault);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return errno;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (fault && fault->listAfter >= 0 && out->size() >= fault->listAfter) {
            error = faultErrno(*fault);
            break;
        }
        *out << name;
    }
    ::closedir(dir);
    return error;
}

Listing list(const QByteArray &folder)
{
    Listing out;
    out.ok = listInto(folder, QByteArray(), &out);
    if (!out.ok)
        out.items.clear();
    return out;
}

int readWhole(const QByteArray &path, QByteArray *bytes)
{
    bytes->clear();
    const Testing::Fault *fault = faultFor(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return e;
    }
    QByteArray block(256 * 1024, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        qsizetype want = block.size();
        if (fault && fault->readAfter >= 0) {
            if (bytes->size() >= fault->readAfter) {
                error = faultErrno(*fault);
                break;
            }
            want = std::min<qsizetype>(want, fault->readAfter - bytes->size());
        }
        const ssize_t n = ::read(fd, block.data(), size_t(want));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        bytes->append(block.constData(), n);
    }
    ::close(fd);
    if (!error && bytes->size() != st.st_size)
        error = EIO;   // the file ended before its size, or grew while read
    if (error)
        bytes->clear();
    return error;
}

int linkTarget(const QByteArray &path, QByteArray *target)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return errno;
    *target = buffer.left(qsizetype(n));
    return 0;
}

QString difference(const QByteArray &original, const QByteArray &copy, bool (*ignore)(const QByteArray &))
{
    const Listing a = list(original);
    if (!a.ok)
        return a.error;
    const Listing b = list(copy);
    if (!b.ok)
        return b.error;
    QHash<QByteArray, const Item *> copied;
    for (const Item &other : b.items)
        if (!ignore || !ignore(other.relative))
            copied.insert(other.relative, &other);
    qsizetype matched = 0;
    for (const Item &item : a.items) {
        if (ignore && ignore(item.relative))
            continue;
        const Item *match = copied.value(item.relative);
        ++matched;
        const QByteArray here = joined(original, item.relative);
        const QByteArray there = joined(copy, item.relative);
        if (!match)
            return QStringLiteral("%1 is missing from the copy.").arg(shown(here));
        if (match->kind != item.kind)
            return QStringLiteral("%1 is %2 in the copy.").arg(shown(here), kindName(match->kind));
        if (item.kind == Kind::Link) {
            QByteArray x, y;
            if (const int e = linkTarget(here, &x))
                return failedText("The link", here, e);
            if (const int e = linkTarget(there, &y))
                return failedText("The link", there, e);
            if (x != y)
                return QStringLiteral("The link %1 points elsewhere in the copy.").arg(shown(here));
        } else if (item.kind == Kind::File) {
            if (match->size != item.size)
                return QStringLiteral("%1 has another size in the copy.").arg(shown(here));
            QByteArray x, y;
            if (const int e = readWhole(here, &x))
                return failedText("The file", here, e);
            if (const int e = readWhole(there, &y))
                return failedText("The file", there, e);
            if (x != y)
                return QStringLiteral("%1 holds other bytes in the copy.").arg(shown(here));
        } else if (item.kind == Kind::Other) {
            return QStringLiteral("%1 is no plain file.").arg(shown(here));
        }
    }
    if (matched != copied.size()) {
        for (const Item *each : std::as_const(copied)) {
            const Item &other = *each;
            const QByteArray here = joined(original, other.relative);
            struct stat st;
            if (::lstat(here.constData(), &st) != 0)
                return QStringLiteral("%1 is not in the original.").arg(shown(joined(copy, other.relative)));
        }
        return QStringLiteral("The copy in %1 holds other items.").arg(shown(copy));
    }
    return {};
}

QString removeAll(const QByteArray &folder)
{
    const Listing l = list(folder);
    if (!l.ok)
        return l.error;
    QString error;
    // What a folder holds goes before the folder.
    for (qsizetype i = l.items.size() - 1; i >= 0; --i) {
        const Item &item = l.items.at(i);
        const QByteArray path = joined(folder, item.relative);
        SafeFile::Testing::trace("remove", QFile::decodeName(path));
        const int r = item.kind == Kind::Folder ? ::rmdir(path.constData()) : ::unlink(path.constData());
        if (r != 0 && error.isEmpty())
            error = QStringLiteral("%1 could not be removed: %2").arg(shown(path), SafeFile::errorText(errno));
    }
    if (error.isEmpty() && ::rmdir(folder.constData()) != 0)
        error = QStringLiteral("%1 could not be removed: %2").arg(shown(folder), SafeFile::errorText(errno));
    return error;
}

int renameAside(const QByteArray &path, const QByteArray &prefix, QByteArray *renamed)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (const Testing::Fault *fault = faultFor(path); fault && fault->renameError)
        return fault->renameError;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray("/");
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QByteArray random(6, '0');
        for (char &c : random)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const QByteArray candidate = folder + '/' + prefix + random;
        error = SafeFile::renameNew(path, candidate);
        if (!error)
            *renamed = candidate;
    }
    return error;
}

bool sameItem(const QByteArray &a, const QByteArray &b)
{
    struct stat x, y;
    return ::lstat(a.constData(), &x) == 0 && ::lstat(b.constData(), &y) == 0 && x.st_dev == y.st_dev
        && x.st_ino == y.st_ino;
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

namespace Testing {

void setFault(const Fault &fault)
{
    state().fault = fault;
    state().set = true;
}

void clearFault()
{
    state() = State{};
}

}

}
