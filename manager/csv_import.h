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
#include <QStringList>
#include <array>

namespace CsvImport {

struct Table {
    QList<QStringList> records;
    // The line on which a quoted field begins that the file never closes;
    // 0 when every quote is closed. Such a file is not imported.
    int unclosedQuoteLine = 0;
    bool ok() const { return unclosedQuoteLine == 0; }
};

// Splits text into records and fields. Line breaks inside quoted fields
// become "\n", whatever their form in the file.
Table parse(const QString &text);

// The file's text: UTF-8 (a leading byte-order mark dropped), or Latin-1
// when the bytes are not valid UTF-8.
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
// blank.
QStringList clientRow(const QStringList &record, const Columns &columns);

}
