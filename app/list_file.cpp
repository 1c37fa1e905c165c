#include "app/list_file.h"

#include "app/globals.h"
#include "app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ListFile {
namespace {

QSet<QString> &protectedFiles()
{
    static QSet<QString> files;
    return files;
}

// Gives different spellings of a path one entry: "lists/../a.txt" and "a.txt" end as the same
// absolute path. Symbolic links are not resolved, so a link and its target count as two files.
QString key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A line's text: its bytes without the line end.
QString lineText(QByteArrayView line)
{
    qsizetype n = line.size();
    if (n > 0 && line[n - 1] == '\n')
        --n;
    if (n > 0 && line[n - 1] == '\r')
        --n;
    return QString::fromUtf8(line.first(n));
}

// Runs over every "@#" followed by blanks and then "@" or the end of the
// cell; `step` gives the text that replaces the blanks.
// Where the first "@#" in the text begins, -1 for none.
qsizetype firstMark(const QString &text)
{
    qsizetype at = text.indexOf(QLatin1Char('@'));
    while (at >= 0 && (at + 1 >= text.size() || text.at(at + 1) != QLatin1Char('#')))
        at = text.indexOf(QLatin1Char('@'), at + 1);
    return at;
}

template <typename Step>
QString rewriteMarks(const QString &text, Step step)
{
    const qsizetype at = firstMark(text);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size() + 4);
    out += QStringView(text).left(at);
    qsizetype i = at;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('@') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('#')) {
            qsizetype j = i + 2;
            while (j < text.size() && text.at(j) == QLatin1Char(' '))
                ++j;
            out += QLatin1String("@#");
            const qsizetype blanks = j - i - 2;
            if (j == text.size() || text.at(j) == QLatin1Char('@'))
                out += QString(step(blanks), QLatin1Char(' '));
            else
                out += QString(blanks, QLatin1Char(' '));
            // The "@" that closed this mark is left in place, since it may open the next one:
            // encoding "@#@#" stops at 2, then at 4, and gives "@# @# ".
            i = j;
            continue;
        }
        out += text.at(i++);
    }
    return out;
}

}

QList<QByteArrayView> linesWithEnds(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            lines << bytes.sliced(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines << bytes.sliced(start);
    return lines;
}

QString oneLine(QString text)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // Pairs go first, or "\r\n" would turn into two blanks.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

bool isPlainCell(QStringView text)
{
    const QChar *d = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\n' || c == u'\r' || (c == u'@' && i + 1 < n && d[i + 1] == QLatin1Char('#')))
            return false;
    }
    return true;
}

QString encodeCell(QString text)
{
    if (isPlainCell(text))
        return text;
    // Line ends must become blanks before the marks are counted. "a@#\n" becomes "a@# " and then
    // gets a second blank, which decodeCell removes; in the other order the blank made from the
    // line end would be lost on reading.
    return rewriteMarks(oneLine(std::move(text)), [](qsizetype blanks) { return blanks + 1; });
}

QString decodeCell(const QString &cell)
{
    // A field can end in "@#" with no blank when its line lacks the last separator; the zero case
    // leaves it as it is.
    return rewriteMarks(cell, [](qsizetype blanks) { return blanks > 0 ? blanks - 1 : 0; });
}

QByteArray serialize(const QList<QStringList> &rows)
{
    QByteArray out;
    for (const QStringList &row : rows) {
        QString line;
        for (const QString &cell : row) {
            line += encodeCell(cell);
            line += QLatin1String(kCellSeparator);
        }
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

QList<QStringList> parse(const QByteArray &bytes, int columns, QStringList *unplaced, QList<int> *unplacedLines)
{
    QList<QStringList> rows;
    bool surplus = false;
    if (unplacedLines)
        unplacedLines->clear();
    const QList<QByteArrayView> lines = linesWithEnds(bytes);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lineText(lines.at(n));
        const QStringList fields = line.split(QLatin1String(kCellSeparator));
        for (qsizetype c = columns; unplaced && !surplus && c < fields.size(); ++c)
            surplus = !fields.at(c).isEmpty();
        // Only the list's own columns count: a row whose cells are all empty
        // would not read back once written.
        bool allEmpty = true;
        for (int c = 0; c < columns && c < fields.size(); ++c)
            allEmpty = allEmpty && fields.at(c).isEmpty();
        if (allEmpty) {
            if (unplacedLines)
                *unplacedLines << int(n + 1);
            continue;
        }
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << decodeCell(fields.value(c));
        if (unplacedLines && serialize({row}) != lines.at(n))
            *unplacedLines << int(n + 1);
        rows << row;
    }
    if (unplaced) {
        unplaced->clear();
        if (QString::fromUtf8(bytes).toUtf8() != bytes)
            *unplaced << QStringLiteral("bytes that are not UTF-8 text");
        if (surplus)
            *unplaced << QStringLiteral("cells beyond the list's columns");
        // Anything else the writer would give back otherwise (other line
        // ends, empty lines, missing separators, ...).
        if (unplaced->isEmpty() && serialize(rows) != bytes)
            *unplaced << QStringLiteral("lines laid out otherwise than Hourloom writes them");
    }
    return rows;
}

QStringList parseFirstCells(const QByteArray &bytes)
{
    QStringList items;
    for (QByteArrayView raw : linesWithEnds(bytes)) {
        const QString first = lineText(raw).section(QLatin1String(kCellSeparator), 0, 0);
        if (!first.isEmpty())
            items << decodeCell(first);
    }
    return items;
}

ReadResult readFile(const QString &path, QByteArray *bytes, QString *reason)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    QByteArray all;
    const SafeFile::ReadResult read = SafeFile::readAll(path, &all);
    if (read.missing)
        return ReadResult::Missing;
    if (!read.ok) {
        if (reason)
            *reason = read.error;
        protect(path);
        return ReadResult::Unreadable;
    }
    if (bytes)
        *bytes = all;
    return ReadResult::Read;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    // Neither case sets the reason, so a caller can tell this refusal from a failure worth
    // reporting.
    if (gQuiting || path.isEmpty())
        return false;
    if (isProtected(path)) {
        if (reason)
            *reason = QStringLiteral("the file could not be read earlier, so it is left as it is");
        return false;
    }
    const SafeFile::Result r = SafeFile::replace(path, bytes);
    if (!r.ok && reason)
        *reason = r.error;
    return r.ok;
}

bool isProtected(const QString &path)
{
    return !path.isEmpty() && protectedFiles().contains(key(path));
}

void protect(const QString &path)
{
    if (!path.isEmpty())
        protectedFiles().insert(key(path));
}

void clearProtection()
{
    protectedFiles().clear();
}

}
