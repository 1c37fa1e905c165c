#include "app/versioned_file.h"

#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace VersionedFile {

QString otherVersionsFolder()
{
    return gDataFolder.isEmpty() ? QString() : QDir(gDataFolder).filePath(QStringLiteral("Other versions"));
}

namespace {

// A free name in `folder` (made when missing) for a version of `fileName`;
// empty when there is no such folder.
QString otherVersionPath(const QString &folder, const QString &fileName, const QString &why, QString *error)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *error = QStringLiteral("There is no folder to keep the other version in.");
        return {};
    }
    QString base = fileName;
    while (base.toUtf8().size() > 180) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);   // never half a letter
    }
    base += QStringLiteral(" (%1 %2)")
                .arg(why, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString path = QDir(folder).filePath(base);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 %2").arg(base).arg(n));
    return path;
}

}

QString keepOtherVersion(const QString &folder, const QString &fileName, const QByteArray &bytes, QString *error,
                         const QString &why)
{
    const QString path = otherVersionPath(folder, fileName, why, error);
    if (path.isEmpty())
        return {};
    const SafeFile::Result kept = SafeFile::replace(path, bytes);
    if (!kept.ok) {
        *error = kept.error;
        return {};
    }
    return path;
}

bool settleOutgoing(const QString &outgoing, const QString &fileName, const QByteArray *expected, const QString &folder,
                    QString *otherVersion, QString *error)
{
    QByteArray out;
    if (SafeFile::readAll(outgoing, &out).ok && expected && out == *expected) {
        QFile::remove(outgoing);   // the version checked: nothing is lost
        return true;
    }
    // Another computer's version came in after the check: it is kept, by
    // its name alone, so that not even a file that cannot be read is lost.
    const QString kept = otherVersionPath(folder, fileName, QStringLiteral("changed elsewhere"), error);
    if (kept.isEmpty())
        return false;
    if (const int e = SafeFile::renameNew(outgoing, kept)) {
        *error = SafeFile::errorText(e);
        return false;
    }
    SafeFile::syncFolder(folder);
    *otherVersion = kept;
    return true;
}

SafeFile::Result swapIn(const QString &path, const QByteArray &bytes, const QByteArray *expected, const QString &folder,
                        QString *otherVersion)
{
    QString outgoing;
    SafeFile::Result r = SafeFile::exchange(path, bytes, &outgoing);
    if (!r.ok || outgoing.isEmpty())
        return r;   // failed, nothing was there, or the file system cannot swap
    QString why;
    if (settleOutgoing(outgoing, QFileInfo(path).fileName(), expected, folder, otherVersion, &why))
        return r;
    // It goes back in its place; this program's version is not written.
    r.ok = false;
    if (SafeFile::swapNames(outgoing, path) != 0) {
        r.error = QStringLiteral("The file was changed by another program at the same moment, and that version could "
                                 "not be kept (%1); it is in \"%2\".")
                      .arg(why, QDir::toNativeSeparators(outgoing));
        return r;
    }
    QFile::remove(outgoing);
    r.error = QStringLiteral("The file was changed by another program, and that version could not be kept (%1), so "
                             "it is not written over.")
                  .arg(why);
    return r;
}

VersionedWrite write(const QString &path, const QByteArray &bytes, FileVersion &version, Unchanged unchanged)
{
    VersionedWrite r;
    if (gQuiting || path.isEmpty())
        return r;
    if (ListFile::isProtected(path)) {
        ListFile::writeFile(path, bytes, &r.error);   // refuses, and says why
        return r;
    }

    QByteArray current;
    QString why;
    const ListFile::ReadResult read = ListFile::readFile(path, &current, &why);
    if (read == ListFile::ReadResult::Unreadable) {
        r.error = QStringLiteral("The file cannot be read, so it is not written over: %1").arg(why);
        return r;
    }
    const bool there = read == ListFile::ReadResult::Read;
    if (there && current == bytes) {
        version.remember(bytes, bytes);
        r.outcome = VersionedWrite::Unchanged;
        return r;
    }
    if (there && version.known && current != version.read) {
        // Changed by another program (another computer sharing the folder,
        // a sync tool) since this one read or wrote it.
        if (bytes == version.mine && unchanged == Unchanged::KeepTheirs) {
            r.outcome = VersionedWrite::KeptTheirs;
            return r;
        }
        r.otherVersion = keepOtherVersion(otherVersionsFolder(), QFileInfo(path).fileName(), current, &why);
        if (r.otherVersion.isEmpty()) {
            r.error = QStringLiteral("The file was changed by another program, and that version could not be kept "
                                     "(%1), so it is not written over.")
                          .arg(why);
            return r;
        }
    }
    if (there && version.known && current == version.read && !version.unplaced.isEmpty()) {
        // The file as it was read holds what this program cannot write back.
        if (bytes == version.mine && unchanged == Unchanged::KeepTheirs) {
            r.outcome = VersionedWrite::KeptAsItIs;
            return r;
        }
        r.keptAsItWas = keepOtherVersion(otherVersionsFolder(), QFileInfo(path).fileName(), current, &why,
                                         QStringLiteral("as it was"));
        if (r.keptAsItWas.isEmpty()) {
            r.error = QStringLiteral("The file holds content Hourloom cannot show, and the file as it was could not be "
                                     "kept (%1), so it is not written over.")
                          .arg(why);
            return r;
        }
        r.unplaced = version.unplaced;
    }
    const SafeFile::Result written =
        swapIn(path, bytes, there ? &current : nullptr, otherVersionsFolder(), &r.otherVersion);
    if (!written.ok) {
        r.error = written.error;
        return r;
    }
    version.remember(bytes, bytes);
    r.outcome = VersionedWrite::Written;
    return r;
}

}
