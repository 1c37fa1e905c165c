// The project file's content. Compared with the original bytes: for any
// input, writing what was read gives back exactly those bytes, or the
// reader says what it could not place (and then the bytes do not come back
// whole). What is written reads back with nothing unplaced, as the same
// project, and writes the same bytes again.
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
        || anyCell(p.statusHistory, test) || anyCell(p.resources, test) || test(p.number) || test(p.grandTotal)
        || test(p.rate);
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
    QDebug(&out) << "sessions" << p.sessions << "flat rates" << p.flatRates << "payments" << p.payments << "status"
                 << p.status << "number" << p.number << "total" << p.grandTotal << "history" << p.statusHistory
                 << "notes" << p.notes << "files" << p.resources << "rate" << p.rate;
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    QStringList unplaced;
    const ProjectData project = parseProject(content, {}, &unplaced);
    const QByteArray written = serializeProject(project);
    if (unplaced.isEmpty())
        Fuzz::expectSame(written, content, "bytes with nothing unplaced, read and written");
    else
        Fuzz::expect(written != content, "a report of unplaced content where the bytes come back whole");

    QStringList again;
    const ProjectData reread = parseProject(written, {}, &again);
    Fuzz::expectSame(again, QStringList(), "written bytes read with nothing unplaced");
    Fuzz::expectSame(serializeProject(reread), written, "written bytes read and written again");
    if (anyCell(project, holdsLineBreak) || holdsLineBreak(project.notes))
        Fuzz::expectSame(describe(reread), describe(parseProject(serializeProject(reread))),
                         "project content, written twice");
    else if (!(reread == project))
        Fuzz::expectSame(describe(project), describe(reread), "project content");
    return 0;
}
