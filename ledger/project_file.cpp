#include "ledger/project_file.h"

#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kSeparator = QStringLiteral("@#@");
const QString kMarker = QStringLiteral("#####");
const QLatin1Char kNameSeparator('|');

bool isStatusCode(const QString &text, int *code)
{
    // A whole number from 0 to 4 ("3", " 3", "03"); anything else is none.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return false;
    int value = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 4)
        return false;
    *code = value;
    return true;
}

// The fields of a line: the views between its "@#@" separators, found from
// the left one after the other, as a split on "@#@" finds them.
using FieldViews = QVarLengthArray<QStringView, 12>;
FieldViews fieldViews(QStringView line)
{
    FieldViews fields;
    const QChar *d = line.data();
    const qsizetype n = line.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i + 2 < n;) {
        if (d[i] == QLatin1Char('@') && d[i + 1] == QLatin1Char('#') && d[i + 2] == QLatin1Char('@')) {
            fields.append(line.sliced(start, i - start));
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    fields.append(line.sliced(start));
    return fields;
}

// The cells of a row: `columns` fields from `first`, decoded; missing
// fields give empty cells, surplus ones are left out.
QStringList cellsOf(const FieldViews &fields, int first, int columns)
{
    QStringList cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c)
        cells << ListFile::decodeCell(first + c < fields.size() ? fields.at(first + c).toString() : QString());
    return cells;
}

// The lines of a text as views: "\n" ends a line; a last line without its
// line end counts.
QList<QStringView> lineViews(QStringView text)
{
    QList<QStringView> lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0; end = text.indexOf(QLatin1Char('\n'), start)) {
        lines.append(text.sliced(start, end - start));
        start = end + 1;
    }
    lines.append(text.sliced(start));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A file's bytes as text whose lines end in "\n": "\r\n" and a lone "\r"
// each end a line too.
QString textOf(const QByteArray &content)
{
    QString text = QString::fromUtf8(content);
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

bool sameItem(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}

// ---- the name ------------------------------------------------------------------

QString toFileName(const ProjectFileName &name)
{
    const int status = name.status >= 0 && name.status <= 4 ? name.status : 0;
    return QString::number(status) + kNameSeparator + name.startDate + kNameSeparator + name.client + kNameSeparator
        + name.project + kNameSeparator + name.number;
}

std::optional<ProjectFileName> parseFileName(const QString &fileName)
{
    const QStringList f = fileName.split(kNameSeparator);
    if (f.size() != 5)
        return std::nullopt;
    ProjectFileName name;
    if (f.at(0).size() != 1 || !isStatusCode(f.at(0), &name.status))
        return std::nullopt;
    name.startDate = f.at(1);
    name.client = f.at(2);
    name.project = f.at(3);
    name.number = f.at(4);
    return name;
}

QString fileNameFieldProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("The name cannot be empty.");
    if (text.contains(kNameSeparator))
        return QStringLiteral("The name cannot contain the character \"|\".");
    if (text.contains(QLatin1Char('/')))
        return QStringLiteral("The name cannot contain the character \"/\".");
    // The line and paragraph separators break a line as the control
    // characters do.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("The name cannot contain line breaks, tabs or other control characters.");
    return {};
}

// ---- the content ---------------------------------------------------------------

QStringList projectFields(const QString &line)
{
    QStringList fields;
    for (QStringView field : fieldViews(line))
        fields << field.toString();
    return fields;
}

namespace {

// The rows of a ProjectData list, for the writer.
class ListOfRows : public ProjectRows {
public:
    explicit ListOfRows(const QList<QStringList> &rows) : m_rows(rows) {}
    int rowCount() const override { return int(m_rows.size()); }
    QString cell(int row, int column) const override { return m_rows.at(row).value(column); }

private:
    const QList<QStringList> &m_rows;
};

// Appends a cell as the list files write it (ListFile::encodeCell), in
// UTF-8; plain ASCII, the common case, is copied as it is.
void appendCell(QByteArray &out, const QString &cell)
{
    const char16_t *d = reinterpret_cast<const char16_t *>(cell.constData());
    const qsizetype n = cell.size();
    const qsizetype start = out.size();
    out.resize(start + n);
    char *o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c >= 0x80 || c == u'\n' || c == u'\r' || (c == u'@' && i + 1 < n && d[i + 1] == u'#')) {
            out.truncate(start);
            out += (ListFile::isPlainCell(cell) ? cell : ListFile::encodeCell(cell)).toUtf8();
            return;
        }
        o[i] = char(c);
    }
}

