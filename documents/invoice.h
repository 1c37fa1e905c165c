#pragma once
// The invoice of a project, drawn from what its project window shows: the
// header (the user's header picture, or a coloured band with the company
// name and the sender's details), the client block, the tables of sessions,
// flat-rate items and payments with their totals, the amount due, the
// footer and a "PAID" or "*OVERDUE*" stamp.
//
// Amounts are printed as the window shows them; nothing is summed here. A
// total held at the largest amount is printed with a mark and the note that
// tells why.
#include "documents/document_settings.h"

#include <QList>
#include <QStringList>

class PdfPage;

struct InvoiceTable {
    QStringList headings;      // the list's own column headings
    QList<QStringList> rows;   // cells in list order
    QString total;             // the total label's money text
    bool held = false;         // the amounts add up to more than the total can show
};

struct InvoiceData {
    QString client;    // the client (company) label
    QString project;   // the window title
    QString number;    // the invoice number label
    QString date;      // today, in the system's short form
    QString clientName, clientEmail, clientPhone, clientAddress;
    QString amountDue;            // the grand total label
    bool amountDueHeld = false;   // the true amount due is beyond what it can show
    int status = 0;               // 3 overdue, 4 paid
    InvoiceTable sessions;        // date, time, rate, amount, description
    InvoiceTable flatRates;       // date, amount, description
    InvoiceTable payments;        // date, amount, description
    DocumentSettings settings;
};

// Draws the whole invoice on a new portrait document.
void drawInvoice(PdfPage &page, const InvoiceData &invoice);

// The name the save dialog suggests: "<client> - <project>.pdf".
QString invoiceFileName(const QString &client, const QString &project);

namespace InvoiceText {
// Blanks in front of a session amount of n characters (22 - n from 7 on,
// 29 - 2n below, never fewer than 2, so that the rate stays apart from
// it), and in front of a flat-rate or payment amount (8 - n from 7 on,
// 15 - 2n below, never fewer than none: 12 blanks after the date come
// before them).
QString spaces(int n);
QString spacesFR(int n);
// One printed line of a session row (date, time, rate, amount, description)
// and of a flat-rate or payment row (date, amount, description), as the
// pieces it is made of (cells and the blanks between them, the description
// last) and as one text.
QStringList sessionPieces(const QStringList &cells);
QStringList itemPieces(const QStringList &cells);
QString sessionLine(const QStringList &cells);
QString itemLine(const QStringList &cells);
}
