#include "manager/csv_import.h"

#include "manager/client_text.h"

#include <QStringDecoder>

namespace CsvImport {

Table parse(const QString &text)
{
    Table table;
    QStringList record;
    QString current;
    bool inQuotes = false;
    bool atFieldStart = true;
    bool recordHasContent = false;   // anything at all on the record's lines
    int line = 1;
    int quoteLine = 0;

    const auto endRecord = [&] {
        if (recordHasContent) {
            record << current;
            table.records << record;
        }
        record.clear();
        current.clear();
        atFieldStart = true;
        recordHasContent = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool crlf = c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n';
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == u'\r' || c == u'\n') {
                if (crlf)
                    ++i;
                current += u'\n';
                ++line;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u',') {
            record << current;
            current.clear();
            atFieldStart = true;
            recordHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            if (crlf)
                ++i;
            endRecord();
            ++line;
        } else if (c == u'"' && atFieldStart) {
            inQuotes = true;
            quoteLine = line;
            atFieldStart = false;
            recordHasContent = true;
        } else {
            current += c;
            atFieldStart = false;
            recordHasContent = true;
        }
    }
    if (inQuotes)
        table.unclosedQuoteLine = quoteLine;
    endRecord();
    return table;
}

QString decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder latin1(QStringDecoder::Latin1);
    return latin1.decode(data);
}

int columnNumber(const QString &text)
{
    constexpr int kLargest = 1000000;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    bool digits = false;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        digits = true;
        if (value < kLargest)
            value = value * 10 + (text.at(i).unicode() - u'0');
        ++i;
    }
    if (!digits)
        return 0;
    // A fraction after the digits is cut off.
    if (value > kLargest)
        value = kLargest;
    return int(negative ? -value : value);
}

QString field(const QStringList &record, int n)
{
    if (n <= 0 || n > record.size())
        return {};
    return record.at(n - 1);
}

QStringList clientRow(const QStringList &record, const Columns &columns)
{
    constexpr int kAddress = 5;
    QStringList cells(kDetails + 1);   // the last one, Notes, stays empty
    for (int d = 0; d < kDetails; ++d) {
        QString text = field(record, columns[size_t(d)]);
        if (d == kAddress) {
            text = ClientText::cellFromField(text);
        } else {
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(u'\n', u' ');
            text.replace(u'\r', u' ');
        }
        cells[d] = text;
    }
    return cells;
}

}
