// The comma-separated import, compared with a reading of RFC 4180 written
// here, apart from the import's code: the bytes decoded as UTF-8 when they
// are UTF-8 (a leading byte-order mark dropped), otherwise as Windows-1252,
// and in either case no C1 control character left; then records and fields,
// with quoted fields holding commas, line breaks (CR LF, CR or LF, each one
// "\n") and doubled quotes, text after a closing quote taken as it is, and
// empty lines giving no record. Both readings must give the same records,
// or both find the same unclosed quote. The client rows made from the
// records hold no line end.
#include "manager/csv_import.h"
#include "tests/fuzz/fuzz_check.h"

#include <QStringDecoder>

namespace {

// Windows-1252 at 0x80 to 0x9F; U+FFFD for the five bytes it leaves unused.
const char16_t kHigh[32] = {
    u'\u20AC', u'\uFFFD', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\uFFFD', u'\u017D', u'\uFFFD',
    u'\uFFFD', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\uFFFD', u'\u017E', u'\u0178',
};

QString textOf(QByteArray bytes)
{
    const bool utf8 = Fuzz::isUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text;
    if (utf8) {
        // A second byte-order mark is a character of the text.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(bytes);
    } else {
        for (char b : std::as_const(bytes))
            text += QChar(char16_t(static_cast<unsigned char>(b)));
    }
    for (QChar &c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(kHigh[c.unicode() - 0x80]);
    return text;
}

struct Reading {
    QList<QStringList> records;
    int unclosedLine = 0;
};

class Rfc4180 {
public:
    explicit Rfc4180(const QString &text) : m_text(text) {}

    Reading read()
    {
        Reading r;
        while (m_at < m_text.size()) {
            if (lineEnd()) {
                ++m_line;   // an empty line: no record
                continue;
            }
            QStringList record;
            for (;;) {
                QString value;
                if (!field(value)) {
                    r.unclosedLine = m_quoteLine;
                    return r;
                }
                record << value;
                if (m_at < m_text.size() && m_text.at(m_at) == u',') {
                    ++m_at;
                    continue;
                }
                break;
            }
            r.records << record;
            if (lineEnd())
                ++m_line;
        }
        return r;
    }

private:
    // Takes a line end ("\r\n", "\r" or "\n") at the current place.
    bool lineEnd()
    {
        if (m_at >= m_text.size())
            return false;
        if (m_text.at(m_at) == u'\r') {
            m_at += m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'\n' ? 2 : 1;
            return true;
        }
        if (m_text.at(m_at) == u'\n') {
            ++m_at;
            return true;
        }
        return false;
    }

    bool endOfField() const
    {
        return m_at >= m_text.size() || m_text.at(m_at) == u',' || m_text.at(m_at) == u'\r' || m_text.at(m_at) == u'\n';
    }

    // One field up to the next comma or line end; false for a quote never closed.
    bool field(QString &value)
    {
        if (m_at < m_text.size() && m_text.at(m_at) == u'"') {
            m_quoteLine = m_line;
            ++m_at;
            for (;;) {
                if (m_at >= m_text.size())
                    return false;
                const QChar c = m_text.at(m_at);
                if (c == u'"') {
                    if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'"') {
                        value += u'"';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                if (lineEnd()) {
                    value += u'\n';
                    ++m_line;
                    continue;
                }
                value += c;
                ++m_at;
            }
        }
        // Unquoted text, or what follows a closing quote, as it is.
        while (!endOfField())
            value += m_text.at(m_at++);
        return true;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_quoteLine = 0;
};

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
    Fuzz::expectSame(text, textOf(file), "the decoded text");
    const CsvImport::Table table = CsvImport::parse(text);
    const Reading expected = Rfc4180(textOf(file)).read();
    Fuzz::expectSame(table.unclosedQuoteLine, expected.unclosedLine, "the line of a quote never closed");
    if (table.ok())
        Fuzz::expectSame(table.records, expected.records, "records");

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
