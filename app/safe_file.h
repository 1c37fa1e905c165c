#pragma once
// Replacing a data file in one step, so that a full disk, a crash or a
// failed write never leaves it empty or half written.
//
// Every data file the program writes (project files, the clients file, the
// preferences, the header image copy, the PDF documents) goes through
// replace(): the new bytes are written to a hidden temporary file in the
// same folder (".<name>.<random>@<computer>.hourloom-save"), every write is checked,
// the data is synced to the disk, and only then is the temporary file
// renamed over the old one; the folder is synced after the rename. On any
// failure the temporary file is removed and the old file is left exactly as
// it was.
#include <QByteArray>
#include <QString>

#include <functional>

namespace SafeFile {

inline constexpr char kTempSuffix[] = ".hourloom-save";
// The hidden name a whole new file waits under for its swap, and that then
// holds what it took the place of until the caller has looked at it: kept
// by a start after a crash unless its bytes are elsewhere.
inline constexpr char kSwapSuffix[] = ".hourloom-swap";
// The hidden name a copy onto another disk has until it is whole and synced.
inline constexpr char kCopySuffix[] = ".hourloom-copy";

struct Result {
    bool ok = false;
    QString error;           // not ok: why, for the user (a full disk is named as such)
    bool diskFull = false;   // not ok because the disk or the user's quota is full
    bool stopped = false;    // tests: a simulated kill stopped the save (see Testing)
};

// Replaces `path` with `bytes` (see above). A link is followed: its target
// is replaced. A new file gets the usual permissions, an existing one keeps
// its own.
Result replace(const QString &path, const QByteArray &bytes);

// Puts `bytes` in place of the file at `path` as replace() does, but swaps
// the new file in (both names at once), so that the version it takes the
// place of is never lost: `outgoing` then names a hidden file beside `path`
// holding what was there at that moment, for the caller to compare with
// the version it checked and to remove or keep (kSwapSuffix: a start after
// a crash keeps it unless it is elsewhere). `outgoing` is left empty
// when nothing had the name, and where the file system cannot swap two
// names: there the new file is renamed over the old one, as replace() does.
Result exchange(const QString &path, const QByteArray &bytes, QString *outgoing);

// Gives the file at `path` a hidden name beside it, of the kind a swap's
// outgoing file has (kSwapSuffix), so that what it holds can be looked at
// before it is removed; `hidden` is that name.
Result setAside(const QString &path, QString *hidden);

// Reads the whole file at `path`: read after read, each one checked, up to
// the end of the file. A failed read, or an end that comes before all the
// bytes the file had when it was opened, fails with the system's reason and
// gives no bytes; so does an item that is no plain file. `missing`: no item
// has that name.
struct ReadResult : Result {
    bool missing = false;
};
ReadResult readAll(const QString &path, QByteArray *bytes);
// The same into the start of `buffer`, which keeps its size for the next
// file (a caller reading many files in a row); `length` is the count read.
ReadResult readInto(const QString &path, QByteArray &buffer, qint64 *length);
// Hands the file's bytes, from its start, to `take`, at most `pieceSize` at
// a time, each read checked as readAll's are. `take` returns false to stop
// early, which is no failure.
ReadResult readPieces(const QString &path, qint64 pieceSize, const std::function<bool(const QByteArray &)> &take);

// Copies the file `source` to `target`, which must not exist yet: the bytes
// go to a hidden temporary file beside the target
// (".<name>.<random>.hourloom-copy"), keeping the source's permissions and
// modification time; it is synced and only then given the target's name,
// never in place of an existing item (`exists` is set when one is there),
// and the target's folder is synced. Nothing named `target` exists unless it
// is a whole, synced copy; on failure nothing of the copy is left.
// `syncFolder` false leaves the folder's sync to the caller (many copies
// into one folder).
struct CopyResult : Result {
    bool exists = false;
};
CopyResult copyNew(const QString &source, const QString &target, bool syncFolder = true);
// The same on the file system's own names (a name that is no valid text here).
CopyResult copyNew(const QByteArray &source, const QByteArray &target, bool syncFolder = true);

// Gives the item `from` the name `to` only while no item has that name:
// 0, or the errno of the failure (EEXIST when the name is taken).
int renameNew(const QString &from, const QString &to);
int renameNew(const QByteArray &from, const QByteArray &to);

// Swaps the names of the items `a` and `b` in one step: 0, or the errno
// (EINVAL or ENOSYS where the file system or the system cannot).
int swapNames(const QString &a, const QString &b);

// Syncs a folder, so that the names made or removed in it are on the disk.
// Some file systems cannot sync a folder at all; that is no failure.
Result syncFolder(const QString &folder);
Result syncFolder(const QByteArray &folder);

// The user's text for a failed system call with this errno value.
QString errorText(int errnoValue);

// True for the name of a temporary file that a save cut off by a crash left.
bool isLeftover(const QString &fileName);
// True for the name of the hidden temporary of a copy (copyNew) cut off by
// a crash; `name` is set to the start of the name copied (all of it unless
// it had to be shortened).
bool isCopyLeftover(const QString &fileName, QByteArray *name = nullptr);
// True for the name of the hidden file a swap (exchange(), setAside())
// left when it was cut off before its caller looked at what came out.
bool isSwapLeftover(const QString &fileName);
// True for such a leftover of either kind (no link) that no save can still
// be writing: this computer's, or another's untouched for a day (see below).
bool isDeadLeftover(const QString &path);
// Removes the leftovers of saves (not of swaps) directly inside `folder` (start-up, before any
// window reads the folder): those this computer made (its name is in the
// temporary's, ".<name>.<random>@<computer>.hourloom-save"), and any other
// only once it has lain untouched for a day, when no save can still be
// writing it. Returns how many were removed.
int removeLeftovers(const QString &folder);

// ---- for tests -------------------------------------------------------------
namespace Testing {

// Where a simulated kill stops a save: the function returns at once, as a
// killed program would, leaving on disk what a real kill leaves there.
enum class Stop {
    Never,
    AfterTempWritten,   // the temporary file is complete, nothing renamed
    BeforeRename,       // synced; the rename is next
    AfterRename,        // renamed; a project whose name changed still has its old file
};

struct Fault {
    qint64 failAtByte = -1;   // >= 0: the write fails once this many bytes of the file are written
    int error = 0;            // the errno of the failed write (0: ENOSPC)
    bool failSync = false;    // fsync fails (with `error`)
    Stop stop = Stop::Never;
    int skip = 0;                  // replaces to let through before the fault (or the stop) applies
    bool failFolderSync = false;   // the sync of a folder after a rename or removal fails (with `error`)
};

// The fault applies to every later replace() until cleared.
void setFault(const Fault &fault);
void clearFault();
// True (once) when the current operation is to stop at `stop`.
bool stopsAt(Stop stop);
// Called with the path of every file replace() has just put in place.
void setObserver(std::function<void(const QString &path)> observer);
// Called at each step that changes the disk: "write", "sync", "rename",
// "remove", "sync folder", with the path it acts on.
void setTrace(std::function<void(const char *step, const QString &path)> trace);
void trace(const char *step, const QString &path);
// Not 0: the system's rename that never replaces fails with this errno
// (EINVAL or ENOSYS: a system or file system without it), so that
// renameNew takes its other way. 0: the system's own call.
void setRenameNoReplaceError(int error);

// A read that fails part-way: every read of a file named `fileName` (any
// file when empty) gives its first `failAtByte` bytes and then fails with
// `error`, until cleared.
struct ReadFault {
    qint64 failAtByte = 0;
    int error = 0;   // 0: EIO
    QString fileName;
};
void setReadFault(const ReadFault &fault);
void clearReadFault();
// Called by exchange() with the path it is about to swap the new file in
// at, after every check, so that a test can put another version there.
void setBeforeSwap(std::function<void(const QString &path)> beforeSwap);
// exchange() acts as on a file system that cannot swap two names.
void setSwapUnsupported(bool unsupported);

}

}
