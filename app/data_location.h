#pragma once
// Where the program keeps its data: the root folder (the user's application
// data folder, or "Dropbox" in the home folder when it holds "Hourloom"),
// the program folder "Hourloom" inside it and the data folder "Data" inside
// that.
#include <QString>

namespace DataLocation {

inline constexpr char kProgramFolder[] = "Hourloom";
inline constexpr char kDataFolder[] = "Data";
inline constexpr char kDropboxFolder[] = "Dropbox";

// The root: Application Support when it holds "Hourloom"; then "Dropbox" in
// the home folder when that holds "Hourloom" (so Dropbox wins when both do);
// otherwise Application Support.
QString chooseRoot();

// Chooses the root, creates the program and data folders when missing and
// sets gRootFolder, gHRLFolder and gDataFolder. True when both folders are
// there afterwards.
bool setUp();

}
