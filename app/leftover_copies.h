#pragma once
// What a move onto another disk cut off by a crash leaves behind, and its
// removal where nothing of it is found nowhere else.
//
// A move of the program folder copies it into a hidden folder
// ".Hourloom-moving-<random>" in the new root; the old folder is renamed
// ".Hourloom-moved-<random>" before it is removed, and a copy taken back is
// renamed ".Hourloom-undo-<random>" first. A file copied onto another disk
// lies under a hidden name (SafeFile::kCopySuffix) until it is whole.
// Each of these is removed only when every file in it is the same, byte for
// byte, as a file in use (a file cut off in the middle of its copy: the
// start of one); any other, and any that cannot be read in full, is kept
// for the user to look at, and renamed "<name>.kept" once it has been told,
// so that it is told once. The folder in use is never one of them, by
// whatever name it is reached, and a link is never followed.
#include <QString>
#include <QStringList>

namespace LeftoverCopies {

struct Report {
    QStringList removed;   // paths
    QStringList kept;      // paths that may hold data found nowhere else
    QStringList reasons;   // for each kept path, why it was kept
};

// The move folders directly in each of `roots`, against `programFolder`.
Report cleanRoots(const QStringList &roots, const QString &programFolder);

// The hidden copies directly in each of `folders`, against the files of the
// same name in any of `folders`.
Report cleanCopies(const QStringList &folders);

// The temporaries of saves cut off directly in `folder` ("Other versions",
// where a version is kept aside) that no save can still be writing (see
// SafeFile::isDeadLeftover), against the files directly in any of
// `elsewhere`: one whose bytes are the start of such a file goes.
Report cleanSaves(const QString &folder, const QStringList &elsewhere);

// What a save cut off between swapping its new file in and looking at what
// came out left directly in each of `folders` (SafeFile::isSwapLeftover: a
// version another computer may have saved just then), where no save can
// still be at work on it: removed when its bytes are all those of a file
// directly in any of `folders` or `elsewhere`, kept and told otherwise.
Report cleanSwaps(const QStringList &folders, const QStringList &elsewhere);

// The user's text for what was kept; empty when nothing was.
QString keptMessage(const Report &report);

// The note a switch onto another disk leaves in the new root while both
// program folders stand (".Hourloom-switch", holding the old program
// folder's path).
QString switchNoteIn(const QString &root);

// A program folder "Hourloom" in each of the two roots, and a switch's note
// in one naming the other: the switch was cut off after its copy took the
// name and before the old folder left. When the two hold the same (lock
// files aside) the old one is taken away, as the switch would have; when
// they differ both are kept, and the user is told which is in use (the one
// in `chosenRoot`) and where the other is. Without a note two program
// folders are left as they are.
struct TwoFolders {
    enum class State {
        One,         // no pair: nothing done
        Finished,    // the pair was one switch: the old folder is gone (or left under a hidden name, `error`)
        Different,   // both stay; `inUse` is used
        Failed,      // the pair was one switch, but the old folder could not be taken away (`error`)
    };
    State state = State::One;
    QString inUse, other;   // the program folders
    QString error;
};
TwoFolders settleTwoFolders(const QString &firstRoot, const QString &secondRoot, const QString &chosenRoot);

// The user's text for a pair that stays (Different, Failed); empty otherwise.
QString twoFoldersMessage(const TwoFolders &pair);

}
