#include "manager/archive.h"

#include "app/folder_tree.h"
#include "app/leftover_copies.h"
#include "app/safe_file.h"
#include "ledger/project_file.h"
#include "manager/project_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Archive {
namespace {

MoveResult failed(QString why)
{
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);   // the message puts its own full stop
    return {MoveOutcome::Failed, why};
}

// exists() follows links and is false for a link whose destination is gone; the second test lets
// such a link count as an item that occupies its name.
bool itemExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString systemError(int error)
{
    QString text = SafeFile::errorText(error);
    text.chop(1);   // without its full stop
    return text;
}

// The move between two file systems: the copy is made under a hidden name
// in the target folder, synced, given its name (never in place of an
// existing item) and the folder synced; only then is the source removed and
// its folder synced. Any failure before the source goes removes the copy
// again, so the file is whole in one place or the other, never half in the
// target under its own name.
MoveResult moveByCopy(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    const QString sourceFolder = info.absolutePath();
    const QString targetFolder = QFileInfo(target).absolutePath();
    if (info.isSymLink()) {
        const QByteArray linkTarget = [&] {
            QByteArray buffer(4096, '\0');
            const ssize_t n = ::readlink(QFile::encodeName(source).constData(), buffer.data(), buffer.size());
            return n < 0 ? QByteArray() : buffer.left(int(n));
        }();
        if (linkTarget.isEmpty())
            return failed(QStringLiteral("the link could not be read (%1)").arg(systemError(errno)));
        if (::symlink(linkTarget.constData(), QFile::encodeName(target).constData()) != 0) {
            const int e = errno;
            if (e == EEXIST)
                return {MoveOutcome::TargetExists, {}};
            return failed(systemError(e));
        }
        if (const SafeFile::Result synced = SafeFile::syncFolder(targetFolder); !synced.ok) {
            ::unlink(QFile::encodeName(target).constData());
            return failed(synced.error);
        }
    } else {
        if (!info.isFile())
            return failed(QStringLiteral("it is not a file"));
        const SafeFile::CopyResult copied = SafeFile::copyNew(source, target);
        if (copied.exists)
            return {MoveOutcome::TargetExists, {}};
        if (!copied.ok)
            return failed(copied.error);
    }

    SafeFile::Testing::trace("remove", source);
    if (::unlink(QFile::encodeName(source).constData()) != 0) {
        const int e = errno;
        ::unlink(QFile::encodeName(target).constData());
        SafeFile::syncFolder(targetFolder);
        return failed(QStringLiteral("it could not be removed from its folder (%1)").arg(systemError(e)));
    }
    // The file is whole and synced in the target; a removal that does not
    // reach the disk leaves a second copy after a crash, never a loss.
    SafeFile::syncFolder(sourceFolder);
    return {MoveOutcome::Moved, {}};
}

// The target folder already holds an item of the name. A move onto another
// disk cut off after the copy took its name and before the source was
// removed leaves the same bytes on both sides (a link: the same target):
// the move is finished by removing the source. Anything else stays as it is.
MoveResult finishCutOffMove(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    struct stat a, b;
    if (::lstat(from.constData(), &a) != 0 || ::lstat(to.constData(), &b) != 0
        || (a.st_dev == b.st_dev && a.st_ino == b.st_ino) || (a.st_mode & S_IFMT) != (b.st_mode & S_IFMT))
        return {MoveOutcome::TargetExists, {}};
    QByteArray x, y;
    if (S_ISREG(a.st_mode)) {
        if (a.st_size != b.st_size || FolderTree::readWhole(from, &x) != 0 || FolderTree::readWhole(to, &y) != 0)
            return {MoveOutcome::TargetExists, {}};
    } else if (!S_ISLNK(a.st_mode) || FolderTree::linkTarget(from, &x) != 0 || FolderTree::linkTarget(to, &y) != 0) {
        return {MoveOutcome::TargetExists, {}};
    }
    if (x != y)
        return {MoveOutcome::TargetExists, {}};
    // The copy may not have reached the disk before the cut: it goes first.
    if (const SafeFile::Result synced = SafeFile::syncFolder(QFileInfo(target).absolutePath()); !synced.ok)
        return failed(synced.error);
    SafeFile::Testing::trace("remove", source);
    if (::unlink(from.constData()) != 0)
        return failed(QStringLiteral("it could not be removed from its folder (%1)").arg(systemError(errno)));
    SafeFile::syncFolder(QFileInfo(source).absolutePath());
    return {MoveOutcome::Moved, {}};
}

}

MoveResult moveItem(const QString &fromFolder, const QString &name, const QString &toFolder)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return failed(QStringLiteral("it has no proper file name"));
    const QString source = QDir(fromFolder).filePath(name);
    const QString target = QDir(toFolder).filePath(name);
    if (fromFolder.isEmpty() || !itemExists(source))
        return {MoveOutcome::SourceMissing, {}};
    if (itemExists(target))
        return finishCutOffMove(source, target);
    if (toFolder.isEmpty() || !QFileInfo(toFolder).isDir())
        return failed(QStringLiteral("the folder it should go to is missing"));

    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {MoveOutcome::Moved, {}};
    int error = errno;
    if (error == EEXIST)
        return {MoveOutcome::TargetExists, {}};
    if (error != EXDEV && error != EINVAL && error != ENOSYS)
        return failed(systemError(error));
    if (error == EXDEV)
        return moveByCopy(source, target);
