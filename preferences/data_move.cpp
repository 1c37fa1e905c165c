/*
 * Moves the program folder from one root folder to another and keeps stored paths in step with it.
 * moveProgramFolder checks both roots, tries a plain rename, and otherwise copies into a hidden
 * staging folder, gives the copy its real name and then retires the old folder. It reports through
 * Result and leaves the globals alone, so a caller has to call pointFoldersAt after a successful
 * move. Stored paths into the old folder then go through repointed, which needs the old folder's
 * path, so that has to be noted before pointFoldersAt replaces it.
 */
#include "preferences/data_move.h"

#include "app/data_location.h"
#include "app/globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace DataMove {
namespace {

const QString kProgram = QLatin1String(DataLocation::kProgramFolder);

// Links are resolved where the path exists. For a path that does not exist canonicalFilePath() is
// empty, so the cleaned absolute path stands in and two missing paths can still be compared as
// text.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

// True for the folder itself too. The slash is added before the prefix test so that "/a/Hourloom2"
// does not count as lying inside "/a/Hourloom".
bool inside(const QString &path, const QString &folder)
{
    const QString p = canonical(path);
    const QString f = canonical(folder);
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

// Copies in blocks of up to 64 KB. On failure it fills *error, which must not be null, and may
// leave a partial target behind; copyTree works inside the staging folder, which is deleted as a
// whole.
bool copyFile(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(from, in.errorString());
        return false;
    }
    QFile out(to);
    // NewOnly makes the open fail when the target exists, so nothing is written over.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(to, out.errorString());
        return false;
    }
    qint64 copied = 0;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            *error = QStringLiteral("%1 cannot be read: %2").arg(from, in.errorString());
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            *error = QStringLiteral("%1 cannot be written: %2").arg(to, out.errorString());
            return false;
        }
        copied += n;
    }
    // Flushing brings a late write error, such as a full disk, to light while it can still be
    // reported. The size test catches a source that grew or shrank during the copy.
    if (!out.flush() || copied != in.size()) {
        *error = QStringLiteral("%1 was not copied whole.").arg(from);
        return false;
    }
    out.setPermissions(in.permissions());
    return true;
}

// Copies every item below `from` into the existing folder `to`.
bool copyTree(const QString &from, const QString &to, const Options &options, QString *error)
{
    const QDir source(from);
    // Hidden and system entries are listed too, because the old folder is deleted after the copy
    // and whatever is skipped here would be lost. A folder comes before its contents, so its
    // target exists by the time its files arrive.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = source.relativeFilePath(path);
        const QString target = QDir(to).filePath(relative);
        // Links are tested first: isDir() follows a link, so a link to a folder would otherwise be
        // turned into a real folder.
        if (info.isSymLink()) {
            if (!QFile::link(info.symLinkTarget(), target)) {
                *error = QStringLiteral("The link %1 could not be copied.").arg(path);
                return false;
            }
        } else if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("The folder %1 could not be made.").arg(target);
                return false;
            }
        } else {
            if (options.beforeCopy && !options.beforeCopy(relative)) {
                *error = QStringLiteral("%1 could not be copied.").arg(path);
                return false;
            }
            if (!copyFile(path, target, error))
                return false;
        }
    }
    return true;
}

}

bool sameFolder(const QString &a, const QString &b)
{
    // An empty path is no folder, so two empty paths do not match either.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

// The checks run in a fixed order and the first that applies decides the outcome. Until one is
// set, the outcome is the default Failed, so the refusals that only fill in `error` count as
// failures.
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
    // exists() is false for a link whose target is gone, yet such a link still occupies the name.
    if (target.exists() || target.isSymLink()) {
        r.outcome = Outcome::TargetTaken;
        return r;
    }
    if (fromRoot.isEmpty() || !QFileInfo(from).isDir()) {
        r.outcome = Outcome::NoProgramFolder;
        return r;
    }
    if (QFileInfo(from).isSymLink()) {
        r.error = QStringLiteral("The program folder %1 is a link to another folder; move that folder by hand.")
                      .arg(from);
        return r;
    }
    // A copy made inside its own source would have the iterator walk into the staging folder it is
    // filling.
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
    // The staging folder is made in the new root so that giving it the final name is a rename
    // within one folder. Every early return before setAutoRemove(false) deletes it.
    if (!staging.isValid()) {
        r.error = QStringLiteral("No folder can be made in %1.").arg(toRoot);
        return r;
    }
    QString error;
    if (!copyTree(from, staging.path(), options, &error)) {
        r.error = error;
        return r;   // the staging folder goes with `staging`
    }
    // Checked again, since the name may have been taken while a long copy was running.
    if (QFileInfo::exists(to) || !QDir().rename(staging.path(), to)) {
        r.error = QStringLiteral("The copy could not be named %1.").arg(to);
        return r;
    }
    staging.setAutoRemove(false);

    // The old folder leaves its name first, so that no later start-up can
    // take a half-removed folder for the data.
    QTemporaryDir retireName(QDir(fromRoot).filePath(QStringLiteral(".%1-moved-XXXXXX").arg(kProgram)));
    QString retired;
    // The temporary folder is made just to find an unused name; it is removed at once so that the
    // rename finds that name free.
    if (retireName.isValid()) {
        retired = retireName.path();
        retireName.remove();
    }
    // The tests run from left to right and the rename comes last, so when the condition holds the
    // old folder still has its own name.
    if (retired.isEmpty() || (options.beforeRetire && !options.beforeRetire()) || !QDir().rename(from, retired)) {
        // The old folder stays where it was and in charge: take the copy
        // back, out of the name "Hourloom" first, so that no start-up can
        // take a half-removed copy for the data.
        r.error = QStringLiteral("The program folder %1 could not be taken away from its old place.").arg(from);
        QTemporaryDir undoName(QDir(toRoot).filePath(QStringLiteral(".%1-undo-XXXXXX").arg(kProgram)));
        QString undo;
        if (undoName.isValid()) {
            undo = undoName.path();
            undoName.remove();
        }
        // If no hidden name can be had, or the rename to it fails, the copy is deleted under its
        // present name.
        const QString copy = !undo.isEmpty() && QDir().rename(to, undo) ? undo : to;
        if (!QDir(copy).removeRecursively())
            r.error += QStringLiteral(" Its copy could not be removed again: %1").arg(copy);
        return r;
    }
    // From here the new root is in charge. A retired folder that cannot be deleted yields a
    // warning and not a failure.
    r.outcome = Outcome::Moved;
    if (!QDir(retired).removeRecursively())
        r.warning = QStringLiteral("A leftover copy of the old program folder could not be removed: %1").arg(retired);
    return r;
}

// Changes three strings and nothing on disk. gDataFolder is built from the gHRLFolder set just
// before it, so the order matters.
void pointFoldersAt(const QString &root)
{
    gHRLFolder = QDir(root).filePath(kProgram);
    gDataFolder = QDir(gHRLFolder).filePath(QLatin1String(DataLocation::kDataFolder));
    gRootFolder = root;
}

// Compares text and does not look at the disk, so it works when the old folder is gone. With old
// "/a/Hourloom" and new "/b/Hourloom", "/a/Hourloom/Invoices" keeps its tail from position 11 and
// becomes "/b/Hourloom/Invoices", while "/a/Hourloom2/x" comes back as it was given.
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
