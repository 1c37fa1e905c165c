#pragma once
// Window-free text rules of the Clients tab and of the New Project dialog:
// the "#&#" line-break token of the clients file, the "mailto:" address of a
// client, the invoice counter and the checks on a new project's name.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ClientText {

// The line-break token that stands for a line end in the address and notes
// cells (the clients file keeps one client per line).
inline const QString kLineBreak = QStringLiteral("#&#");

// A detail field's text as it goes into its cell: every line end, whatever
// its form ("\r\n", "\r", "\n", or the editor's line and paragraph
// separators), becomes "#&#", so no cell ever holds a line end.
QString cellFromField(const QString &fieldText);
// A cell's text as the detail field shows it: every "#&#" becomes "\n".
QString fieldFromCell(const QString &cellText);

// True when the text can be offered to the mail program: it holds an "@".
bool looksLikeEmail(const QString &text);
// The "mailto:" address for the e-mail field's text: the text is trimmed and
// every character other than letters, digits, "-._~" and "@" is
// percent-encoded, so the text cannot add recipients, a subject, a body or
// attachments. An empty (invalid) address when the text holds no "@".
QUrl mailtoUrl(const QString &text);

// Opening a web or mail address with the system. Tests put their own opener
// in place; an empty function puts the system's back. Returns the previous.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener setUrlOpener(UrlOpener opener);
bool openUrl(const QUrl &url);

}

namespace NewProjectText {

// The invoice counter's value for whatever is typed into a number field:
// surrounding blanks are ignored, then an optional sign and the digits that
// follow it are taken; anything after them is ignored; no digits give 0.
// Numbers beyond the signed 64-bit range stop at its ends. Never fails.
qint64 invoiceCounterFromText(const QString &text);
// The number after n, staying at the largest number instead of overflowing.
qint64 nextInvoiceNumber(qint64 n);
// The counter as the number field shows it: plain decimal digits, a leading
// minus sign when negative, no grouping.
QString invoiceNumberText(qint64 n);

// The invoice numbers the project files of a folder already bear: the
// number field of every file name that is a project file name and holds a
// whole number (blanks around it and leading zeros allowed).
QSet<qint64> takenInvoiceNumbers(const QStringList &fileNames);
// The number a new project is offered after the counter: the next one that
// no project already bears (the largest number when none is left).
qint64 nextFreeInvoiceNumber(qint64 counter, const QSet<qint64> &taken);

// "Create" may be pressed: a client is chosen and a name is typed (a name of
// blanks counts here; "Create" itself refuses it with a message).
bool createEnabled(int clientIndex, const QString &name);

}
