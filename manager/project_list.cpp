#include "manager/project_list.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace ProjectList {

QString unreadableName(const QByteArray &name)
{
    QString shown;
    qsizetype i = 0;
    while (i < name.size()) {
        const uchar lead = uchar(name.at(i));
        const qsizetype length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0          ? 2
            : (lead & 0xF0) == 0xE0          ? 3
            : (lead & 0xF8) == 0xF0          ? 4
                                             : 0;
        if (length > 0 && i + length <= name.size()) {
            const QByteArray letter = name.mid(i, length);
            const QString text = QString::fromUtf8(letter);
            if (!text.contains(QChar::ReplacementCharacter) && text.toUtf8() == letter) {
                shown += text;
                i += length;
                continue;
            }
        }
        shown += QLatin1String("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return shown;
}

QStringList projectFileNames(const QString &folder, QStringList *refused)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
#ifdef Q_OS_UNIX
    // Hidden items (names beginning with ".") are skipped; so are folders,
    // links to folders and links whose target is gone, and anything that
    // is not a plain file. Only links and entries of unknown type need a
    // look at what they are.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type != DT_REG) {
            if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                continue;
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        const QString name = QFile::decodeName(e->d_name);
        if (QFile::encodeName(name) != QByteArray(e->d_name)) {
            // Opened or saved by this name, it would be another file.
            if (refused)
                *refused << unreadableName(QByteArray(e->d_name));
            continue;
        }
        names << name;
    }
    ::closedir(dir);
#else
    // No Hidden: hidden items are skipped. No System: links whose target is
    // gone are skipped. Files only: folders (the data folder among them) and
    // links to folders give no row.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
#endif
    return names;
}

QStringList rowCells(const QString &fileName, const QString &amount, int position)
{
    const QStringList fields = fileName.split(QLatin1Char('|'));
    auto field = [&fields](int n) { return n <= fields.size() ? fields.at(n - 1) : QString(); };
    QStringList cells(ColumnCount);
    cells[StatusCode] = field(1);
    cells[Date] = field(2);
    cells[Invoice] = field(5);
    cells[Client] = field(3);
    cells[Project] = field(4);
    cells[Position] = QString::number(position);
    cells[Amount] = amount;
    cells[AmountCopy] = amount;
    return cells;
}

QString fileNameOfCells(const QString &status, const QString &date, const QString &client, const QString &project,
                        const QString &invoice)
{
    return status + QLatin1Char('|') + date + QLatin1Char('|') + client + QLatin1Char('|') + project + QLatin1Char('|')
        + invoice;
}

QString fileNameOfRow(const QStringList &cells)
{
    return fileNameOfCells(cells.value(StatusCode), cells.value(Date), cells.value(Client), cells.value(Project),
                           cells.value(Invoice));
}

}
