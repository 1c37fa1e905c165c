// The comma-separated import: any bytes decode and split without fault; the
// records of a file, written back with every field quoted, read the same;
// the client rows made from them hold no line end.
#include "manager/csv_import.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

QString quoted(const QList<QStringList> &records)
{
    QString out;
    for (const QStringList &record : records) {
        QStringList fields;
        for (QString f : record)
            fields << QLatin1Char('"') + f.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < CsvImport::kDetails)
        return 0;
    CsvImport::Columns columns;
    for (int i = 0; i < CsvImport::kDetails; ++i)
        columns[size_t(i)] = int(data[i] % 10) - 1;
    const QByteArray file = Fuzz::bytes(data + CsvImport::kDetails, qsizetype(size) - CsvImport::kDetails);

    const QString text = CsvImport::decode(file);
    const CsvImport::Table table = CsvImport::parse(text);
    if (table.ok())
        Fuzz::expectSame(table.records, CsvImport::parse(quoted(table.records)).records, "records");

    for (const QStringList &record : table.records) {
        const QStringList row = CsvImport::clientRow(record, columns);
        Fuzz::expect(row.size() == 7, "a client row has seven cells");
        for (const QString &cell : row)
            Fuzz::expect(!cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')),
                         "no cell of a client row holds a line end");
    }
    (void)CsvImport::columnNumber(text.left(64));
    return 0;
}
