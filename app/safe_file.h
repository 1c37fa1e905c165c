#pragma once
// Replacing a data file in one step, so that a full disk, a crash or a
// failed write never leaves it empty or half written.
//
// Every data file the program writes (project files, the clients file, the
// preferences, the header image copy, the PDF documents) goes through
// replace(): the new bytes are written to a hidden temporary file in the
// same folder (".<name>.<random>.hourloom-save"), every write is checked,
// the data is synced to the disk, and only then is the temporary file
// renamed over the old one; the folder is synced after the rename. On any
// failure the temporary file is removed and the old file is left exactly as
// it was.
#include <QByteArray>
#include <QString>
#include <functional>

namespace SafeFile {

inline constexpr char kTempSuffix[] = ".hourloom-save";

struct Result {
    bool ok = false;
    QString error;          // not ok: why, for the user (a full disk is named as such)
    bool diskFull = false;  // not ok because the disk or the user's quota is full
    bool stopped = false;   // tests: a simulated kill stopped the save (see Testing)
};

// Replaces `path` with `bytes` (see above). A link is followed: its target
// is replaced. A new file gets the usual permissions, an existing one keeps
// its own.
Result replace(const QString &path, const QByteArray &bytes);

// Makes the changes to a folder's names (a file added, renamed or removed)
// safe on the disk. False when the folder cannot be opened or synced.
bool syncFolder(const QString &folder);

// The user's text for a failed system call with this errno value.
QString errorText(int errnoValue);

// True for the name of a temporary file that a save cut off by a crash left.
bool isLeftover(const QString &fileName);
// Removes such leftovers directly inside `folder` (start-up, before any
// window reads the folder). Returns how many were removed.
int removeLeftovers(const QString &folder);

// ---- for tests -------------------------------------------------------------
namespace Testing {

// Where a simulated kill stops a save: the function returns at once, as a
// killed program would, leaving on disk what a real kill leaves there.
enum class Stop {
    Never,
    AfterTempWritten,  // the temporary file is complete, nothing renamed
    BeforeRename,      // synced; the rename is next
    AfterRename,       // renamed; a project whose name changed still has its old file
};

struct Fault {
    qint64 failAtByte = -1;  // >= 0: the write fails once this many bytes of the file are written
    int error = 0;           // the errno of the failed write (0: ENOSPC)
    bool failSync = false;   // fsync fails (with `error`)
    Stop stop = Stop::Never;
    int skip = 0;            // replaces to let through before the fault (or the stop) applies
};

// The fault applies to every later replace() until cleared.
void setFault(const Fault &fault);
void clearFault();
// True (once) when the current operation is to stop at `stop`.
bool stopsAt(Stop stop);
// Called with the path of every file replace() has just put in place.
void setObserver(std::function<void(const QString &path)> observer);

}

}
