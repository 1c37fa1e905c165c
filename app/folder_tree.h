#pragma once
// A folder's whole tree as the file system holds it, on raw file names (a
// name that is no valid text here is kept byte for byte): listing it,
// reading its files to their ends, comparing two trees and removing one.
//
// Nothing is skipped: a folder that cannot be listed or a file that cannot
// be read in full fails the whole operation with the system's reason, so
// that no caller takes part of a tree for all of it. Links are never
// followed.
#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace FolderTree {

enum class Kind { File, Folder, Link, Other };

struct Item {
    QByteArray relative;   // path inside the tree's folder, "/"-separated
    Kind kind = Kind::Other;
    qint64 size = 0;
    mode_t mode = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

struct Listing {
    bool ok = false;
    QString error;       // not ok: what could not be read, and why
    QList<Item> items;   // each folder before what it holds
};

// Every item below `folder` (not the folder itself).
Listing list(const QByteArray &folder);

// The names directly inside `folder`; 0 or the errno of the failure.
int names(const QByteArray &folder, QList<QByteArray> *out);

// The whole content of a file, every read checked: 0, or the errno of the
// failure (EIO when the file ends before its size said).
int readWhole(const QByteArray &path, QByteArray *bytes);

// The target of a link; 0 or the errno.
int linkTarget(const QByteArray &path, QByteArray *target);

// Empty when `copy` holds exactly the items of `original`, each of the same
// kind, size and bytes (links: the same target); otherwise the first
// difference or the reason one of them could not be read in full.
// `ignore` tells items that need not be on either side (and are then not
// compared) by their relative path.
QString difference(const QByteArray &original, const QByteArray &copy,
                   bool (*ignore)(const QByteArray &relative) = nullptr);

// Removes `folder` with all it holds; empty, or what could not be removed
// and why.
QString removeAll(const QByteArray &folder);

// Gives the item `path` a new name `<prefix><six random letters>` in its
// folder, never in place of another item; 0 (with `renamed` set) or the
// errno of the failure.
int renameAside(const QByteArray &path, const QByteArray &prefix, QByteArray *renamed);

// The same item on disk (device and inode, links not followed).
bool sameItem(const QByteArray &a, const QByteArray &b);

// A path for messages.
QString shown(const QByteArray &path);

// ---- for tests -------------------------------------------------------------
namespace Testing {

struct Fault {
    QByteArray pathEnd;      // the fault applies to paths ending in this
    int listAfter = -1;      // >= 0: a listing fails after this many names
    qint64 readAfter = -1;   // >= 0: a read returns this many bytes, then fails
    int error = 0;           // the errno of the failure (0: EIO)
    int times = -1;          // how many listings or reads fail (-1: every one)
    int renameError = 0;     // renameAside of such a path fails with this
};

// Applies to every later listing and read until cleared.
void setFault(const Fault &fault);
void clearFault();

}

}
