#include "manager/project_list.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProjectList {

namespace {

// Reads the whole file into `buffer` (resized to what was read); false when
// it cannot be opened or read.
bool readWhole(const QString &path, QByteArray &buffer)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    qint64 size = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        size = st.st_size;
    // One byte more than the size, so that a file that has not grown is
    // known to be read whole after one read.
    if (buffer.size() < size + 1)
        buffer.resize(size + 1);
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
    buffer.resize(used);
    return true;
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    buffer = file.readAll();
    return file.error() == QFileDevice::NoError;
#endif
}

}

QString readAmount(const QString &path, QByteArray &buffer)
{
    if (!readWhole(path, buffer))
        return {};
    const char *at = buffer.constData();
    const char *const end = at + buffer.size();
    // The next line, without its line end ("\n" or "\r\n"); false at the end.
    const char *line = nullptr;
    qsizetype length = 0;
    const auto nextLine = [&]() -> bool {
        if (at >= end)
            return false;
        line = at;
        const char *stop = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        at = stop ? stop + 1 : end;
        length = (stop ? stop : end) - line;
        if (length > 0 && line[length - 1] == '\r')
            --length;
        return true;
    };
    while (nextLine())
        if (length == 0 || (length == 5 && std::memcmp(line, "#####", 5) == 0))
            break;
    for (int i = 0; i < 3; ++i)
        if (!nextLine())
            return {};
    return QString::fromUtf8(line, length);
}

QStringList projectFileNames(const QString &folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    // No Hidden: hidden items are skipped. No System: links whose target is
    // gone are skipped. Files only: folders (the data folder among them) and
    // links to folders give no row.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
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