#endif
    // A second name for the file, which the system refuses to give when the
    // name is taken, then the first name removed.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return {MoveOutcome::Moved, {}};
        const int e = errno;
        ::unlink(to.constData());
        return failed(systemError(e));
    }
    const int e = errno;
    if (e == EEXIST)
        return {MoveOutcome::TargetExists, {}};
    if (e == EXDEV || e == EPERM || e == EOPNOTSUPP || e == EMLINK)
        return moveByCopy(source, target);
    return failed(systemError(e));
}

void tidyCutOffCopies(const QString &fromFolder, const QString &toFolder, MoveReport *report)
{
    const LeftoverCopies::Report tidied = LeftoverCopies::cleanCopies({fromFolder, toFolder});
    report->keptCopies << tidied.kept;
    report->keptReasons << tidied.reasons;
}

MoveReport moveItems(const QStringList &names, const QString &fromFolder, const QString &toFolder)
{
    MoveReport report;
    tidyCutOffCopies(fromFolder, toFolder, &report);
    for (const QString &name : names) {
        const MoveResult r = moveItem(fromFolder, name, toFolder);
        switch (r.outcome) {
        case MoveOutcome::Moved:
            report.moved << name;
            break;
        case MoveOutcome::SourceMissing:
            report.missing << name;
            break;
        case MoveOutcome::TargetExists:
            report.alreadyThere << name;
            break;
        case MoveOutcome::Failed:
            report.failed << name;
            report.errors << r.error;
            break;
        }
    }
    return report;
}

Problem problemOf(const MoveReport &report, const QString &what, const QString &targetDescription, bool missingCounts)
{
    Problem p;
    const qsizetype missing = missingCounts ? report.missing.size() : 0;
    const qsizetype count = report.alreadyThere.size() + report.failed.size() + missing;
    QStringList kept;
    for (qsizetype i = 0; i < report.keptCopies.size(); ++i)
        kept << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(report.keptCopies.at(i)),
                                              report.keptReasons.value(i));
    const QString keptPart = kept.isEmpty() ? QString()
                                            : QStringLiteral("A move that was cut off left copies that may hold data "
                                                             "found nowhere else; they were kept:\n%1")
                                                  .arg(kept.join(QLatin1Char('\n')));
    if (count == 0) {
        if (!keptPart.isEmpty()) {
            p.message = QStringLiteral("Hourloom kept copies left by a move that was cut off.");
            p.explanation = keptPart;
        }
        return p;
    }
    p.message = count == 1 ? QStringLiteral("One project was not %1.").arg(what)
                           : QStringLiteral("%1 projects were not %2.").arg(count).arg(what);
    QStringList parts;
    if (missing > 0)
        parts << QStringLiteral("No file of that name is in the program folder (it may have been renamed or "
                                "removed): %1.")
                     .arg(report.missing.join(QStringLiteral(", ")));
    if (!report.alreadyThere.isEmpty())
        parts << QStringLiteral("%1 already holds a file of the same name, which was left as it is: %2.")
                     .arg(targetDescription, report.alreadyThere.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < report.failed.size(); ++i)
        parts << QStringLiteral("%1 could not be moved: %2.").arg(report.failed.at(i), report.errors.value(i));
    parts << QStringLiteral("These files were not changed and stay where they were.");
    if (!keptPart.isEmpty())
        parts << keptPart;
    p.explanation = parts.join(QLatin1Char('\n'));
    return p;
}

bool sameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The canonical path resolves links, but is empty for a folder that doesn't exist; then the
    // cleaned texts are compared, where "/a/b/" equals "/a/./b".
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QStringList rowCells(const QString &fileName, const QString &total)
{
    const QStringList fields = fileName.split(QLatin1Char('|'));
    // Counts from 1 and gives an empty text past the end, so a name with too few fields still
    // makes a row. "2|2024-03-05|Acme|Website|100000" puts 100000 under Invoice; the status stays
    // only inside the FileName cell.
    const auto field = [&fields](int n) { return n <= fields.size() ? fields.at(n - 1) : QString(); };
    QStringList cells(ColumnCount);
    cells[Date] = field(2);
    cells[Invoice] = field(5);
    cells[Client] = field(3);
    cells[Project] = field(4);
    cells[Total] = total;
    cells[FileName] = fileName;
    return cells;
}

QList<QStringList> folderRows(const QString &folder, QStringList *refused)
{
    QList<QStringList> rows;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return rows;
    const QDir dir(folder);
    for (const QString &name : ProjectList::projectFileNames(folder, refused))
        rows << rowCells(name, readProjectAmount(dir.filePath(name)));
    return rows;
}

}