// The notes as their line: every line break, of any kind, becomes "@#@".
QString notesLine(QString notes)
{
    notes.replace(QLatin1String("\r\n"), kSeparator);
    notes.replace(QLatin1Char('\r'), kSeparator);
    notes.replace(QLatin1Char('\n'), kSeparator);
    notes.replace(QChar(0x2028), kSeparator);
    notes.replace(QChar(0x2029), kSeparator);
    return notes;
}

void appendRows(QByteArray &out, QByteArrayView tag, const ProjectRows *rows, int columns)
{
    if (rows)
        rows->appendLines(out, tag, columns);
}

}

void appendProjectRow(QByteArray &out, QByteArrayView tag, const ProjectRows &rows, int row, int columns)
{
    if (!tag.isEmpty()) {
        out += tag;
        out += "@#@";
    }
    for (int c = 0; c < columns; ++c) {
        appendCell(out, rows.cell(row, c));
        out += "@#@";
    }
    out += '\n';
}

void ProjectRows::appendLines(QByteArray &out, QByteArrayView tag, int columns) const
{
    for (int r = 0, n = rowCount(); r < n; ++r)
        appendProjectRow(out, tag, *this, r, columns);
}

namespace {

qsizetype rowsOf(const ProjectRows *rows)
{
    return rows ? rows->rowCount() : 0;
}

}

QByteArray serializeProject(const ProjectData &p)
{
    const ListOfRows sessions(p.sessions), flatRates(p.flatRates), payments(p.payments), statusHistory(p.statusHistory),
        resources(p.resources);
    return serializeProject(ProjectSource{&sessions, &flatRates, &payments, p.status, p.number, p.grandTotal,
                                          &statusHistory, p.notes, &resources, p.rate});
}

QByteArray serializeProject(const ProjectSource &p)
{
    QByteArray out;
    // Room for every row at a typical length, so that the bytes grow rarely.
    out.reserve((rowsOf(p.sessions) + rowsOf(p.flatRates) + rowsOf(p.payments)) * 112
                + (rowsOf(p.statusHistory) + rowsOf(p.resources)) * 64 + p.notes.size() * 3 + 4096);
    appendRows(out, "session", p.sessions, kSessionColumns);
    appendRows(out, "flatrate", p.flatRates, kMoneyListColumns);
    appendRows(out, "payment", p.payments, kMoneyListColumns);
    QString lines = kMarker + QLatin1Char('\n');
    lines += QString::number(p.status >= 0 && p.status <= 4 ? p.status : 0) + QLatin1Char('\n');
    lines += ListFile::oneLine(p.number) + QLatin1Char('\n');
    lines += ListFile::oneLine(p.grandTotal) + QLatin1Char('\n');
    out += lines.toUtf8();
    appendRows(out, {}, p.statusHistory, kPairColumns);
    out += (kMarker + QLatin1Char('\n') + notesLine(p.notes) + QLatin1Char('\n')).toUtf8();
    appendRows(out, {}, p.resources, kPairColumns);
    out += (kMarker + QLatin1Char('\n') + ListFile::oneLine(p.rate) + QLatin1Char('\n')).toUtf8();
    return out;
}

