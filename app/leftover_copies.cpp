#include "app/leftover_copies.h"

#include "app/data_location.h"
#include "app/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace LeftoverCopies {
namespace {

const QDir::Filters kAll = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

bool readAll(const QString &path, QByteArray *bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// True when the file `part` holds the first bytes (all of them when `whole`)
// of the file `original`.
bool heldBy(const QString &part, const QString &original, bool whole)
{
    const QFileInfo a(part), b(original);
    if (!a.isFile() || !b.isFile() || b.isSymLink() || a.size() > b.size() || (whole && a.size() != b.size()))
        return false;
    QByteArray x, y;
    return readAll(part, &x) && readAll(original, &y) && y.startsWith(x);
}

// True when a copy's hidden temporary `temp` holds the start of a file in
// `folder` whose name it was made for.
bool tempHeldIn(const QString &temp, const QString &folder)
{
    QByteArray name;
    if (!SafeFile::isCopyLeftover(QFileInfo(temp).fileName(), &name) || name.isEmpty())
        return false;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        // The name may have been shortened for the temporary's: its start.
        if (QFile::encodeName(it.fileName()).startsWith(name) && !SafeFile::isCopyLeftover(it.fileName())
            && heldBy(temp, path, false))
            return true;
    }
    return false;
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
QString copiedName(const QString &relative)
{
    QByteArray name;
    if (!SafeFile::isCopyLeftover(QFileInfo(relative).fileName(), &name))
        return {};
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return relative.left(slash + 1) + QFile::decodeName(name);
}

// True when everything in the folder `leftover` is also, the same, at its
// place in `original` (lock files aside).
bool treeHeldBy(const QString &leftover, const QString &original)
{
    const QDir base(leftover);
    QDirIterator it(leftover, kAll, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        const QString there = QDir(original).filePath(relative);
        const QFileInfo other(there);
        if (info.isSymLink()) {
            if (!other.isSymLink() || other.symLinkTarget() != info.symLinkTarget())
                return false;
        } else if (info.isDir()) {
            if (!other.isDir() || other.isSymLink())
                return false;
        } else if (info.isFile() && info.size() <= 4096 && (isLockFile(relative) || isLockFile(copiedName(relative)))) {
            continue;   // a lock file, or the copy of one cut off
        } else if (SafeFile::isCopyLeftover(info.fileName())) {
            if (!tempHeldIn(path, other.absolutePath()))
                return false;
        } else if (!heldBy(path, there, true)) {
            return false;
        }
    }
    return true;
}

// Enters `path`, in `folder`, in the report as removed (the folder is then
// synced, so that the removal lasts) or as kept.
void record(Report &report, const QString &folder, const QString &path, bool removed)
{
    if (removed) {
        SafeFile::syncFolder(folder);
        report.removed << path;
    } else {
        report.kept << path;
    }
}

bool isMoveFolderName(const QString &name)
{
    const QString program = QLatin1String(DataLocation::kProgramFolder);
    for (const char *kind : {"-moving-", "-moved-", "-undo-"})
        if (name.startsWith(QLatin1Char('.') + program + QLatin1String(kind)))
            return true;
    return false;
}

}

Report cleanRoots(const QStringList &roots, const QString &programFolder)
{
    Report report;
    if (programFolder.isEmpty() || !QFileInfo(programFolder).isDir())
        return report;
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
        QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isMoveFolderName(it.fileName()) || it.fileInfo().isSymLink())
                continue;
            record(report, root, path, treeHeldBy(path, programFolder) && QDir(path).removeRecursively());
        }
    }
    return report;
}

Report cleanCopies(const QStringList &folders)
{
    Report report;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileInfo().isSymLink() || !SafeFile::isCopyLeftover(it.fileName()))
                continue;
            bool held = false;
            for (const QString &other : folders)
                held = held || (!other.isEmpty() && tempHeldIn(path, other));
            record(report, folder, path, held && QFile::remove(path));
        }
    }
    return report;
}

QString keptMessage(const Report &report)
{
    if (report.kept.isEmpty())
        return {};
    QStringList shown;
    for (const QString &path : report.kept)
        shown << QDir::toNativeSeparators(path);
    return QStringLiteral("A move of your data was cut off, and what it left behind may hold data that is "
                          "nowhere else, so it was kept. Look through it and remove it when you no longer "
                          "need it:\n%1")
        .arg(shown.join(QLatin1Char('\n')));
}

}
