#include "manager/project_list.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProjectList {

namespace {

// Reads the whole file into the start of `buffer`; `length` is the number
// of bytes read. False when it cannot be opened or read.
bool readWhole(const QString &path, QByteArray &buffer, qint64 *length)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The buffer keeps its size from file to file; it grows for a file
    // larger than any before.
    if (buffer.size() < 65536)
        buffer.resize(65536);
    qint64 used = 0;
    for (;;) {
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t n = ::read(fd, buffer.data() + used, size_t(buffer.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        used += n;
    }
    ::close(fd);
    *length = used;
    return true;
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    buffer = file.readAll();
    *length = buffer.size();
    return file.error() == QFileDevice::NoError;
#endif
}

}

QString readAmount(const QString &path, QByteArray &buffer)
{
    qint64 length = 0;
    if (!readWhole(path, buffer, &length))
        return {};
    const char *at = buffer.constData();
    const char *const end = at + length;
    // The next line, without its line end ("\n" or "\r\n"); false at the end.
    const char *line = nullptr;
    qsizetype lineLength = 0;
    const auto nextLine = [&]() -> bool {
        if (at >= end)
            return false;
        line = at;
        const char *stop = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        at = stop ? stop + 1 : end;
        lineLength = (stop ? stop : end) - line;
        if (lineLength > 0 && line[lineLength - 1] == '\r')
            --lineLength;
        return true;
    };
    while (nextLine())
        if (lineLength == 0 || (lineLength == 5 && std::memcmp(line, "#####", 5) == 0))
            break;
    for (int i = 0; i < 3; ++i)
        if (!nextLine())
            return {};
    return QString::fromUtf8(line, lineLength);
}

QStringList projectFileNames(const QString &folder)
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
        names << QFile::decodeName(e->d_name);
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

QString fileNameOfCells(const QString &status, const QString &date, const QString &client,
                        const QString &project, const QString &invoice)
{
    return status + QLatin1Char('|') + date + QLatin1Char('|') + client + QLatin1Char('|') + project
        + QLatin1Char('|') + invoice;
}

QString fileNameOfRow(const QStringList &cells)
{
    return fileNameOfCells(cells.value(StatusCode), cells.value(Date), cells.value(Client),
                           cells.value(Project), cells.value(Invoice));
}

}