ProjectData parseProject(const QByteArray &content, ProjectData p, QStringList *unplaced, QList<int> *unplacedLines)
{
    // Each line of the file as it is, line end included, beside what
    // writing what was read from it gives.
    const QList<QByteArrayView> raw = unplacedLines ? ListFile::linesWithEnds(content) : QList<QByteArrayView>();
    if (unplacedLines)
        unplacedLines->clear();
    const auto placed = [&](int index, const QByteArray &written) {
        if (unplacedLines && (index >= raw.size() || raw.at(index) != written))
            *unplacedLines << index + 1;
    };
    const auto placedText = [&](int index, const QString &written) {
        if (unplacedLines)
            placed(index, (written + QLatin1Char('\n')).toUtf8());
    };
    const auto placedRow = [&](int index, QByteArrayView tag, const QStringList &cells, int columns) {
        if (!unplacedLines)
            return;
        const QList<QStringList> one{cells};
        QByteArray written;
        appendProjectRow(written, tag, ListOfRows(one), 0, columns);
        placed(index, written);
    };
    // The money lists are written sessions first, then flat rates, then
    // payments: a line of an earlier list after one of a later list moves.
    int listReached = 0;
    // What the result cannot hold, noted while reading.
    int unknownTags = 0;
    QString firstTag;
    bool surplusCells = false;
    const auto checkCells = [&](const FieldViews &f, int first, int columns) {
        if (!unplaced || surplusCells)
            return;
        for (qsizetype i = first + columns; i < f.size(); ++i)
            if (!f.at(i).isEmpty()) {
                surplusCells = true;
                return;
            }
    };

    // Lines and fields are views of the text: only the cells become strings.
    const QString text = textOf(content);
    const QList<QStringView> lines = lineViews(text);
    int next = 0;
    const auto atEnd = [&] { return next >= lines.size(); };
    // A read after the last line gives an empty line.
    const auto read = [&]() -> QStringView { return atEnd() ? QStringView() : lines.at(next++); };

    // Money lists, up to and including the first "#####".
    const auto moneyRow = [&](int index, const FieldViews &f, QList<QStringList> &rows, const char *tag, int columns,
                              int list) {
        rows << cellsOf(f, 1, columns);
        checkCells(f, 1, columns);
        if (list < listReached)
            placed(index, {});   // written further up
        else
            placedRow(index, tag, rows.last(), columns);
        listReached = qMax(listReached, list);
    };
    for (;;) {
        const int index = next;
        const QStringView line = read();
        if (line.isEmpty()) {
            if (index < lines.size())
                placed(index, {});   // an empty line ends the lists as the marker does
            break;
        }
        const FieldViews f = fieldViews(line);
        const QStringView tag = f.at(0);
        if (tag == QLatin1String("session")) {
            moneyRow(index, f, p.sessions, "session", kSessionColumns, 0);
        } else if (tag == QLatin1String("flatrate")) {
            moneyRow(index, f, p.flatRates, "flatrate", kMoneyListColumns, 1);
        } else if (tag == QLatin1String("payment")) {
            moneyRow(index, f, p.payments, "payment", kMoneyListColumns, 2);
        } else if (line == kMarker) {
            placedText(index, kMarker);
            break;
        } else {
            placed(index, {});
            if (unknownTags++ == 0)
                firstTag = tag.left(40).toString();
        }
    }

    // Status code, invoice number, grand total: each only where the file
    // has it. A line holding "@#@" is never the grand total: it is the first
    // status change of a file whose total line is missing.
    if (!atEnd()) {
        const int index = next;
        int code = 0;
        if (isStatusCode(read().toString(), &code))
            p.status = code;
        placedText(index, QString::number(p.status >= 0 && p.status <= 4 ? p.status : 0));
    }
    if (!atEnd()) {
        placedText(next, ListFile::oneLine(lines.at(next).toString()));
        p.number = read().toString();
    }
    if (!atEnd() && !lines.at(next).contains(kSeparator)) {
        placedText(next, ListFile::oneLine(lines.at(next).toString()));
        p.grandTotal = read().toString();
    }

    // A list of pairs up to its marker; an empty line ends it too, where
    // the writer puts the marker.
    const auto pairs = [&](QList<QStringList> &rows) {
        for (;;) {
            const int index = next;
            const QStringView line = read();
            if (line.isEmpty() || line == kMarker) {
                if (index < lines.size())
                    placedText(index, kMarker);
                break;
            }
            const FieldViews f = fieldViews(line);
            rows << cellsOf(f, 0, kPairColumns);
            checkCells(f, 0, kPairColumns);
            placedRow(index, {}, rows.last(), kPairColumns);
        }
    };
    pairs(p.statusHistory);

    // Notes: the next line, whatever it holds.
    const int notesIndex = next;
    QString notes = read().toString();
    notes.replace(kSeparator, QStringLiteral("\n"));
    p.notes = notes;
    if (notesIndex < lines.size())
        placedText(notesIndex, notesLine(p.notes));

    pairs(p.resources);

    const int rateIndex = next;
    const QString rate = read().toString();
    if (!rate.isEmpty())
        p.rate = rate;
    if (rateIndex < lines.size())
        placedText(rateIndex, ListFile::oneLine(rate));
    for (int index = next; unplacedLines && index < raw.size(); ++index)
        placed(index, {});   // lines after the rate

    if (unplaced) {
        unplaced->clear();
        if (QString::fromUtf8(content).toUtf8() != content)
            *unplaced << QStringLiteral("bytes that are not UTF-8 text");
        if (unknownTags)
            *unplaced << QStringLiteral("%1 line(s) of a kind Hourloom does not know, the first beginning \"%2\"")
                             .arg(unknownTags)
                             .arg(firstTag);
        if (surplusCells)
            *unplaced << QStringLiteral("cells beyond the columns of a row");
        if (!atEnd())
            *unplaced << QStringLiteral("lines after the rate");
        // Anything else the writer would give back otherwise (other line
        // ends, a missing line, a status that is no code, ...). An empty
        // rate is one the program wrote itself (a project made while the
        // default rate was still empty): the window shows its own rate for
        // it, and nothing of the file is lost.
        ProjectData asStored = p;
        asStored.rate = rate;
        if (unplaced->isEmpty() && serializeProject(asStored) != content)
            *unplaced << QStringLiteral("lines laid out otherwise than Hourloom writes them");
    }
    return p;
}

