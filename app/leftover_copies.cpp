#include "app/leftover_copies.h"

#include "app/data_location.h"
#include "app/folder_tree.h"
#include "app/folders.h"
#include "app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LeftoverCopies {
namespace {

// What a leftover already named to the user is renamed to, so that it is
// told once; it is still removed once it is whole elsewhere.
const QByteArray kToldSuffix = ".kept";

QByteArray withoutTold(const QByteArray &name)
{
    return name.endsWith(kToldSuffix) ? name.chopped(kToldSuffix.size()) : name;
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isCopyName(const QByteArray &name, QByteArray *copied = nullptr)
{
    return SafeFile::isCopyLeftover(QFile::decodeName(withoutTold(name)), copied)
        && QFile::encodeName(QFile::decodeName(withoutTold(name))) == withoutTold(name);
}

QString readError(const QByteArray &path, int error)
{
    return QStringLiteral("%1 could not be read: %2").arg(FolderTree::shown(path), SafeFile::errorText(error));
}

// Empty when the file `part` holds the first bytes (all of them when
// `whole`) of the plain file `original`; otherwise why not.
QString notHeldBy(const QByteArray &part, const QByteArray &original, bool whole)
{
    struct stat st, own;
    if (::lstat(original.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("%1 is nowhere else.").arg(FolderTree::shown(part));
    if (whole && ::lstat(part.constData(), &own) == 0 && own.st_size != st.st_size)
        return QStringLiteral("%1 holds other bytes than %2.")
            .arg(FolderTree::shown(part), FolderTree::shown(original));   // not read: a folder may hold many
    QByteArray x, y;
    if (const int e = FolderTree::readWhole(part, &x))
        return readError(part, e);
    if (const int e = FolderTree::readWhole(original, &y))
        return readError(original, e);
    if (whole ? x != y : !y.startsWith(x))
        return QStringLiteral("%1 holds other bytes than %2.")
            .arg(FolderTree::shown(part), FolderTree::shown(original));
    return {};
}

// Empty when a copy's hidden temporary `temp` holds the start of a file in
// `folder` whose name it was made for; otherwise why not.
QString tempNotHeldIn(const QByteArray &temp, const QByteArray &folder)
{
    QByteArray name;
    if (!isCopyName(nameOf(temp), &name) || name.isEmpty())
        return QStringLiteral("%1 is nowhere else.").arg(FolderTree::shown(temp));
    QList<QByteArray> names;
    if (const int e = FolderTree::names(folder, &names))
        return readError(folder, e);
    QString why = QStringLiteral("%1 is nowhere else.").arg(FolderTree::shown(temp));
    for (const QByteArray &other : names) {
        // The name may have been shortened for the temporary's: its start.
        if (!other.startsWith(name) || isCopyName(other))
            continue;
        const QString result = notHeldBy(temp, folder + '/' + other, false);
        if (result.isEmpty())
            return {};
        why = result;
    }
    return why;
}

// A running copy's lock file in the data folder ("Data/.Hourloom-<host>.lock"):
// it names a run, not data, and every run writes its own.
bool isLockFile(const QString &relative)
{
    const QString data = QLatin1String(DataLocation::kDataFolder) + QLatin1Char('/');
    if (!relative.startsWith(data))
        return false;
    const QString name = relative.mid(data.size());
    return !name.contains(QLatin1Char('/'))
        && name.startsWith(QLatin1Char('.') + QLatin1String(DataLocation::kProgramFolder) + QLatin1Char('-'))
        && name.endsWith(QLatin1String(".lock"));
}

// The name a cut-off copy was made for, at its place; empty for any other.
QString copiedName(const QByteArray &relative)
{
    QByteArray name;
    if (!isCopyName(nameOf(relative), &name))
        return {};
    const qsizetype slash = relative.lastIndexOf('/');
    return QFile::decodeName(relative.left(slash + 1) + name);
}

// Empty when everything in the folder `leftover` is also, the same, at its
// place in `original` (lock files aside); otherwise the first thing that is
// not, or why the leftover could not be read in full.
QString treeNotHeldBy(const QByteArray &leftover, const QByteArray &original)
{
    const FolderTree::Listing listing = FolderTree::list(leftover);
    if (!listing.ok)
        return listing.error;
    for (const FolderTree::Item &item : listing.items) {
        const QByteArray here = leftover + '/' + item.relative;
        const QByteArray there = original + '/' + item.relative;
        struct stat st;
        const bool exists = ::lstat(there.constData(), &st) == 0;
        const QString nowhere = QStringLiteral("%1 is nowhere else.").arg(FolderTree::shown(here));
        switch (item.kind) {
        case FolderTree::Kind::Link: {
            if (!exists || !S_ISLNK(st.st_mode))
                return nowhere;
            QByteArray a, b;
            if (const int e = FolderTree::linkTarget(here, &a))
                return readError(here, e);
            if (const int e = FolderTree::linkTarget(there, &b))
                return readError(there, e);
            if (a != b)
                return QStringLiteral("The link %1 points elsewhere than %2.")
                    .arg(FolderTree::shown(here), FolderTree::shown(there));
            break;
        }
        case FolderTree::Kind::Folder:
            if (!exists || !S_ISDIR(st.st_mode))
                return nowhere;
            break;
        case FolderTree::Kind::File: {
            const QString relative = QFile::decodeName(item.relative);
            if (item.size <= 4096 && (isLockFile(relative) || isLockFile(copiedName(item.relative))))
                break;   // a lock file, or the copy of one cut off
            const QString why =
                isCopyName(nameOf(item.relative)) ? tempNotHeldIn(here, parentOf(there)) : notHeldBy(here, there, true);
            if (!why.isEmpty())
                return why;
            break;
        }
        case FolderTree::Kind::Other:
            return QStringLiteral("%1 is no plain file.").arg(FolderTree::shown(here));
        }
    }
    return {};
}

// Enters `path`, in `folder`, in the report as removed (the folder is then
// synced, so that the removal lasts) or, when `why` says why it was not
// removed, as kept: renamed once so that it is told once.
void record(Report &report, const QByteArray &folder, const QByteArray &path, const QString &why)
{
    if (why.isEmpty()) {
        SafeFile::syncFolder(folder);
        report.removed << FolderTree::shown(path);
        return;
    }
    if (path.endsWith(kToldSuffix))
        return;   // told at an earlier start
    const QByteArray told = path + kToldSuffix;
    const bool renamed = SafeFile::renameNew(path, told) == 0;
    if (renamed)
        SafeFile::syncFolder(folder);
    report.kept << FolderTree::shown(renamed ? told : path);
    report.reasons << why;
}

bool isMoveFolderName(const QByteArray &name)
{
    const QByteArray program = QByteArray(".") + DataLocation::kProgramFolder;
    for (const char *kind : {"-moving-", "-moved-", "-undo-"})
        if (name.startsWith(program + kind))
            return true;
    return false;
}

// True when `path` is the folder in use (the same device and inode), or
// holds it, by whatever name.
bool holdsFolderInUse(const QByteArray &path, const QByteArray &programFolder)
{
    struct stat inUse, here;
    if (::stat(programFolder.constData(), &inUse) != 0 || ::lstat(path.constData(), &here) != 0)
        return true;   // nothing known: never removed
    if (inUse.st_dev == here.st_dev && inUse.st_ino == here.st_ino)
        return true;
    const QString a = QFileInfo(FolderTree::shown(programFolder)).canonicalFilePath();
    const QString b = QFileInfo(FolderTree::shown(path)).canonicalFilePath();
    return !a.isEmpty() && !b.isEmpty() && a.startsWith(b + QLatin1Char('/'));
}

QString removeFile(const QByteArray &path)
{
    if (::unlink(path.constData()) != 0)
        return QStringLiteral("%1 could not be removed: %2").arg(FolderTree::shown(path), SafeFile::errorText(errno));
    return {};
}

}

Report cleanRoots(const QStringList &roots, const QString &programFolder)
{
    Report report;
    if (programFolder.isEmpty() || !QFileInfo(programFolder).isDir())
        return report;
    const QByteArray inUse = QFile::encodeName(programFolder);
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
        const QByteArray folder = QFile::encodeName(root);
        QList<QByteArray> names;
        if (FolderTree::names(folder, &names) != 0)
            continue;   // no such root, or nothing of it can be seen
        for (const QByteArray &name : names) {
            const QByteArray path = folder + '/' + name;
            struct stat st;
            // A link is never followed, and the folder in use never removed.
            if (!isMoveFolderName(name) || ::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
                || holdsFolderInUse(path, inUse))
                continue;
            QString why = treeNotHeldBy(path, inUse);
            if (why.isEmpty())
                why = FolderTree::removeAll(path);
            record(report, folder, path, why);
        }
    }
    return report;
}

Report cleanCopies(const QStringList &folders)
{
    Report report;
    for (const QString &each : folders) {
        if (each.isEmpty())
            continue;
        const QByteArray folder = QFile::encodeName(each);
        QList<QByteArray> names;
        if (FolderTree::names(folder, &names) != 0)
            continue;
        for (const QByteArray &name : names) {
            const QByteArray path = folder + '/' + name;
            struct stat st;
            if (!isCopyName(name) || ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            QString why;
            for (const QString &other : folders) {
                if (other.isEmpty())
                    continue;
                why = tempNotHeldIn(path, QFile::encodeName(other));
                if (why.isEmpty())
                    break;
            }
            if (why.isEmpty())
                why = removeFile(path);
            record(report, folder, path, why);
        }
    }
    return report;
}

namespace {

// The leftovers of saves directly in `folder` that `isKind` names (their
// told names too) and no save can still be writing: each is removed when
// its bytes are those (the start of those, unless `whole`) of a file
// directly in any of `elsewhere`, and kept and told otherwise.
Report cleanSaveLeftovers(const QString &folder, const QStringList &elsewhere, bool (*isKind)(const QString &),
                          bool whole)
{
    Report report;
    const QByteArray here = QFile::encodeName(folder);
    QList<QByteArray> names;
    if (folder.isEmpty() || FolderTree::names(here, &names) != 0)
        return report;
    for (const QByteArray &name : names) {
        const QByteArray path = here + '/' + name;
        const QByteArray base = withoutTold(name);
        if (!isKind(QFile::decodeName(base)) || !(SafeFile::isDeadLeftover(FolderTree::shown(path)) || name != base))
            continue;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        QString why = QStringLiteral("%1 is nowhere else.").arg(FolderTree::shown(path));
        for (const QString &other : elsewhere) {
            const QByteArray there = QFile::encodeName(other);
            QList<QByteArray> files;
            if (other.isEmpty() || FolderTree::names(there, &files) != 0)
                continue;
            for (const QByteArray &file : files) {
                const QString plain = QFile::decodeName(withoutTold(file));
                if (SafeFile::isLeftover(plain) || SafeFile::isSwapLeftover(plain) || isCopyName(file))
                    continue;
                if (notHeldBy(path, there + '/' + file, whole).isEmpty()) {
                    why.clear();
                    break;
                }
            }
            if (why.isEmpty())
                break;
        }
        if (why.isEmpty())
            why = removeFile(path);
        record(report, here, path, why);
    }
    return report;
}

}

Report cleanSaves(const QString &folder, const QStringList &elsewhere)
{
    return cleanSaveLeftovers(folder, elsewhere, SafeFile::isLeftover, false);
}

Report cleanSwaps(const QStringList &folders, const QStringList &elsewhere)
{
    Report report;
    for (const QString &folder : folders) {
        const Report here = cleanSaveLeftovers(folder, folders + elsewhere, SafeFile::isSwapLeftover, true);
        report.removed << here.removed;
        report.kept << here.kept;
        report.reasons << here.reasons;
    }
    return report;
}

// True while a running program holds the lock file of this computer in the
// program folder's data folder (a switch still under way, say).
bool inUseByARun(const QByteArray &programFolder)
{
    const QByteArray lock =
        programFolder + '/' + DataLocation::kDataFolder + '/' + QFile::encodeName(Folders::lockFileName());
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);   // lets go of a lock it took
    return held;
}

QString switchNoteIn(const QString &root)
{
    return QDir(root).filePath(QStringLiteral(".%1-switch").arg(QLatin1String(DataLocation::kProgramFolder)));
}

TwoFolders settleTwoFolders(const QString &firstRoot, const QString &secondRoot, const QString &chosenRoot)
{
    TwoFolders pair;
    if (firstRoot.isEmpty() || secondRoot.isEmpty())
        return pair;
    const QString program = QLatin1String(DataLocation::kProgramFolder);
    const QByteArray a = QFile::encodeName(QDir(firstRoot).filePath(program));
    const QByteArray b = QFile::encodeName(QDir(secondRoot).filePath(program));
    // Which root a switch was copying into, by its note naming the other.
    const auto noteNames = [](const QString &root, const QByteArray &folder) {
        QByteArray named;
        return FolderTree::readWhole(QFile::encodeName(switchNoteIn(root)), &named) == 0 && named == folder;
    };
    const bool intoFirst = noteNames(firstRoot, b), intoSecond = noteNames(secondRoot, a);
    struct stat sa, sb;
    const bool two = ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && S_ISDIR(sa.st_mode)
        && S_ISDIR(sb.st_mode) && !(sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino);
    if (two && (inUseByARun(a) || inUseByARun(b)))
        return pair;   // a run of the program is still at work on one of them
    if (!two || intoFirst == intoSecond) {
        // No switch was cut off between the two: a note left by one that
        // was cut off before or after is of no more use.
        for (const QString &root : {firstRoot, secondRoot})
            if (QFileInfo(switchNoteIn(root)).isFile()
                && ::unlink(QFile::encodeName(switchNoteIn(root)).constData()) == 0)
                SafeFile::syncFolder(root);
        return pair;
    }
    const bool firstInUse = QFileInfo(chosenRoot).absoluteFilePath() == QFileInfo(firstRoot).absoluteFilePath();
    pair.inUse = FolderTree::shown(firstInUse ? a : b);
    pair.other = FolderTree::shown(firstInUse ? b : a);
    const auto lockFile = [](const QByteArray &relative) { return isLockFile(QFile::decodeName(relative)); };
    if (const QString different = FolderTree::difference(intoFirst ? b : a, intoFirst ? a : b, lockFile);
        !different.isEmpty()) {
        pair.state = TwoFolders::State::Different;
        pair.error = different;
        return pair;
    }
    const QByteArray old = intoFirst ? b : a;
    const QByteArray root = parentOf(old);
    // It leaves its name first, so that no later start takes a half-removed
    // folder for the data; what is left of it is a leftover like any other.
    QByteArray retired;
    const int error =
        FolderTree::renameAside(old, QByteArray(".") + DataLocation::kProgramFolder + "-moved-", &retired);
    if (error) {
        pair.state = TwoFolders::State::Failed;
        pair.error = QStringLiteral("%1 could not be taken away: %2").arg(pair.other, SafeFile::errorText(error));
        pair.inUse = FolderTree::shown(firstInUse ? a : b);
        pair.other = FolderTree::shown(firstInUse ? b : a);
        return pair;
    }
    SafeFile::syncFolder(root);
    pair.state = TwoFolders::State::Finished;
    pair.inUse = FolderTree::shown(intoFirst ? a : b);
    pair.other = FolderTree::shown(old);
    pair.error = FolderTree::removeAll(retired);
    SafeFile::syncFolder(root);
    const QString note = switchNoteIn(intoFirst ? firstRoot : secondRoot);
    if (::unlink(QFile::encodeName(note).constData()) == 0)
        SafeFile::syncFolder(QFileInfo(note).absolutePath());
    return pair;
}

QString twoFoldersMessage(const TwoFolders &pair)
{
    switch (pair.state) {
    case TwoFolders::State::One:
    case TwoFolders::State::Finished:
        break;
    case TwoFolders::State::Different:
        return QStringLiteral("Hourloom uses the folder %1. Another folder \"%2\" is in %3 and holds other data; "
                              "Hourloom does not use it. Move what you need from it, then remove it.")
            .arg(QDir::toNativeSeparators(pair.inUse), QLatin1String(DataLocation::kProgramFolder),
                 QDir::toNativeSeparators(QFileInfo(pair.other).absolutePath()));
    case TwoFolders::State::Failed:
        return QStringLiteral("A move of your data was cut off and left the same folder \"%1\" in two places. "
                              "Hourloom uses %2; the other could not be taken away: %3")
            .arg(QLatin1String(DataLocation::kProgramFolder), QDir::toNativeSeparators(pair.inUse), pair.error);
    }
    return {};
}

QString keptMessage(const Report &report)
{
    if (report.kept.isEmpty())
        return {};
    QStringList shown;
    for (qsizetype i = 0; i < report.kept.size(); ++i)
        shown << QDir::toNativeSeparators(report.kept.at(i)) + QLatin1Char('\n') + QStringLiteral("    ")
                + report.reasons.value(i);
    return QStringLiteral("A move or a save of your data was cut off, and what it left behind may hold data "
                          "that is nowhere else, so it was kept. Look through it and remove it when you no longer "
                          "need it:\n%1")
        .arg(shown.join(QLatin1Char('\n')));
}

}
