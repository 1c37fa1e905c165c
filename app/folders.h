#pragma once
// The user's standard folders, as the rest of the program sees them.
#include <QString>

namespace Folders {
// The per-user application data folder, created with its parents when missing.
QString applicationSupport();
QString home();
// The desktop, documents and pictures folders where they exist, otherwise
// the home folder: dialogs start in them.
QString desktop();
QString documents();
QString pictures();
// path joined with one child name
QString child(const QString &folder, const QString &name);

// ---- one copy of the program per data folder ----------------------------------
enum class LockResult { Taken, HeldElsewhere, Failed };
// Takes the program's lock (a QLockFile named for this computer, see
// lockFileName()) in the data folder and holds it until unlockDataFolder()
// or the end of the program.
// HeldElsewhere: another running copy holds it. A lock left by a run that
// crashed is taken over. Failed: the lock file cannot be made (a read-only
// folder, say); `error` says why.
LockResult lockDataFolder(const QString &dataFolder, QString *error = nullptr);
void unlockDataFolder();
// ".Hourloom-<host>.lock": the data folder may be synced between computers,
// and a lock that came from another computer says nothing about this one
// (nor could it be judged stale here), so each computer keeps its own.
QString lockFileName();

// Start-up, with the lock held and before anything reads the folders: what
// a save cut off by a crash left behind goes (hidden temporary files).
void cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder);
}