// ---- reading and writing files -------------------------------------------------

namespace {
std::function<void(const QString &)> gReadObserver;
}

void ProjectFileTesting::setReadObserver(std::function<void(const QString &path)> observer)
{
    gReadObserver = std::move(observer);
}

ListFile::ReadResult readProjectFile(const QString &path, QByteArray *content, QString *error)
{
    if (gReadObserver)
        gReadObserver(path);
    if (content)
        content->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return ListFile::ReadResult::Missing;
    if (!info.isFile()) {
        if (error)
            *error = info.isDir() ? QStringLiteral("A folder stands where the project file should be.")
                                  : QStringLiteral("The item is not a file.");
        return ListFile::ReadResult::Unreadable;
    }
    QByteArray bytes;
    const SafeFile::ReadResult read = SafeFile::readAll(path, &bytes);
    if (read.missing)
        return ListFile::ReadResult::Missing;
    if (!read.ok) {
        if (error)
            *error = read.error;
        return ListFile::ReadResult::Unreadable;
    }
    if (content)
        *content = std::move(bytes);
    return ListFile::ReadResult::Read;
}

QString readProjectAmount(const QString &path, ListFile::ReadResult *status)
{
    QByteArray buffer;
    return readProjectAmount(path, buffer, status);
}

QString readProjectAmount(const QString &path, QByteArray &buffer, ListFile::ReadResult *status)
{
    qint64 length = 0;
    const SafeFile::ReadResult read = SafeFile::readInto(path, buffer, &length);
    if (!read.ok) {
        if (status)
            *status = read.missing ? ListFile::ReadResult::Missing : ListFile::ReadResult::Unreadable;
        return {};
    }
    if (status)
        *status = ListFile::ReadResult::Read;
    const char *at = buffer.constData();
    const char *const end = at + length;
    // The next line, without its line end: "\n", "\r\n" or a lone "\r", as
    // loading reads them. False at the end.
    const char *line = nullptr;
    qsizetype lineLength = 0;
    const auto nextLine = [&]() -> bool {
        if (at >= end)
            return false;
        line = at;
        const char *stop = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        const char *lineEnd = stop ? stop : end;
        at = stop ? stop + 1 : end;
        if (const char *cr = static_cast<const char *>(std::memchr(line, '\r', size_t(lineEnd - line)))) {
            if (cr + 1 == lineEnd) {
                lineEnd = cr;   // "\r\n", or a last line ending in "\r"
            } else {
                lineEnd = cr;   // a lone "\r" ends the line here
                at = cr + 1;
            }
        }
        lineLength = lineEnd - line;
        return true;
    };
    while (nextLine())
        if (lineLength == 0 || (lineLength == 5 && std::memcmp(line, "#####", 5) == 0))
            break;
    for (int i = 0; i < 3; ++i)
        if (!nextLine())
            return {};
    // A line holding "@#@" is a status change, never the grand total.
    if (QByteArrayView(line, lineLength).contains(QByteArrayView("@#@")))
        return {};
    return QString::fromUtf8(line, lineLength);
}

