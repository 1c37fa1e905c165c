#pragma once
// Reading clients from a comma-separated text file, without windows.
//
// The file holds one client per record and no header (a line of column
// titles is a client like any other). Fields are separated by ","; a field
// that begins with a double quote runs to the matching closing quote and may
// hold commas, line breaks and doubled quotes ("" stands for one "). Quotes
// inside a field that does not begin with one are ordinary characters.
// Spaces around a field are part of it. Lines may end in LF, CR LF or CR.
// Empty lines give no record. Which field holds which client detail is
// chosen by the user, by field number counted from 1; 0 means none.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <array>

namespace CsvImport {

struct Table {
    QList<QStringList> records;
    // The line on which a quoted field begins that the file never closes;
    // 0 when every quote is closed. Such a file is not imported.
    int unclosedQuoteLine = 0;
    bool ok() const { return unclosedQuoteLine == 0; }
};

// Splits text into records and fields, taking it piece by piece, so that a
// large file need not be held whole. A piece may end anywhere, also between
// the CR and LF of a line end or inside a quoted field.
class Parser {
public:
    // The records the piece completes are appended to `records`.
    void feed(QStringView piece, QList<QStringList> &records);
    // The end of the text: the last record, if any, is appended. False when
    // a quoted field was never closed (see unclosedQuoteLine()).
    bool finish(QList<QStringList> &records);
    int unclosedQuoteLine() const { return m_inQuotes ? m_quoteLine : 0; }

private:
    void endField();
    void endRecord(QList<QStringList> &records);
    QStringList m_record;
    QString m_current;
    bool m_inQuotes = false;
    bool m_atFieldStart = true;
    bool m_recordHasContent = false;     // anything at all on the record's lines
    bool m_afterCR = false;              // a LF right after a CR ends no further line
    bool m_quoteClosedJustNow = false;   // a quote right after it stands for one quote
    int m_line = 1;
    int m_quoteLine = 0;
};

// Splits text into records and fields. Line breaks inside quoted fields
// become "\n", whatever their form in the file.
Table parse(const QString &text);

// The file's encoding: UTF-8 when its bytes are valid UTF-8 (a leading
// byte-order mark allowed), otherwise Windows-1252, the usual export of
// spreadsheet programs. Takes the bytes piece by piece.
class EncodingCheck {
public:
    void feed(QByteArrayView piece);
    bool isUtf8() const { return m_valid && m_pending == 0; }

private:
    bool m_valid = true;
    int m_pending = 0;    // continuation bytes still due
    char32_t m_min = 0;   // the least code point the sequence may encode
    char32_t m_code = 0;
};

// Turns the file's bytes into text, piece by piece, in the encoding found
// by EncodingCheck: a leading byte-order mark is dropped, and no text holds
// a C1 control character (U+0080 to U+009F): those are read as the
// Windows-1252 characters of the same byte (’ – € and the like).
class Decoder {
public:
    explicit Decoder(bool utf8);
    QString decode(QByteArrayView piece);
    // The end of the bytes: what was held back for the next piece.
    QString finish();

private:
    bool m_utf8;
    bool m_atStart = true;
    QByteArray m_carry;   // the start of the bytes, while it may be a byte-order mark
    QStringDecoder m_decoder;
};

// The whole of a file's bytes as text, as Decoder reads them.
QString decode(const QByteArray &bytes);

// The field number typed into the dialog: the decimal number at the start of
// the text (blanks before it skipped, an optional sign, the same in every
// locale), any fraction cut off toward zero; 0 when the text does not start
// with a number. Never fails; very large numbers stop at a large value.
int columnNumber(const QString &text);

// Field n of a record, counted from 1; empty when n is 0, negative or past
// the record's last field.
QString field(const QStringList &record, int n);

// The number of client details the file can supply, in the order of the
// client list's columns: Company, First Name, Last Name, Email, Phone,
// Address.
inline constexpr int kDetails = 6;
using Columns = std::array<int, kDetails>;

// The seven cells of a client row for a record: the six details taken from
// the chosen fields, Notes empty. No cell holds a line end: in the address a
// line break becomes the line-break token of the clients file, elsewhere a
// blank. In the company "|" and "/" become "-": a project's file name holds
// its client, and there they would shift its fields or name a folder.
QStringList clientRow(const QStringList &record, const Columns &columns);

}
