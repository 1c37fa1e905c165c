// The list file: any bytes read as a list of 1 to 12 columns (the first byte
// chooses), written back and read again give the same rows; the pop-up
// reader gives the non-empty first cells of the same lines.
#include "app/list_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 12;
    const QByteArray file = Fuzz::bytes(data + 1, size - 1);

    const QList<QStringList> rows = ListFile::parse(file, columns);
    for (const QStringList &row : rows)
        Fuzz::expect(row.size() == columns, "every row has the list's columns");
    Fuzz::expectSame(rows, ListFile::parse(ListFile::serialize(rows), columns), "list file rows");

    QStringList firstCells;
    for (const QStringList &row : ListFile::parse(file, 1))
        if (!row.first().isEmpty())
            firstCells << row.first();
    Fuzz::expectSame(firstCells, ListFile::parseFirstCells(file), "pop-up items and first cells");
    return 0;
}
