// The list file: any bytes read as a list of 1 to 12 columns (the first byte
// chooses). Compared with the original bytes: writing the rows gives back
// exactly those bytes, or the reader says what it could not place; what is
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
    const QList<QStringList> rows = ListFile::parse(file, columns, &unplaced);
    for (const QStringList &row : rows)
        Fuzz::expect(row.size() == columns, "every row has the list's columns");
    const QByteArray written = ListFile::serialize(rows);
    if (unplaced.isEmpty())
        Fuzz::expectSame(written, file, "bytes with nothing unplaced, read and written");
    else
        Fuzz::expect(written != file, "a report of unplaced content where the bytes come back whole");
    QStringList again;
    Fuzz::expectSame(rows, ListFile::parse(written, columns, &again), "list file rows");
    Fuzz::expectSame(again, QStringList(), "written bytes read with nothing unplaced");

    QStringList firstCells;
    for (const QStringList &row : ListFile::parse(file, 1))
        if (!row.first().isEmpty())
            firstCells << row.first();
    Fuzz::expectSame(firstCells, ListFile::parseFirstCells(file), "pop-up items and first cells");
    return 0;
}
