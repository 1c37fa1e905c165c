#pragma once
// The project file and its name.
//
// Every project lives in one plain-text file directly inside the program
// folder. Its name carries the project's key facts, five fields joined by
// "|":
//     status code|start date|client|project name|invoice number
// e.g. "2|2024-03-05|Acme|Website|100000". Its content, one record per line,
// every line ended by "\n", cells each followed by "@#@":
//     session@#@<6 cells>          one line per session row
//     flatrate@#@<4 cells>         one line per flat-rate row
//     payment@#@<4 cells>          one line per payment row
//     #####
//     <status code>
//     <invoice number>
//     <grand total, money text>
//     <date>@#@<status caption>@#@ one line per status change
//     #####
//     <notes, line breaks as "@#@">
//     <name>@#@<path>@#@           one line per linked file or folder
//     #####
//     <rate>
// An empty project is exactly eight lines. The manager lists projects from
// the names and the grand total, the third line after the first "#####".
#include "app/list_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// ---- the name ------------------------------------------------------------------

struct ProjectFileName {
    int status = 0;      // 0 In Progress, 1 On Hold, 2 Invoice Sent, 3 Overdue, 4 Paid
    QString startDate;   // SQL date
    QString client;
    QString project;
    QString number;   // invoice number
    bool operator==(const ProjectFileName &) const = default;
};

// The five fields joined by "|", exactly as given. A status outside 0-4
// (e.g. a status menu with nothing chosen) is written as 0.
QString toFileName(const ProjectFileName &name);
// The fields of a project file name; none unless it has exactly five fields
// and the first is a status code "0" to "4". (Readers that take the fields
// by position, whatever their number, split on "|" themselves.)
std::optional<ProjectFileName> parseFileName(const QString &fileName);

// What is wrong with a text meant for one field of a project file name
// (client, project name, invoice number): empty or blank, "|" (it would
// shift the fields), "/" (it would point into another folder) or a control
// character. Empty result: the text is fine.
QString fileNameFieldProblem(const QString &text);

// ---- the content ---------------------------------------------------------------

inline constexpr int kSessionColumns = 6;     // Date, Time, Rate, Amount, Description, copy of Amount
inline constexpr int kMoneyListColumns = 4;   // Date, Amount, Description, copy of Amount
inline constexpr int kPairColumns = 2;        // status history; linked files

// Everything a project window keeps in its project file.
struct ProjectData {
    QList<QStringList> sessions;        // rows of 6 cells
    QList<QStringList> flatRates;       // rows of 4 cells
    QList<QStringList> payments;        // rows of 4 cells
    int status = 0;                     // status code 0-4
    QString number;                     // invoice number
    QString grandTotal;                 // money text
    QList<QStringList> statusHistory;   // rows of 2 cells: SQL date, status caption
    QString notes;                      // line breaks as "\n"
    QList<QStringList> resources;       // rows of 2 cells: display name, native path
    QString rate;                       // plain number text
    bool operator==(const ProjectData &) const = default;
};

// The file's bytes (UTF-8), line for line as above. Rows are written with
// exactly their list's number of cells (missing cells empty, surplus cells
// dropped). Notes line breaks of any kind become "@#@". A line break inside
// a cell, which would split the record, is written as a blank; otherwise
// cells are written as the list files write them (ListFile::encodeCell), so
// that "@#@" typed into a cell reads back in its place.
QByteArray serializeProject(const ProjectData &project);

// A list's rows read cell by cell where they are kept (a list on screen),
// so that writing a project copies no row first. A cell past the row's
// end is empty.
class ProjectRows {
public:
    virtual ~ProjectRows() = default;
    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // Appends the line of every row, `tag` first when not empty; rows that
    // keep their lines written may give those.
    virtual void appendLines(QByteArray &out, QByteArrayView tag, int columns) const;
};

// Appends the line of one row: `tag` and "@#@" when the tag is not empty,
// then `columns` cells, each followed by "@#@", and "\n".
void appendProjectRow(QByteArray &out, QByteArrayView tag, const ProjectRows &rows, int row, int columns);

// A project as ProjectData, its lists read where they are kept (none: no
// rows).
struct ProjectSource {
    const ProjectRows *sessions = nullptr;
    const ProjectRows *flatRates = nullptr;
    const ProjectRows *payments = nullptr;
    int status = 0;
    QString number;
    QString grandTotal;
    const ProjectRows *statusHistory = nullptr;
    QString notes;
    const ProjectRows *resources = nullptr;
    QString rate;
};

// The same bytes as serializeProject of the ProjectData these hold.
QByteArray serializeProject(const ProjectSource &project);

// Reads a project file's bytes into `start` and gives the result: the rows
// found are appended, and the status, invoice number, grand total and rate
// are taken only where the file holds them; everything else keeps the
// values of `start`. Short or damaged content is read without complaint:
// each section stops at an empty line or the end of the file, lines of the
// first section with an unknown or empty record tag are skipped, missing
// cells are empty and surplus cells dropped. A status line that is not a
// whole number from 0 to 4 leaves the status of `start`. Record tags are
// compared exactly. "\r\n" and lone "\r" line ends read like "\n". A line
// holding "@#@" is never the grand total (it is the first status change of
// a file whose total line is missing).
//
// `unplaced`, when given, receives a line for each kind of content the
// result cannot hold (lines of an unknown kind, cells beyond a row's
// columns, lines after the rate, bytes that are not UTF-8) and, when none
// of these, a line when writing the result would not give back `content`
// for another reason. Empty: serializeProject of the result is `content`.
//
// `unplacedLines`, when given, receives the numbers (from 1) of the lines
// (as ListFile::linesWithEnds gives them) that writing the result does not
// give back byte for byte, line end included, in their place: lines of an
// unknown kind or out of the writer's order, lines written otherwise, lines
// after the rate. Every other line is written exactly as it was, in order;
// the writer adds only the lines the file lacks.
ProjectData parseProject(const QByteArray &content, ProjectData start = {}, QStringList *unplaced = nullptr,
                         QList<int> *unplacedLines = nullptr);

