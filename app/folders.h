#pragma once
// The user's standard folders, as the rest of the program sees them.
#include <QByteArray>
#include <QString>

#include <functional>

namespace Folders {
// The per-user application data folder, created with its parents when missing.
QString applicationSupport();
QString home();
// The desktop, documents and pictures folders where they exist, otherwise
// the home folder: dialogs start in them.
QString desktop();
QString documents();
QString pictures();
// path joined with one child name; a name beginning with ":" names a file
// there like any other, never one of Qt's resources
QString child(const QString &folder, const QString &name);
// A path from outside the program (a chosen file, a name read from a file)
// as a path of the file system: one beginning with ":" is taken as relative,
// never as one of Qt's resources.
QString outsidePath(const QString &path);

// ---- one copy of the program per data folder ----------------------------------
enum class LockResult { Taken, HeldElsewhere, Failed };
// Takes the program's lock file (lockFileName()) in the data folder and holds
// it until unlockDataFolder() or the end of the program. The file is held by
// a lock on its open file (flock), which the system lets go when the program
// ends, however it ends; its content (lockFileContent()) says who holds it.
// HeldElsewhere: a running program holds it (on a file system without locks:
// its content names a live copy of this program on this computer). Anything
// else (empty, junk, a pid that is gone or another program's, a lock left by
// a crash, whatever its age) is taken over. Failed: the lock file cannot be
// made (a read-only folder, say); `error` says why.
LockResult lockDataFolder(const QString &dataFolder, QString *error = nullptr);
// Lets the lock go and removes its file, when it is still this run's file.
void unlockDataFolder();
// True while this run holds a lock file.
bool holdsDataFolderLock();
// The data folder moved or another one is used: the lock moves there. Where
// the held file was moved along with the folder it is kept as it is;
// otherwise the new folder's lock is taken first and only then the old one
// let go and its file removed. Not Taken: the old lock is kept as it was.
LockResult moveDataFolderLock(const QString &newDataFolder, QString *error = nullptr);
// ".Hourloom-<host>.lock": the data folder may be synced between computers,
// and a lock that came from another computer says nothing about this one
// (nor could it be judged stale here), so each computer keeps its own.
QString lockFileName();
// What this run writes into its lock file: "<pid>\n<program>\n<host>\n".
QByteArray lockFileContent();
// True when lock file content names a live copy of this program (by its
// executable's name) on this computer, other than this very run.
bool namesLiveCopy(const QByteArray &content);

// Start-up, with the lock held and before anything reads the folders: what
// a save cut off by a crash left behind goes (hidden temporary files).
void cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder);

// ---- for tests -------------------------------------------------------------
namespace Testing {
// Not 0: every lock of a lock file fails with this errno, as on a file
// system without locks (ENOLCK, say). 0: the system's own lock.
void setLockError(int error);
// Called between the open of the lock file and its lock.
void setBeforeLock(std::function<void()> beforeLock);
// Where other processes are looked up ("/proc" unless set; empty: "/proc").
void setProcessFolder(const QByteArray &folder);
}
}
