// The project file's content: whatever any bytes read as, written and read
// again gives the same project.
#include "ledger/project_file.h"
#include "tests/fuzz/fuzz_check.h"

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

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    const ProjectData project = parseProject(content);
    const ProjectData again = parseProject(serializeProject(project));
    if (anyCell(project, holdsLineBreak) || holdsLineBreak(project.notes))
        Fuzz::expectSame(describe(again), describe(parseProject(serializeProject(again))),
                         "project content, written twice");
    else if (!(again == project))
        Fuzz::expectSame(describe(project), describe(again), "project content");
    return 0;
}
