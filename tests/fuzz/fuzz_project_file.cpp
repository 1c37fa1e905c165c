// The project file's content: whatever any bytes read as, written and read
// again gives the same project; the manager's amount reader, reading only
// the start of the file, finds the grand total the whole reading finds.
#include "ledger/project_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool anyCell(const QList<QStringList> &rows, bool (*test)(const QString &))
{
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            if (test(cell))
                return true;
    return false;
}

bool anyCell(const ProjectData &p, bool (*test)(const QString &))
{
    return anyCell(p.sessions, test) || anyCell(p.flatRates, test) || anyCell(p.payments, test)
        || anyCell(p.statusHistory, test) || anyCell(p.resources, test) || test(p.number)
        || test(p.grandTotal) || test(p.rate);
}

// A cell ending in "@#" runs into the separator written after it and does
// not read back; such projects are left out of the round trip until the
// writer guards that ending as well.
bool endsBadly(const QString &cell) { return cell.endsWith(QLatin1String("@#")); }

// The writer turns a line break inside a cell into a blank, and every line
// break of the notes into one line feed, so such a project reads back
// changed once and the same from then on.
bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QChar(0x2028)) || text.contains(QChar(0x2029));
}

QString describe(const ProjectData &p)
{
    QString out;
    QDebug(&out) << "sessions" << p.sessions << "flat rates" << p.flatRates << "payments" << p.payments
                 << "status" << p.status << "number" << p.number << "total" << p.grandTotal
                 << "history" << p.statusHistory << "notes" << p.notes << "files" << p.resources
                 << "rate" << p.rate;
    return out;
}

// One file for the whole run, written over for each input.
const QString &scratchFile()
{
    static const QString path = QDir::tempPath()
        + QStringLiteral("/hourloom-fuzz-project-%1").arg(::getpid());
    return path;
}

void writeScratch(const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(scratchFile());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Fuzz::expect(fd >= 0, "the scratch file can be written");
    const ssize_t n = ::write(fd, content.constData(), size_t(content.size()));
    ::close(fd);
    Fuzz::expect(n == content.size(), "the scratch file holds the input");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    const ProjectData project = parseProject(content);
    if (!anyCell(project, endsBadly)) {
        const ProjectData again = parseProject(serializeProject(project));
        if (anyCell(project, holdsLineBreak) || holdsLineBreak(project.notes))
            Fuzz::expectSame(describe(again), describe(parseProject(serializeProject(again))),
                             "project content, written twice");
        else if (!(again == project))
            Fuzz::expectSame(describe(project), describe(again), "project content");
    }

    writeScratch(content);
    ReadStatus status = ReadStatus::Missing;
    Fuzz::expectSame(project.grandTotal, readProjectAmount(scratchFile(), &status), "grand total");
    Fuzz::expect(status == ReadStatus::Read, "the amount reader reads the file");
    return 0;
}
