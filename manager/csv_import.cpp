#include "manager/csv_import.h"

#include "manager/client_text.h"

#include <QStringDecoder>

#include <utility>

namespace CsvImport {

void Parser::endField()
{
    // Exactly as long as it is: the field may be kept for long, in a list.
    m_current.squeeze();
    // The exchange also empties m_current, so the next field starts clean.
    m_record << std::exchange(m_current, QString());
}

void Parser::endRecord(QList<QStringList> &records)
{
    // A blank line has set no content flag and adds nothing, nor does the end of a text that
    // closes with a line end. A line holding just "," does count and gives two empty fields.
    if (m_recordHasContent) {
        endField();
        records << m_record;
    }
    m_record.clear();
    m_current.clear();
    m_atFieldStart = true;
    m_recordHasContent = false;
}

void Parser::feed(QStringView piece, QList<QStringList> &records)
{
    for (const QChar c : piece) {
        // Tested before m_afterCR is overwritten. As the flag is a member, a CR LF split between
        // two pieces still counts as one line end, inside quotes too.
        const bool lfAfterCR = m_afterCR && c == u'\n';
        m_afterCR = c == u'\r';
        if (lfAfterCR)
            continue;   // the rest of a CR LF line end
        if (m_inQuotes) {
            if (c == u'"') {
                m_inQuotes = false;   // or the first of a doubled quote: see below
                m_quoteClosedJustNow = true;
            } else if (c == u'\r' || c == u'\n') {
                m_current += u'\n';
                ++m_line;
            } else {
                m_current += c;
            }
            continue;
        }
        // For "a""b" the second quote closes the field for the moment, the third lands here, adds
        // one quote and reopens it, and the result is a"b.
        if (c == u'"' && m_quoteClosedJustNow) {
            // A doubled quote inside a quoted field stands for one quote.
            m_current += u'"';
            m_inQuotes = true;
            m_quoteClosedJustNow = false;
            continue;
        }
        m_quoteClosedJustNow = false;
        if (c == u',') {
            endField();
            m_atFieldStart = true;
            m_recordHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            endRecord(records);
            ++m_line;
        } else if (c == u'"' && m_atFieldStart) {
            m_inQuotes = true;
            // Remembered because m_line moves on with each line break inside the quotes, while the
            // error message needs the line of the opening quote.
            m_quoteLine = m_line;
            m_atFieldStart = false;
            m_recordHasContent = true;
        } else {
            // Text after a closing quote also lands here and joins the field: "a"b gives ab.
            m_current += c;
            m_atFieldStart = false;
            m_recordHasContent = true;
        }
    }
}

bool Parser::finish(QList<QStringList> &records)
{
    // The unfinished record is not appended, but records handed out earlier stay in the caller's
    // list. m_inQuotes stays set, which unclosedQuoteLine() relies on.
    if (m_inQuotes)
        return false;
    endRecord(records);
    return true;
}

Table parse(const QString &text)
{
    Table table;
    Parser parser;
    parser.feed(text, table.records);
    if (!parser.finish(table.records))
        table.unclosedQuoteLine = parser.unclosedQuoteLine();
    return table;
}

// Bytes E2 82 AC, for example, start with m_code 2, go on to 0x82 and end at 0x20AC with nothing
// pending. A sequence cut off by the end of the file leaves m_pending above 0, so isUtf8() is
// false.
void EncodingCheck::feed(QByteArrayView piece)
{
    for (const char ch : piece) {
        if (!m_valid)
            return;
        const auto b = static_cast<unsigned char>(ch);
        if (m_pending > 0) {
            if ((b & 0xC0) != 0x80) {
                m_valid = false;
                return;
            }
            m_code = (m_code << 6) | (b & 0x3F);
            // Checked once the sequence is complete: refuses overlong forms (E0 80 80 gives 0,
            // below 0x800), surrogates and values past the Unicode range (F4 90 80 80 gives
            // 0x110000).
            if (--m_pending == 0 && (m_code < m_min || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF)))
                m_valid = false;
            continue;
        }
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1, m_min = 0x80, m_code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_pending = 2, m_min = 0x800, m_code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_pending = 3, m_min = 0x10000, m_code = b & 0x07;
        } else {
            m_valid = false;
        }
    }
}

namespace {

// Windows-1252 at 0x80 to 0x9F; the five bytes it leaves unused read as the
// replacement character.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

char16_t noC1(char16_t c)
{
    // 0x80 picks entry 0 and 0x9F entry 31; anything outside that range passes unchanged.
    return c >= 0x80 && c <= 0x9F ? kWindows1252[c - 0x80] : c;
}

}

// A byte-order mark after the start is kept as the character it is.
Decoder::Decoder(bool utf8) : m_utf8(utf8), m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom) {}

QString Decoder::decode(QByteArrayView piece)
{
    QByteArray bytes = m_carry + piece.toByteArray();
    m_carry.clear();
    if (m_atStart) {
        const QByteArray bom("\xEF\xBB\xBF");
        // Holds only while everything so far is a proper prefix of the mark, so at most two bytes
        // wait in m_carry. Later on, a character cut by the end of a piece is kept by m_decoder.
        if (bytes.size() < bom.size() && bom.startsWith(bytes)) {
            m_carry = bytes;   // perhaps a byte-order mark, perhaps not: the next piece tells
            return {};
        }
        if (bytes.startsWith(bom))
            bytes.remove(0, bom.size());
        m_atStart = false;
    }
    QString text;
    if (m_utf8) {
        text = m_decoder.decode(bytes);
        for (QChar &c : text)
            c = QChar(noC1(c.unicode()));
    } else {
        text.resize(bytes.size());
        QChar *out = text.data();
        // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would
        // turn negative and miss the table.
        for (const char ch : std::as_const(bytes))
            *out++ = QChar(noC1(static_cast<unsigned char>(ch)));
    }
    return text;
}

QString Decoder::finish()
{
    // Without this, decode() would take the held bytes for a possible mark and hold them back
    // again. m_carry is emptied as well, since decode() puts it in front of its argument.
    m_atStart = false;
    const QByteArray rest = std::exchange(m_carry, QByteArray());
    return rest.isEmpty() ? QString() : decode(rest);
}

QString decode(const QByteArray &bytes)
{
    EncodingCheck check;
    check.feed(bytes);
    Decoder decoder(check.isUtf8());
    QString text = decoder.decode(bytes);
    return text + decoder.finish();
}

// " -3.7" gives -3, "+4x" gives 4 and "abc" gives 0.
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
        // Further digits are skipped once the limit is reached, so value never passes 9999999 and
        // cannot overflow, however long the text.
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
    constexpr int kCompany = 0;
    constexpr int kAddress = 5;
    QStringList cells(kDetails + 1);   // the last one, Notes, stays empty
    for (int d = 0; d < kDetails; ++d) {
        QString text = field(record, columns[size_t(d)]);
        if (d == kAddress) {
            text = ClientText::cellFromField(text);
        } else {
            if (d == kCompany) {
                text.replace(u'|', u'-');
                text.replace(u'/', u'-');
            }
            // The pair goes first, so that CR LF becomes one blank and not two.
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(u'\n', u' ');
            text.replace(u'\r', u' ');
        }
        cells[d] = text;
    }
    return cells;
}

}