namespace {

const QString kRenameJournal = QStringLiteral(".hourloom-rename");

// True when `path` lies directly inside `folder`.
bool inFolder(const QString &path, const QString &folder)
{
    const QString here = QFileInfo(path).absolutePath();
    const QDir there(folder);
    return QDir::cleanPath(here) == QDir::cleanPath(there.absolutePath())
        || (!there.canonicalPath().isEmpty() && QDir(here).canonicalPath() == there.canonicalPath());
}

// Removes the file a renamed project leaves under its previous name. Empty
// when it is gone (or was never a file); otherwise what went wrong. It is
// first given a hidden name, so that a version another computer saved there
// since it held `expected` (none: nothing was read) is kept in
// `otherVersionsFolder` instead (`otherVersion` says where).
QString removePreviousFile(const QString &previousPath, const QByteArray *expected, const QString &otherVersionsFolder,
                           QString *otherVersion)
{
    const QByteArray path = QFile::encodeName(previousPath);
    const QString name = QFileInfo(previousPath).fileName();
    struct stat st;
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};   // gone meanwhile
        return QStringLiteral("The file under the previous name \"%1\" could not be checked: %2")
            .arg(name, SafeFile::errorText(errno));
    }
    if (!S_ISREG(st.st_mode))
        return {};
    QString hidden;
    const SafeFile::Result aside = SafeFile::setAside(previousPath, &hidden);
    if (!aside.ok)
        return QStringLiteral("The file under the previous name \"%1\" could not be removed: %2")
            .arg(name, aside.error);
    QString why;
    if (!VersionedFile::settleOutgoing(hidden, name, expected, otherVersionsFolder, otherVersion, &why)) {
        SafeFile::renameNew(hidden, previousPath);
        return QStringLiteral("The file under the previous name \"%1\" was changed by another program and could not "
                              "be kept elsewhere (%2), so it stays.")
            .arg(name, why);
    }
    SafeFile::syncFolder(QFileInfo(previousPath).absolutePath());
    return {};
}

// Another file in `folder` of the project whose file was `previousName`
// (the same start date, client, project name and invoice number, another
// status, say); empty when there is none.
QString sameProjectElsewhere(const QString &folder, const QString &previousName)
{
    const std::optional<ProjectFileName> was = parseFileName(previousName);
    if (!was)
        return {};
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const std::optional<ProjectFileName> is = parseFileName(name);
        if (name != previousName && is && is->startDate == was->startDate && is->client == was->client
            && is->project == was->project && is->number == was->number)
            return dir.filePath(name);
    }
    return {};
}

// What the rename note keeps of the previous file as the renaming save read
// it, so that a start finishing the rename knows that version from one
// another computer saved there since.
QByteArray versionMark(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// One name from the rename note: valid UTF-8, a project file's name (five
// fields, a status code first), never hidden, never a path.
bool noteName(const QByteArray &bytes, QString *name)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError() || text.startsWith(QLatin1Char('.')) || text.contains(QLatin1Char('/'))
        || text.contains(QChar(0)) || !parseFileName(text))
        return false;
    *name = text;
    return true;
}

