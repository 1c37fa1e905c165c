#pragma once
// The preferences file: "Preferences" in the data folder, 23 lines, one
// setting each, in a fixed order, no keys. Read once at start-up, written
// when the program quits, when the preferences window saves and when a new
// project takes its invoice number; only over the version read or last
// written (a version changed elsewhere is kept in "Other versions").
#include <QByteArray>
#include <QList>
#include <QString>

struct VersionedWrite;

namespace Prefs {

inline constexpr char kFileName[] = "Preferences";
// Stands for a line end inside the footer text.
inline constexpr char kFooterLineEnd[] = "@#$";

// The file's full path; empty while there is no data folder.
QString filePath();

// The 23 lines of the current settings, each ended with "\n".
QByteArray serialize();
// Sets the settings from the lines of a preferences file (a missing line
// reads as empty, lines after the 23rd are ignored). Loads no image and
// applies no currency default. `unplacedLines`, when given, receives the
// numbers (from 1) of the file's lines that serialize() of these settings
// does not give back byte for byte, line end included (every line after the
// 23rd among them); every other line of the file comes back as it was.
void apply(const QByteArray &bytes, QList<int> *unplacedLines = nullptr);

// Why the file could not be read or written, after gOpenPrefs set gQuiting
// or gSavePrefs failed.
QString lastError();
// Where the last gSavePrefs kept a version of the file changed elsewhere,
// which it wrote over; empty when there was none. The caller tells the user
// (gTellOtherVersion).
QString lastOtherVersion();
// The last gSavePrefs, with where it kept a version changed elsewhere or
// the file as it was read, when that held what the settings cannot write
// back; the caller tells the user (gTellKept).
const VersionedWrite &lastWrite();
// Forgets which version of the file was read or written (a new run, tests).
void forgetVersion();

}

// Reads the preferences file into the settings, loads the header image from
// its copy in the data folder and makes "$" the currency when none is set.
// A file that exists but cannot be read sets gQuiting (see Prefs::lastError);
// the caller then ends the program.
void gOpenPrefs();
// Writes the preferences file from the settings, replacing the old one in one
// step. Writes nothing while gQuiting is set. False when the file was not
// written (see Prefs::lastError). When the file was changed elsewhere since
// it was read or last written, and the settings here are unchanged since,
// that version is left as it is, unless the user `asked` to save (the
// preferences' "Save"); otherwise it is kept aside first (see
// Prefs::lastOtherVersion) and the settings are written.
bool gSavePrefs(bool asked = false);
