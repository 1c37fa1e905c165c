#pragma once
// Moving the program folder "Hourloom", with everything in it, from one root
// folder into another (the user's application data folder or "Dropbox" in
// the home folder).
//
// The move is all or nothing: either the whole folder stands in the new root
// and nothing of it is left in the old one, or nothing has changed. Within
// one file system the folder is renamed in a single step; across file
// systems it is first copied whole into a hidden folder in the new root, which
// takes the name "Hourloom" only once every file is there, and only then is
// the old folder taken away.
#include <QString>

#include <functional>

namespace DataMove {

enum class Outcome {
    Moved,             // the folder now lies in the new root
    SameRoot,          // the new root is the current one: nothing to do
    TargetTaken,       // the new root already holds an item named "Hourloom"
    NoTargetRoot,      // the new root is not a folder on disk
    NoProgramFolder,   // the current root holds no program folder
    Failed,            // the file system refused; nothing was changed
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString error;     // Failed: why
    QString warning;   // Moved: something left behind that the user may remove by hand
    bool moved() const { return outcome == Outcome::Moved; }
};

struct Options {
    // Tests: go the copying way even where a rename would do.
    bool allowRename = true;
    // Tests: called before each file is copied with its path inside the
    // program folder; false makes that copy fail.
    std::function<bool(const QString &relativePath)> beforeCopy;
    // Tests: called with the hidden copy's path once every file is in it,
    // before it is held against the program folder.
    std::function<void(const QString &copyFolder)> beforeVerify;
    // Tests: called once the copy stands in the new root, before the old
    // folder is taken away; false makes taking it away fail.
    std::function<bool()> beforeRetire;
};

// The same folder on disk (symbolic links followed).
bool sameFolder(const QString &a, const QString &b);

// Moves fromRoot/Hourloom to toRoot/Hourloom. Touches no global.
Result moveProgramFolder(const QString &fromRoot, const QString &toRoot, const Options &options = {});

// Points gRootFolder, gHRLFolder and gDataFolder at root, its "Hourloom"
// and that folder's "Data".
void pointFoldersAt(const QString &root);

// A path inside oldFolder given the same place inside newFolder; any other
// path unchanged.
QString repointed(const QString &path, const QString &oldFolder, const QString &newFolder);

}