// True when `content` is a whole project as saveProjectFile writes it: its
// records, "#####", a status code, the invoice number, the grand total, the
// status history, "#####", the notes line, the linked files, "#####" and the
// rate as its last line, ended by a line end. A file cut off anywhere fails.
bool holdsWholeProject(const QByteArray &content)
{
    if (!content.endsWith('\n'))
        return false;
    QList<QByteArray> lines = content.first(content.size() - 1).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QByteArray marker = kMarker.toLatin1();
    qsizetype i = 0;
    const qsizetype n = lines.size();
    while (i < n && lines.at(i) != marker) {
        const QByteArray &l = lines.at(i);
        if (!l.startsWith("session@#@") && !l.startsWith("flatrate@#@") && !l.startsWith("payment@#@"))
            return false;
        ++i;
    }
    int status = 0;
    if (i + 3 >= n || !isStatusCode(QString::fromUtf8(lines.at(i + 1)), &status))
        return false;
    i += 4;   // the marker, status, invoice number and grand total
    while (i < n && lines.at(i) != marker) {
        if (!lines.at(i).contains("@#@"))
            return false;
        ++i;
    }
    i += 2;   // the marker and the notes line
    while (i < n && lines.at(i) != marker)
        ++i;
    return i + 2 == n;   // the last marker, then the rate
}

// Renames a note that does not describe a rename this program can finish,
// so that it is never acted on; the files it names stay as they are.
RenameNoteOutcome setNoteAside(const QString &folder, const QString &journal)
{
    const QString base =
        QDir(folder).filePath(kRenameJournal + QStringLiteral(" set aside ")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = QStringLiteral("%1 %2").arg(base).arg(n);
    if (::rename(QFile::encodeName(journal).constData(), QFile::encodeName(aside).constData()) != 0)
        return RenameNoteOutcome::Kept;
    SafeFile::syncFolder(folder);
    return RenameNoteOutcome::SetAside;
}

}

