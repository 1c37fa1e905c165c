// The list file: any bytes read as a list of 1 to 12 columns (the first byte
// chooses). Compared with the original bytes, line by line: the reader names
// the lines it could not place, and every other line comes back byte for
// byte, in its order (the lines are found here, not by the reader); a line
// in the writer's own form always comes back, named or not. What is
// written reads back with nothing unplaced and writes the same bytes again.
// The pop-up reader gives the non-empty first cells of the same lines.
#include "app/list_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 12;
    const QByteArray file = Fuzz::bytes(data + 1, size - 1);

    QStringList unplaced;
    QList<int> unplacedLines;
    const QList<QStringList> rows = ListFile::parse(file, columns, &unplaced, &unplacedLines);
    for (const QStringList &row : rows)
        Fuzz::expect(row.size() == columns, "every row has the list's columns");
    const QByteArray written = ListFile::serialize(rows);

    // Every line the reader does not name is written as it was, in order,
    // and so is every row in the writer's form that is not all empty, named
    // or not; each line gives at most one line of the written file.
    const QList<QByteArray> in = Fuzz::linesOf(file), out = Fuzz::linesOf(written);
    Fuzz::expect(out.size() <= in.size(), "no more lines written than read");
    const QByteArray allEmpty = QByteArray("@#@").repeated(columns) + '\n';
    Fuzz::expectLinesBack(in, out, unplacedLines, [&](qsizetype, const QByteArray &line) {
        return line != allEmpty && Fuzz::isWrittenRow(line, columns);
    });
    Fuzz::expect(unplaced.isEmpty() == (written == file), "the reader's report says whether the bytes come back");

    QStringList again;
    QList<int> againLines;
    Fuzz::expectSame(rows, ListFile::parse(written, columns, &again, &againLines), "list file rows");
    Fuzz::expectSame(again, QStringList(), "written bytes read with nothing unplaced");
    Fuzz::expectSame(againLines, QList<int>(), "written lines read with none unplaced");

    QStringList firstCells;
    for (const QStringList &row : ListFile::parse(file, 1))
        if (!row.first().isEmpty())
            firstCells << row.first();
    Fuzz::expectSame(firstCells, ListFile::parseFirstCells(file), "pop-up items and first cells");
    return 0;
}
