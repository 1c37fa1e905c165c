#include "app/folders.h"

#include "app/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <memory>

namespace {
std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString firstOr(QStandardPaths::StandardLocation loc, const QString &fallback)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return p.isEmpty() ? fallback : p;
}

// A folder a dialog can start in: the standard one when it is there, else
// the fallback (a dialog given a missing folder opens wherever the program
// was started from).
QString existingOr(QStandardPaths::StandardLocation loc, const QString &fallback)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return !p.isEmpty() && QFileInfo(p).isDir() ? p : fallback;
}
}

QString Folders::applicationSupport()
{
    const QString p = firstOr(QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share");
    QDir().mkpath(p);
    return p;
}

QString Folders::home() { return firstOr(QStandardPaths::HomeLocation, QDir::homePath()); }
QString Folders::desktop() { return existingOr(QStandardPaths::DesktopLocation, home()); }
QString Folders::documents() { return existingOr(QStandardPaths::DocumentsLocation, home()); }
QString Folders::pictures() { return existingOr(QStandardPaths::PicturesLocation, home()); }

QString Folders::child(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

Folders::LockResult Folders::lockDataFolder(const QString &dataFolder, QString *error)
{
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(lockFileName()));
    // Held for the whole run: it never turns stale with age, only when the
    // program that holds it is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        heldLock() = std::move(lock);
        return LockResult::Taken;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        return LockResult::HeldElsewhere;
    case QLockFile::PermissionError:
        if (error)
            *error = QStringLiteral("The data folder cannot be written.");
        return LockResult::Failed;
    default:
        if (error)
            *error = QStringLiteral("The lock file of the data folder cannot be made.");
        return LockResult::Failed;
    }
}

QString Folders::lockFileName()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    if (host.isEmpty())
        host = QStringLiteral("local");
    return QStringLiteral(".Hourloom-%1.lock").arg(host.left(64));
}

void Folders::unlockDataFolder()
{
    heldLock().reset();
}

void Folders::cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder)
{
    SafeFile::removeLeftovers(programFolder);
    SafeFile::removeLeftovers(dataFolder);
}