SaveResult saveProjectFile(const QString &folder, const QString &fileName, const QByteArray &content,
                           const QString &previousPath, const SaveBasis &basis)
{
    SaveResult r;
    if (folder.isEmpty()) {
        r.error = QStringLiteral("There is no program folder to save into.");
        return r;
    }
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0))
        || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        r.error = QStringLiteral("\"%1\" cannot be used as a file name.").arg(fileName);
        return r;
    }
    if (!parseFileName(fileName)) {
        // A client, project name or invoice number holding "|" would give
        // more fields: the project would not read back as itself.
        r.error = QStringLiteral("\"%1\" cannot be used as a file name: the client, project name and invoice number "
                                 "cannot contain the character \"|\".")
                      .arg(fileName);
        return r;
    }
    if (fileName.toUtf8().size() > 255) {
        r.error = QStringLiteral("The file name is too long; shorten the project or client name.");
        return r;
    }
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo target(path);
    const QFileInfo previous(previousPath);
    if (basis.known && !previousPath.isEmpty() && !previous.exists() && !previous.isSymLink()
        && inFolder(previousPath, folder)) {
        // The window's file went while it was open. When another file of
        // the same project came, another computer renamed it (a new
        // status): this version is kept aside, never written beside it.
        const QString instead = sameProjectElsewhere(folder, previous.fileName());
        if (!instead.isEmpty()) {
            QString why;
            r.otherVersion = VersionedFile::keepOtherVersion(basis.otherVersionsFolder, fileName, content, &why,
                                                             QStringLiteral("this window's version"));
            if (r.otherVersion.isEmpty()) {
                r.error = QStringLiteral("The project's file is now \"%1\", changed on another computer, and this "
                                         "window's version could not be kept (%2).")
                              .arg(QFileInfo(instead).fileName(), why);
                return r;
            }
            r.outcome = SaveResult::MovedAway;
            r.path = instead;
            return r;
        }
    }
    const bool ours = sameItem(path, previousPath);
    if ((target.exists() || target.isSymLink()) && !ours) {
        r.outcome = SaveResult::NameTaken;
        r.error = QStringLiteral("Another project's file is already named \"%1\".").arg(fileName);
        return r;
    }

    // What the window's file holds now.
    QByteArray current;
    bool haveCurrent = false;
    if (!previousPath.isEmpty()) {
        QString why;
        switch (readProjectFile(previousPath, &current, &why)) {
        case ListFile::ReadResult::Read:
            haveCurrent = true;
            break;
        case ListFile::ReadResult::Missing:
            break;
        case ListFile::ReadResult::Unreadable:
            // Never written over, nor removed for a new name, unread.
            r.outcome = SaveResult::Unreadable;
            r.error = QStringLiteral("The project file \"%1\" cannot be read, so it is not written over: %2")
                          .arg(QFileInfo(previousPath).fileName(), why);
            return r;
        }
    }
    if (ours && haveCurrent && current == content) {
        r.outcome = SaveResult::Unchanged;
        r.path = target.absoluteFilePath();
        return r;
    }
    if (haveCurrent && basis.known && current != basis.read) {
        // Changed by another program (another copy of Hourloom, a sync tool)
        // since this window read or wrote it.
        if (ours && content == basis.saved) {
            // Nothing changed here since: the other version stays as it is.
            r.outcome = SaveResult::KeptTheirs;
            r.path = target.absoluteFilePath();
            return r;
        }
        QString why;
        r.otherVersion = VersionedFile::keepOtherVersion(basis.otherVersionsFolder, QFileInfo(previousPath).fileName(),
                                                         current, &why);
        if (r.otherVersion.isEmpty()) {
            r.error = QStringLiteral("The project file was changed by another program, and that version could not "
                                     "be kept (%1), so it is not written over.")
                          .arg(why);
            return r;
        }
    }

    if (basis.keepRead && !basis.read.isEmpty()) {
        // The file held what the window could not show: as it was read, it
        // is kept before it is first written over.
        QString why;
        r.keptAsItWas = VersionedFile::keepOtherVersion(basis.otherVersionsFolder, QFileInfo(previousPath).fileName(),
                                                        basis.read, &why, QStringLiteral("as it was"));
        if (r.keptAsItWas.isEmpty()) {
            r.error = QStringLiteral("The project file holds content this window cannot show, and the file as it "
                                     "was could not be kept (%1), so it is not written over.")
                          .arg(why);
            return r;
        }
    }

    // A name change is noted first, so that a save cut off between putting
    // the new file in place and removing the old one is finished at the next
    // start (finishInterruptedRename) and never leaves two files. The note
    // names both files inside `folder`; a previous file elsewhere (the data
    // location moved meanwhile) is not one it can speak of.
    const bool renaming = !ours && haveCurrent && inFolder(previousPath, folder);
    const QString journal = QDir(folder).filePath(kRenameJournal);
    if (renaming) {
        const QByteArray note =
            QFileInfo(previousPath).fileName().toUtf8() + '\n' + fileName.toUtf8() + '\n' + versionMark(current) + '\n';
        const SafeFile::Result noted = SafeFile::replace(journal, note);
        if (!noted.ok) {
            r.error = noted.error;
            return r;
        }
    }
    // Swapped in, so that a version another computer puts there after the
    // check above is kept too.
    QString cameMeanwhile;
    const SafeFile::Result written = VersionedFile::swapIn(path, content, ours && haveCurrent ? &current : nullptr,
                                                           basis.otherVersionsFolder, &cameMeanwhile);
    if (!cameMeanwhile.isEmpty())
        r.otherVersion = cameMeanwhile;
    if (written.stopped)
        return r;
    if (!written.ok) {
        r.error = written.error;
        r.diskFull = written.diskFull;
        if (renaming)
            QFile::remove(journal);
        return r;
    }
    if (SafeFile::Testing::stopsAt(SafeFile::Testing::Stop::AfterRename))
        return r;
    r.outcome = SaveResult::Saved;
    r.path = target.absoluteFilePath();

    if (!previousPath.isEmpty() && !ours) {
        const QString problem = removePreviousFile(previousPath, haveCurrent ? &current : nullptr,
                                                   basis.otherVersionsFolder, &r.otherVersion);
        if (!problem.isEmpty()) {
            r.warning = problem;
            // The note stays: the next start removes the previous file
            // (when both are project file names, which it checks).
            if (renaming && parseFileName(fileName) && parseFileName(QFileInfo(previousPath).fileName()))
                r.warning += QStringLiteral(" Hourloom will remove it when it next starts.");
            return r;
        }
    }
    if (renaming)
        QFile::remove(journal);
    return r;
}

