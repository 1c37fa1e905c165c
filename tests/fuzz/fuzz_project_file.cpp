// The project file's content. Compared with the original bytes, line by
// line: the reader names the lines it could not place, and every other line
// comes back byte for byte, in its order (the lines are found here, not by
// the reader), and a line of the money lists in the writer's form always
// comes back, named or not; the writer adds no more lines than those named and the eight
// of an empty project. The reader's report of kinds is empty exactly when
// the bytes come back whole. What is written reads back with nothing
// unplaced, as the same project, and writes the same bytes again.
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

QByteArray withoutEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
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
    QList<int> unplacedLines;
    const ProjectData project = parseProject(content, {}, &unplaced, &unplacedLines);
    const QByteArray written = serializeProject(project);
    if (unplaced.isEmpty())
        Fuzz::expectSame(written, content, "bytes with nothing unplaced, read and written");
    else
        Fuzz::expect(written != content, "a report of unplaced content where the bytes come back whole");

    // Every line the reader does not name is written as it was, in order,
    // and so is every line of the money lists in the writer's form: a
    // session, flat-rate or payment row with its tag, before the first
    // "#####" and after no line of a later list or an empty line.
    const QList<QByteArray> in = Fuzz::linesOf(content), out = Fuzz::linesOf(written);
    QList<int> moneyRows;   // 0 session, 1 flat rate, 2 payment, -1 none, for each line
    int reached = 0;
    bool inLists = true;
    for (const QByteArray &line : in) {
        int list = -1;
        if (withoutEnd(line) == "#####" || withoutEnd(line).isEmpty())
            inLists = false;
        else if (inLists && line.startsWith("session@#@"))
            list = 0;
        else if (inLists && line.startsWith("flatrate@#@"))
            list = 1;
        else if (inLists && line.startsWith("payment@#@"))
            list = 2;
        if (list >= 0 && list < reached)
            list = -1;   // written further up
        else if (list >= 0)
            reached = list;
        moneyRows << list;
    }
    // Where the file is laid out as the writer lays it out (three markers,
    // three lines between the first two at least, a line between the last
    // two, no empty line but the notes), its markers, status history,
    // linked files and rate in the writer's form come back too.
    QList<qsizetype> markers;
    for (qsizetype n = 0; n < in.size() && markers.size() < 3; ++n)
        if (withoutEnd(in.at(n)) == "#####")
            markers << n;
    bool laidOut = markers.size() == 3 && markers.at(1) >= markers.at(0) + 4 && markers.at(2) >= markers.at(1) + 2;
    for (qsizetype m : markers)
        laidOut = laidOut && in.at(m) == "#####\n";
    for (qsizetype n = 0; laidOut && n < markers.value(2); ++n)
        laidOut = n == markers.at(1) + 1 || !withoutEnd(in.at(n)).isEmpty();
    const auto inLaidOutFile = [&](qsizetype n, const QByteArray &line) {
        if (!laidOut || n <= markers.at(0))
            return false;
        if (n == markers.at(0) || n == markers.at(1) || n == markers.at(2))
            return true;
        const bool pairs = (n > markers.at(0) + 3 && n < markers.at(1)) || (n > markers.at(1) + 1 && n < markers.at(2));
        if (pairs)
            return Fuzz::isWrittenRow(line, kPairColumns);
        if (n == markers.at(0) + 1)
            return line.size() == 2 && line.at(0) >= '0' && line.at(0) <= '4' && line.at(1) == '\n';
        if (n == markers.at(2) + 1)   // the rate
            return line.endsWith('\n') && line.count('\n') == 1 && !line.contains('\r') && Fuzz::isUtf8(line);
        return false;
    };
    qsizetype matched = 0;
    Fuzz::expectLinesBack(
        in, out, unplacedLines,
        [&](qsizetype n, const QByteArray &line) {
            const int list = moneyRows.at(n);
            if (list >= 0)
                return Fuzz::isWrittenRow(line, 1 + (list == 0 ? kSessionColumns : kMoneyListColumns));
            return inLaidOutFile(n, line);
        },
        &matched);
    Fuzz::expect(out.size() - matched <= unplacedLines.size() + 8, "the writer adds only lines the file lacks");
    QStringList again;
    QList<int> againLines;
    const ProjectData reread = parseProject(written, {}, &again, &againLines);
    Fuzz::expectSame(again, QStringList(), "written bytes read with nothing unplaced");
    Fuzz::expectSame(againLines, QList<int>(), "written lines read with none unplaced");
    Fuzz::expectSame(serializeProject(reread), written, "written bytes read and written again");
    if (anyCell(project, holdsLineBreak) || holdsLineBreak(project.notes))
        Fuzz::expectSame(describe(reread), describe(parseProject(serializeProject(reread))),
                         "project content, written twice");
    else if (!(reread == project))
        Fuzz::expectSame(describe(project), describe(reread), "project content");
    return 0;
}
