#include "app/list_file.h"

#include "app/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace ListFile {
namespace {

QSet<QString> &protectedFiles()
{
    static QSet<QString> files;
    return files;
}

QString key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString guardCell(QString text)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    while (text.contains(QLatin1String(kCellSeparator)))
        text.replace(QLatin1String(kCellSeparator), QLatin1String("@# @"));
    return text;
}

// The lines of a text file: "\n", "\r\n" and "\r" all end a line; the end
// of the last line needs no line end. An empty file is one empty line.
QStringList lines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out = text.split(QLatin1Char('\n'));
    if (out.size() > 1 && out.last().isEmpty())
        out.removeLast();
    return out;
}

}

QByteArray serialize(const QList<QStringList> &rows)
{
    QByteArray out;
    for (const QStringList &row : rows) {
        QString line;
        for (const QString &cell : row) {
            line += guardCell(cell);
            line += QLatin1String(kCellSeparator);
        }
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

QList<QStringList> parse(const QByteArray &bytes, int columns)
{
    QList<QStringList> rows;
    for (const QString &line : lines(bytes)) {
        const QStringList fields = line.split(QLatin1String(kCellSeparator));
        // Only the list's own columns count: a row whose cells are all empty
        // would not read back once written.
        bool allEmpty = true;
        for (int c = 0; c < columns && c < fields.size(); ++c)
            allEmpty = allEmpty && fields.at(c).isEmpty();
        if (allEmpty)
            continue;
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << fields.value(c);
        rows << row;
    }
    return rows;
}

QStringList parseFirstCells(const QByteArray &bytes)
{
    QStringList items;
    for (const QString &line : lines(bytes)) {
        const QString first = line.section(QLatin1String(kCellSeparator), 0, 0);
        if (!first.isEmpty())
            items << first;
    }
    return items;
}

ReadResult readFile(const QString &path, QByteArray *bytes, QString *reason)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = f.errorString();
        protect(path);
        return ReadResult::Unreadable;
    }
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (reason)
            *reason = f.errorString();
        protect(path);
        return ReadResult::Unreadable;
    }
    if (bytes)
        *bytes = all;
    return ReadResult::Read;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (gQuiting || path.isEmpty())
        return false;
    if (isProtected(path)) {
        if (reason)
            *reason = QStringLiteral("the file could not be read earlier, so it is left as it is");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        if (reason)
            *reason = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (reason)
            *reason = f.errorString();
        return false;
    }
    return true;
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