RenameNoteOutcome finishInterruptedRename(const QString &folder, const QString &otherVersionsFolder,
                                          QString *otherVersion)
{
    if (folder.isEmpty())
        return RenameNoteOutcome::NoNote;
    const QString journal = QDir(folder).filePath(kRenameJournal);
    const QByteArray journalPath = QFile::encodeName(journal);
    struct stat noteStat;
    if (::lstat(journalPath.constData(), &noteStat) != 0)
        return errno == ENOENT ? RenameNoteOutcome::NoNote : RenameNoteOutcome::Kept;

    // The note is what saveProjectFile wrote: the previous name and the new
    // one, each on its own line, both names of project files in `folder`.
    // A third line, when there is one, marks the previous file as the save read it.
    QString previous, renamed;
    QByteArray mark;
    bool sound = S_ISREG(noteStat.st_mode) && noteStat.st_size <= 4096;
    if (sound) {
        QByteArray bytes;
        if (!SafeFile::readAll(journal, &bytes).ok)
            return RenameNoteOutcome::Kept;
        QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() == 4 && lines.at(2).size() == 64 && QByteArray::fromHex(lines.at(2)).toHex() == lines.at(2))
            mark = lines.takeAt(2);
        sound = lines.size() == 3 && lines.at(2).isEmpty() && noteName(lines.at(0), &previous)
            && noteName(lines.at(1), &renamed) && previous != renamed;
    }
    if (!sound)
        return setNoteAside(folder, journal);

    const QByteArray previousPath = QFile::encodeName(QDir(folder).filePath(previous));
    const QByteArray renamedPath = QFile::encodeName(QDir(folder).filePath(renamed));
    struct stat renamedStat;
    if (::lstat(renamedPath.constData(), &renamedStat) != 0) {
        if (errno != ENOENT)
            return RenameNoteOutcome::Kept;
        // The save was cut off before its new file was in place: the
        // previous file is the project, whole.
        QFile::remove(journal);
        return RenameNoteOutcome::NotNeeded;
    }
    // The new file was renamed into place whole, so it is a plain file that
    // holds a whole project; anything else is not what the note speaks of.
    QByteArray content;
    if (!S_ISREG(renamedStat.st_mode)
        || readProjectFile(QFile::decodeName(renamedPath), &content) != ListFile::ReadResult::Read
        || !holdsWholeProject(content))
        return setNoteAside(folder, journal);

    struct stat previousLink, previousStat;
    if (::lstat(previousPath.constData(), &previousLink) != 0) {
        if (errno != ENOENT)
            return RenameNoteOutcome::Kept;
        QFile::remove(journal);   // removed already; only the note was left
        SafeFile::syncFolder(folder);
        return RenameNoteOutcome::Finished;
    }
    // The previous name must be a file of its own (or a link to one), not
    // the new file under a second name.
    if (::stat(previousPath.constData(), &previousStat) != 0 || !S_ISREG(previousStat.st_mode)
        || (previousStat.st_dev == renamedStat.st_dev && previousStat.st_ino == renamedStat.st_ino))
        return setNoteAside(folder, journal);
    if (!mark.isEmpty()) {
        // Another computer may have saved the previous name after the save
        // read it: that version is kept where versions changed elsewhere are.
        QByteArray held;
        if (!SafeFile::readAll(QFile::decodeName(previousPath), &held).ok)
            return RenameNoteOutcome::Kept;
        if (versionMark(held) != mark) {
            QString why;
            const QString kept = VersionedFile::keepOtherVersion(otherVersionsFolder, previous, held, &why);
            if (kept.isEmpty())
                return setNoteAside(folder, journal);   // both files stay
            if (otherVersion)
                *otherVersion = kept;
        }
    }
    if (::unlink(previousPath.constData()) != 0 && errno != ENOENT)
        return RenameNoteOutcome::Kept;   // tried again at the next start
    SafeFile::syncFolder(folder);
    QFile::remove(journal);
    SafeFile::syncFolder(folder);
    return RenameNoteOutcome::Finished;
}
