#pragma once
// Archiving and reinstalling projects, without windows: moving project files
// between the program folder and an archive folder, and the rows of the
// archive window.
//
// An archive folder is any folder the user picks; archived projects lie
// directly in it, each the project file exactly as it lay in the program
// folder (same name, same bytes). Nothing else is written there.
//
// A move never replaces anything: an item of the same name in the target
// folder is left alone and the file stays where it was. When a move fails
// half-way the file stays whole where it was.
#include <QList>
#include <QString>
#include <QStringList>

namespace Archive {

// ---- moving files --------------------------------------------------------------

enum class MoveOutcome {
    Moved,           // the item is now in the target folder, and only there
    SourceMissing,   // no item of that name in the source folder: nothing done
    TargetExists,    // the target folder already holds an item of that name: nothing done
    Failed,          // the file system refused: the item is still in the source folder
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Failed;
    QString error;   // Failed: why
};

// Moves the item `name`, directly inside `fromFolder`, into `toFolder` under
// the same name. A link is moved as the link. Within one file system the
// move is a single rename that refuses to replace an existing item; across
// file systems the file is copied into a new file (which must not exist
// yet), checked, and only then removed from the source; if anything goes
// wrong the copy is removed again and the source is untouched.
MoveResult moveItem(const QString &fromFolder, const QString &name, const QString &toFolder);

// What happened to a batch of moves; every name lands in exactly one list,
// in the order the names were given.
struct MoveReport {
    QStringList moved;
    QStringList missing;        // not in the source folder
    QStringList alreadyThere;   // the target folder holds an item of that name
    QStringList failed;         // refused by the file system
    QStringList errors;         // one per name in `failed`, same order
    QStringList keptCopies;     // hidden copies an earlier cut-off move left that are whole nowhere else
    QStringList keptReasons;    // one per path in `keptCopies`
    bool allDone() const { return alreadyThere.isEmpty() && failed.isEmpty(); }
};

// What an earlier move between the two folders left when it was cut off
// goes where its bytes are whole in one of them; what stays is told in
// `report` (once: see LeftoverCopies).
void tidyCutOffCopies(const QString &fromFolder, const QString &toFolder, MoveReport *report);

// Moves each name in turn; one that cannot be moved does not stop the rest.
MoveReport moveItems(const QStringList &names, const QString &fromFolder, const QString &toFolder);

// The warning for the items that stayed where they were, as a message and
// its explanation; both empty when every item was moved, or was missing and
// `missingCounts` is false. `what` names the action for the message:
// "archived" or "reinstalled".
struct Problem {
    QString message;
    QString explanation;
    bool isEmpty() const { return message.isEmpty(); }
};
Problem problemOf(const MoveReport &report, const QString &what, const QString &targetDescription,
                  bool missingCounts = false);

// True when the two paths name the same folder (links resolved).
bool sameFolder(const QString &a, const QString &b);

// ---- the archive window's rows ----------------------------------------------------

// Columns of the archive window's list.
enum Column { Date = 0, Invoice = 1, Client = 2, Project = 3, Total = 4, FileName = 5, ColumnCount = 6 };

// The six cells of the row for an item: fields 2, 5, 3 and 4 of its name
// split at every "|" (a field the name lacks is empty; further fields are
// not shown), the total as given, and the whole name.
QStringList rowCells(const QString &fileName, const QString &total);

// The rows of an archive folder, in the order the file system lists its
// items: every visible item that is not a folder, with the grand total read
// from its content (the third line after the first "#####", unchanged; empty
// when the item has none or cannot be read). No folder, or one that does not
// exist: no rows. A name that is not valid text here gives no row and goes
// into `refused` (see ProjectList::projectFileNames).
QList<QStringList> folderRows(const QString &folder, QStringList *refused = nullptr);

}
