#include "preferences/data_move.h"

#include "app/data_location.h"
#include "app/folder_tree.h"
#include "app/globals.h"
#include "app/leftover_copies.h"
#include "app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

// Copies every item below `from` into the existing, empty folder `to`, on
// the file system's own names. Each file is whole and synced under its name
// (SafeFile::copyNew), and each folder is synced once the names in it are
// made, deepest first, so that the whole copy is on the disk when this
// returns true. A folder that cannot be listed fails the copy: nothing is
// passed over.
bool copyTree(const QString &from, const QString &to, const Options &options, QString *error, bool *stopped)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray copy = QFile::encodeName(to);
    const FolderTree::Listing listing = FolderTree::list(source);
    if (!listing.ok) {
        *error = listing.error;
        return false;
    }
    QList<QByteArray> folders{copy};
    for (const FolderTree::Item &item : listing.items) {
        const QByteArray path = source + '/' + item.relative;
        const QByteArray target = copy + '/' + item.relative;
        const QString shown = FolderTree::shown(path);
        if (item.kind == FolderTree::Kind::Link) {
            QByteArray linked;
            if (const int e = FolderTree::linkTarget(path, &linked)) {
                *error = QStringLiteral("The link %1 could not be read: %2").arg(shown, SafeFile::errorText(e));
                return false;
            }
            if (::symlink(linked.constData(), target.constData()) != 0) {
                *error = QStringLiteral("The link %1 could not be copied: %2").arg(shown, SafeFile::errorText(errno));
                return false;
            }
        } else if (item.kind == FolderTree::Kind::Folder) {
            if (::mkdir(target.constData(), 0700) != 0) {
                *error = QStringLiteral("The folder %1 could not be copied: %2").arg(shown, SafeFile::errorText(errno));
                return false;
            }
            ::chmod(target.constData(), item.mode & 07777);
            folders << target;
        } else {
            if (options.beforeCopy && !options.beforeCopy(QFile::decodeName(item.relative))) {
                *error = QStringLiteral("%1 could not be copied.").arg(shown);
                return false;
            }
            const SafeFile::CopyResult copied = SafeFile::copyNew(path, target, false);
            if (copied.stopped) {
                *stopped = true;
                return false;
            }
            if (!copied.ok) {
                *error = QStringLiteral("%1 could not be copied: %2").arg(shown, copied.error);
                return false;
            }
        }
    }
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const SafeFile::Result synced = SafeFile::syncFolder(folders.at(i));
        if (!synced.ok) {
            *error = QStringLiteral("The folder %1 could not be written to the disk: %2")
                         .arg(FolderTree::shown(folders.at(i)), synced.error);
            return false;
        }
    }
    return true;
}

// A message about the hidden copy names the place it was to have.
QString inPlainNames(QString text, const QString &hidden, const QString &plain)
{
    return text.replace(hidden, plain);
}

// Removes a copy that failed its check. A copy that cannot all be removed
// stays for the start-up's clean-up, which keeps what it cannot match.
void takeBack(QTemporaryDir &staging)
{
    if (FolderTree::removeAll(QFile::encodeName(staging.path())).isEmpty())
        SafeFile::syncFolder(QFileInfo(staging.path()).absolutePath());
    staging.setAutoRemove(false);
}

}

bool sameFolder(const QString &a, const QString &b)
{
    // An empty path is no folder, so two empty paths do not match either.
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
        else
            takeBack(staging);
        r.error = inPlainNames(error, staging.path(), to);
        return r;
    }
    // The copy is held against the folder, item by item and byte by byte,
    // before anything depends on it.
    if (options.beforeVerify)
        options.beforeVerify(staging.path());
    if (const QString different = FolderTree::difference(QFile::encodeName(from), QFile::encodeName(staging.path()));
        !different.isEmpty()) {
        r.error = QStringLiteral("The copy is not the same as the program folder: %1")
                      .arg(inPlainNames(different, staging.path(), to));
        takeBack(staging);
        return r;
    }
    // While both folders stand, a note in the new root names the old one,
    // so that a start after a crash knows the two for one switch.
    const QString note = LeftoverCopies::switchNoteIn(toRoot);
    if (const SafeFile::Result noted = SafeFile::replace(note, QFile::encodeName(from)); !noted.ok) {
        r.error = QStringLiteral("No note can be made in %1: %2").arg(toRoot, noted.error);
        takeBack(staging);
        return r;
    }
    const auto dropNote = [&] {
        if (::unlink(QFile::encodeName(note).constData()) == 0)
            SafeFile::syncFolder(toRoot);
    };
    // The copy takes the name only while no item has it: a folder made there
    // meanwhile is never replaced.
    if (const int e = SafeFile::renameNew(staging.path(), to)) {
        dropNote();
        r.error = QStringLiteral("The copy could not be named %1: %2").arg(to, SafeFile::errorText(e));
        takeBack(staging);
        return r;
    }
    staging.setAutoRemove(false);
    const SafeFile::Result named = SafeFile::syncFolder(toRoot);

    // The old folder leaves its name first, so that no later start-up can
    // take a half-removed folder for the data.
    const QByteArray hidden = QByteArray(".") + kProgram.toUtf8();
    QByteArray retired;
    int retireError = 0;
    if (!named.ok || (options.beforeRetire && !options.beforeRetire())
        || (retireError = FolderTree::renameAside(QFile::encodeName(from), hidden + "-moved-", &retired)) != 0) {
        // The old folder stays where it was and in charge: take the copy
        // back, out of the name "Hourloom" first, so that no start-up can
        // take a half-removed copy for the data.
        r.error = !named.ok
            ? QStringLiteral("The copy in %1 could not be written to the disk: %2").arg(toRoot, named.error)
            : QStringLiteral("The program folder %1 could not be taken away from its old place%2")
                  .arg(from,
                       retireError ? QStringLiteral(": ") + SafeFile::errorText(retireError) : QStringLiteral("."));
        QByteArray undone;
        const int undoError = FolderTree::renameAside(QFile::encodeName(to), hidden + "-undo-", &undone);
        const QString copy = undoError ? to : QFile::decodeName(undone);
        if (const QString left = FolderTree::removeAll(QFile::encodeName(copy)); !left.isEmpty())
            r.error += QStringLiteral(" Its copy could not be removed again: %1").arg(left);
        SafeFile::syncFolder(toRoot);
        // A copy that could not all be removed under the name "Hourloom"
        // keeps the note, so that the next start knows it for a copy.
        if (!QFileInfo(to).exists() && !QFileInfo(to).isSymLink())
            dropNote();
        return r;
    }
    r.outcome = Outcome::Moved;
    SafeFile::syncFolder(fromRoot);
    SafeFile::Testing::trace("remove", QFile::decodeName(retired));
    if (const QString left = FolderTree::removeAll(retired); !left.isEmpty())
        r.warning = QStringLiteral("A leftover copy of the old program folder could not be removed: %1").arg(left);
    SafeFile::syncFolder(fromRoot);
    dropNote();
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
