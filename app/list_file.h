#pragma once
// The list file: the text form of a multi-column list. One line per row;
// every cell of the row, column by column, followed by "@#@" (the last cell
// too); each line ends with "\n"; UTF-8; no header. A list without rows
// gives an empty file.
//
// A list file that exists but cannot be read is never written over during
// the same run: the readers remember it, and the writer then refuses.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class ListBox;
class QComboBox;
struct FileVersion;
struct VersionedWrite;

namespace ListFile {

inline constexpr char kCellSeparator[] = "@#@";

// ---- the format (no files, no windows) ------------------------------------
// The bytes of a list file holding these rows. A line end inside a cell
// becomes a blank; every other cell reads back exactly as written (see
// encodeCell).
QByteArray serialize(const QList<QStringList> &rows);
// A cell's text as written between separators: line ends become blanks, and
// every "@#" followed by blanks and then "@" or the end of the cell gets one
// blank more, so that no cell holds "@#@" or ends in "@#" and a cell can
// never run into its separator. decodeCell takes the blank off again; text
// without such marks is written and read unchanged.
QString encodeCell(QString text);
// True when encodeCell gives the text back as it is: it holds no line end
// and no "@#".
bool isPlainCell(QStringView text);
// The text with every line end ("\r\n", "\r", "\n") made a blank.
QString oneLine(QString text);
QString decodeCell(const QString &cell);
// The rows of a list file, for a list of `columns` columns: each line split
// at "@#@" and each cell decoded, fields beyond the column count ignored, missing fields empty.
// A line is dropped only when every one of its fields is empty.
// `unplaced`, when given, receives a line for each kind of content the rows
// cannot hold (cells beyond the columns, bytes that are not UTF-8) and, when
// none of these, a line when writing the rows would not give back `bytes`
// for another reason. Empty: serialize of the rows is `bytes`.
// `unplacedLines`, when given, receives the numbers (from 1) of the lines
// (as linesWithEnds gives them) that the rows do not give back byte for
// byte, line end included: dropped lines and those written otherwise. Every
// other line is written exactly as it was, in its order.
QList<QStringList> parse(const QByteArray &bytes, int columns, QStringList *unplaced = nullptr,
                         QList<int> *unplacedLines = nullptr);
// The lines of a text file, each with its line end: "\n", "\r\n" and "\r"
// each end a line, and the last line needs none. An empty file has none.
QList<QByteArrayView> linesWithEnds(QByteArrayView bytes);
// The non-empty first cells of a list file, in file order.
QStringList parseFirstCells(const QByteArray &bytes);

// ---- files -----------------------------------------------------------------
enum class ReadResult { Read, Missing, Unreadable };
// Reads the whole file. A file that exists but cannot be read is remembered
// as protected for the rest of the run; `reason` says why.
ReadResult readFile(const QString &path, QByteArray *bytes, QString *reason = nullptr);
// Replaces the file atomically (SafeFile::replace: the old file stays
// whole when any step fails). Writes nothing while gQuiting is set, for an empty path or for a
// protected file. True when the file now holds the bytes.
bool writeFile(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

bool isProtected(const QString &path);
void protect(const QString &path);
// Forgets every protected file (tests only).
void clearProtection();

}

// ---- the shared methods on list controls -----------------------------------
// Writes every row of the list (all columns, hidden ones included) to the
// file. No result in normal use; false when nothing was written. A write
// that fails (a full disk, say) leaves the file as it was and is told to
// the user, once for each problem until a write of the file works again.
bool gSaveListbox(ListBox *list, const QString &file);
// Replaces the rows of the list with those of the file. A missing file, or
// one that cannot be read, leaves the list as it was; the first time a file
// cannot be read the user is told (once per file and run).
void gLoadListbox(ListBox *list, const QString &file);
// As gSaveListbox and gLoadListbox, for a file another computer may write
// too (see VersionedFile): loading notes the version read; saving writes
// only over that version or the one last written, keeps a version changed
// elsewhere beside it and tells the user so.
bool gSaveListbox(ListBox *list, const QString &file, FileVersion &version);
void gLoadListbox(ListBox *list, const QString &file, FileVersion &version);
// Tells the user that a data file was saved over a version changed
// elsewhere, and where that version was kept. Nothing when `otherVersion`
// is empty.
void gTellOtherVersion(const QString &file, const QString &otherVersion);
// Tells the user where a write kept the version changed elsewhere, and where
// it kept the file as it was when that held content Hourloom cannot show
// (VersionedFile::write). Nothing when neither was kept.
void gTellKept(const QString &file, const VersionedWrite &r);
// Replaces the items of the pop-up with the non-empty first cells of the file;
// missing and unreadable files as for gLoadListbox.
void gLoadPopup(QComboBox *popup, const QString &file);