// Splits a line into its "@#@"-separated fields (field 1 is at index 0).
QStringList projectFields(const QString &line);

// ---- reading and writing files -------------------------------------------------

// Reads a whole project file. Missing: no item of that name. Unreadable: the
// item exists but is no file or cannot be opened or read; `error` says why.
// Such a file must not be opened as an empty project, and must never be
// written over.
ListFile::ReadResult readProjectFile(const QString &path, QByteArray *content, QString *error = nullptr);

namespace ProjectFileTesting {
// Called with the path of every read of a project file (readProjectFile).
void setReadObserver(std::function<void(const QString &path)> observer);
}

// The grand total of a project file for the manager's list: the third line
// after the first "#####" (or after an empty line before it, where loading
// the project ends its money lists too), with the line ends loading accepts
// (LF, CR LF, lone CR). Empty when the file has no such line (or it holds
// "@#@", as a status change does) or cannot be read; `status`, when given, says which. The file is read whole, in one
// go, into `buffer`, which a caller reading many files keeps for the next one.
QString readProjectAmount(const QString &path, ListFile::ReadResult *status = nullptr);
QString readProjectAmount(const QString &path, QByteArray &buffer, ListFile::ReadResult *status = nullptr);

// What a window knows of its file, so that a save never silently replaces
// a version another program (another copy of Hourloom, a sync tool) put
// there since.
struct SaveBasis {
    bool known = false;            // the window read or wrote its file (or found it missing)
    QByteArray read;               // what the file held then (empty when missing)
    QByteArray saved;              // what the window itself last saved or found there
    QString otherVersionsFolder;   // where a version changed elsewhere is kept
    bool keepRead = false;         // `read` holds what the window cannot show: kept there before it is written over
};

struct SaveResult {
    enum Outcome {
        Saved,        // written under the new name; the previous file removed when the name changed
        Unchanged,    // the file already holds these bytes: nothing was written
        KeptTheirs,   // the file was changed elsewhere and nothing changed here since: left as it is
        NameTaken,    // another project's file bears the new name: nothing was written
        Unreadable,   // the file under that name exists but cannot be read: not written over
        MovedAway,    // the previous file went and another file of the same project came (another computer
                      // gave it a new status or name): nothing written in the folder; this version is kept at
                      // `otherVersion`, and `path` is the other file
        Failed,       // the file could not be written; the previous file is untouched
    };
    Outcome outcome = Failed;
    QString path;            // Saved, Unchanged, KeptTheirs: the window's file
    QString error;           // why, for every failing outcome
    bool diskFull = false;   // Failed because the disk is full
    QString warning;         // Saved, but the file under the previous name could not be checked or removed
    QString otherVersion;    // Saved over a version changed elsewhere: where that version was kept
    QString keptAsItWas;     // Saved with basis.keepRead: where the file as it was read is kept
    bool ok() const
    {
        return outcome == Saved || outcome == Unchanged || outcome == KeptTheirs || outcome == MovedAway;
    }
};

// Writes `content` as the project file `fileName` directly inside `folder`,
// in one step (SafeFile::replace): the previous file stays whole when the
// write fails. Nothing is written when the file already holds `content`.
// The previous file (`previousPath`, may be empty) is removed only when the
// name changed, and only after the new file is safely in place; a name
// change cut off by a crash, or whose previous file could not be checked or
// removed (`warning` says why), is finished by finishInterruptedRename. A name
// that another file already bears, other than the previous file itself, is
// never written over. When the previous file changed since `basis.read`,
// that version is first kept in `basis.otherVersionsFolder` (or, when the
// window changed nothing since, left in place and nothing written).
SaveResult saveProjectFile(const QString &folder, const QString &fileName, const QByteArray &content,
                           const QString &previousPath, const SaveBasis &basis = {});

// At start-up, before the folder is listed: finishes a project's name
// change that a crash cut off, so that only one of its two files remains.
// The note a renaming save leaves (".hourloom-rename" in `folder`: the
// previous name and the new one, a line each, and a mark of the previous
// file as the save read it) is acted on only when both are project file
// names, the new one is a plain file holding a whole project, and the
// previous name is not that same file; then the previous file is removed.
// When it no longer bears the mark (another computer saved it meanwhile),
// that version is first kept in `otherVersionsFolder` (`otherVersion` says
// where), or, where it cannot be, the note is set aside. Any other note is
// set aside (renamed ".hourloom-rename set aside <date time>") and both
// files are kept.
enum class RenameNoteOutcome {
    NoNote,      // there was no note
    Finished,    // the previous file is removed (or was already): one file remains
    NotNeeded,   // the new file was never put in place: the previous one is the project
    SetAside,    // the note describes no rename to finish: set aside, nothing removed
    Kept,        // a step failed (a check, the removal): the note stays for the next start
};
RenameNoteOutcome finishInterruptedRename(const QString &folder, const QString &otherVersionsFolder = {},
                                          QString *otherVersion = nullptr);
