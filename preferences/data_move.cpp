#include "preferences/data_move.h"

#include "app/data_location.h"
#include "app/globals.h"
#include "app/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace DataMove {
namespace {

const QString kProgram = QLatin1String(DataLocation::kProgramFolder);

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

bool inside(const QString &path, const QString &folder)
{
    const QString p = canonical(path);
    const QString f = canonical(folder);
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

// Copies every item below `from` into the existing, empty folder `to`. Each
// file is whole and synced under its name (SafeFile::copyNew), and each
// folder is synced once the names in it are made, deepest first, so that
// the whole copy is on the disk when this returns true.
bool copyTree(const QString &from, const QString &to, const Options &options, QString *error, bool *stopped)
{
    const QDir source(from);
    QStringList folders{to};
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = source.relativeFilePath(path);
        const QString target = QDir(to).filePath(relative);
        if (info.isSymLink()) {
            if (::symlink(QFile::encodeName(info.symLinkTarget()).constData(), QFile::encodeName(target).constData())
                != 0) {
                *error = QStringLiteral("The link %1 could not be copied: %2").arg(path, SafeFile::errorText(errno));
                return false;
            }
        } else if (info.isDir()) {
            if (::mkdir(QFile::encodeName(target).constData(), 0700) != 0) {
                *error = QStringLiteral("The folder %1 could not be made: %2").arg(target, SafeFile::errorText(errno));
                return false;
            }
            struct stat st;
            if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                ::chmod(QFile::encodeName(target).constData(), st.st_mode & 07777);
            folders << target;
        } else {
            if (options.beforeCopy && !options.beforeCopy(relative)) {
                *error = QStringLiteral("%1 could not be copied.").arg(path);
                return false;
            }
            const SafeFile::CopyResult copied = SafeFile::copyNew(path, target, false);
            if (copied.stopped) {
                *stopped = true;
                return false;
            }
            if (!copied.ok) {
                *error = QStringLiteral("%1 could not be copied: %2").arg(path, copied.error);
                return false;
            }
        }
    }
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const SafeFile::Result synced = SafeFile::syncFolder(folders.at(i));
        if (!synced.ok) {
            *error =
                QStringLiteral("The folder %1 could not be written to the disk: %2").arg(folders.at(i), synced.error);
            return false;
        }
    }
    return true;
}

}

bool sameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

Result moveProgramFolder(const QString &fromRoot, const QString &toRoot, const Options &options)
{
    Result r;
    if (sameFolder(fromRoot, toRoot)) {
        r.outcome = Outcome::SameRoot;
        return r;
    }
    if (toRoot.isEmpty() || !QFileInfo(toRoot).isDir()) {
        r.outcome = Outcome::NoTargetRoot;
        return r;
    }
    const QString from = QDir(fromRoot).filePath(kProgram);
    const QString to = QDir(toRoot).filePath(kProgram);
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink()) {
        r.outcome = Outcome::TargetTaken;
        return r;
    }
    if (fromRoot.isEmpty() || !QFileInfo(from).isDir()) {
        r.outcome = Outcome::NoProgramFolder;
        return r;
    }
    if (QFileInfo(from).isSymLink()) {
        r.error =
            QStringLiteral("The program folder %1 is a link to another folder; move that folder by hand.").arg(from);
        return r;
    }
    if (inside(toRoot, from)) {
        r.error = QStringLiteral("The new location lies inside the program folder itself.");
        return r;
    }

    // One file system: a single rename, all or nothing.
    if (options.allowRename && QDir().rename(from, to)) {
        r.outcome = Outcome::Moved;
        return r;
    }

    // Otherwise a whole copy under a hidden name first.
    QTemporaryDir staging(QDir(toRoot).filePath(QStringLiteral(".%1-moving-XXXXXX").arg(kProgram)));
    if (!staging.isValid()) {
        r.error = QStringLiteral("No folder can be made in %1: %2.").arg(toRoot, staging.errorString());
        return r;
    }
    QString error;
    bool stopped = false;
    if (!copyTree(from, staging.path(), options, &error, &stopped)) {
        if (stopped)
            staging.setAutoRemove(false);   // tests: killed, it stays as a kill would leave it
        r.error = error;
        return r;   // the staging folder goes with `staging`
    }
    // The copy takes the name only while no item has it: a folder made there
    // meanwhile is never replaced.
    if (const int e = SafeFile::renameNew(staging.path(), to)) {
        r.error = QStringLiteral("The copy could not be named %1: %2").arg(to, SafeFile::errorText(e));
        return r;
    }
    staging.setAutoRemove(false);
    const SafeFile::Result named = SafeFile::syncFolder(toRoot);

    // The old folder leaves its name first, so that no later start-up can
    // take a half-removed folder for the data.
    QTemporaryDir retireName(QDir(fromRoot).filePath(QStringLiteral(".%1-moved-XXXXXX").arg(kProgram)));
    QString retired;
    QString retireWhy;
    if (retireName.isValid()) {
        retired = retireName.path();
        retireName.remove();
    } else {
        retireWhy = retireName.errorString() + QLatin1Char('.');
    }
    int retireError = 0;
    if (!named.ok || retired.isEmpty() || (options.beforeRetire && !options.beforeRetire())
        || (retireError = SafeFile::renameNew(from, retired)) != 0) {
        // The old folder stays where it was and in charge: take the copy
        // back, out of the name "Hourloom" first, so that no start-up can
        // take a half-removed copy for the data.
        r.error = !named.ok
            ? QStringLiteral("The copy in %1 could not be written to the disk: %2").arg(toRoot, named.error)
            : QStringLiteral("The program folder %1 could not be taken away from its old place%2")
                  .arg(from,
                       retireError                ? QStringLiteral(": ") + SafeFile::errorText(retireError)
                           : !retireWhy.isEmpty() ? QStringLiteral(": ") + retireWhy
                                                  : QStringLiteral("."));
        QTemporaryDir undoName(QDir(toRoot).filePath(QStringLiteral(".%1-undo-XXXXXX").arg(kProgram)));
        QString undo;
        if (undoName.isValid()) {
            undo = undoName.path();
            undoName.remove();
        }
        const QString copy = !undo.isEmpty() && SafeFile::renameNew(to, undo) == 0 ? undo : to;
        if (!QDir(copy).removeRecursively())
            r.error += QStringLiteral(" Its copy could not be removed again: %1").arg(copy);
        SafeFile::syncFolder(toRoot);
        return r;
    }
    r.outcome = Outcome::Moved;
    SafeFile::syncFolder(fromRoot);
    SafeFile::Testing::trace("remove", retired);
    if (!QDir(retired).removeRecursively())
        r.warning = QStringLiteral("A leftover copy of the old program folder could not be removed: %1").arg(retired);
    SafeFile::syncFolder(fromRoot);
    return r;
}

void pointFoldersAt(const QString &root)
{
    gHRLFolder = QDir(root).filePath(kProgram);
    gDataFolder = QDir(gHRLFolder).filePath(QLatin1String(DataLocation::kDataFolder));
    gRootFolder = root;
}

QString repointed(const QString &path, const QString &oldFolder, const QString &newFolder)
{
    if (path.isEmpty() || oldFolder.isEmpty())
        return path;
    const QString old = QDir::cleanPath(oldFolder);
    const QString p = QDir::cleanPath(path);
    if (p == old)
        return QDir::cleanPath(newFolder);
    if (p.startsWith(old + QLatin1Char('/')))
        return QDir::cleanPath(newFolder) + p.mid(old.size());
    return path;
}

}
