#include "app/versioned_file.h"

#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace VersionedFile {

QString otherVersionsFolder()
{
    return gDataFolder.isEmpty() ? QString() : QDir(gDataFolder).filePath(QStringLiteral("Other versions"));
}

QString keepOtherVersion(const QString &folder, const QString &fileName, const QByteArray &bytes, QString *error,
                         const QString &why)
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
    const SafeFile::Result kept = SafeFile::replace(path, bytes);
    if (!kept.ok) {
        *error = kept.error;
        return {};
    }
    return path;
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
        r.error = QStringLiteral("The file cannot be read (%1), so it is not written over.").arg(why);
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
    if (!ListFile::writeFile(path, bytes, &r.error))
        return r;
    version.remember(bytes, bytes);
    r.outcome = VersionedWrite::Written;
    return r;
}

}
