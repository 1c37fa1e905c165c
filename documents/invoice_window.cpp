// The project window's invoice: drawn from the window as it is, saved where
// the user chooses, opened afterwards when the preferences say so.
#include "documents/invoice_window.h"

#include "app/globals.h"
#include "app/list_box.h"
#include "documents/document_face.h"
#include "documents/pdf_page.h"
#include "documents/save_document.h"
#include "ledger/money.h"
#include "project/session_window.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>

namespace {

InvoiceTable tableOf(const ListBox *list, int columns, const QLabel *total)
{
    InvoiceTable t;
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem *h = list->horizontalHeaderItem(c);
        // A column without a header item still adds an empty heading, so headings and cells keep
        // the same index.
        t.headings.append(h ? h->text() : QString());
    }
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells.append(list->cell(r, c));
        t.rows.append(cells);
    }
    t.total = total->text();
    return t;
}

// The exact sum of a table's amounts; `held` tells whether its total stops
// at the largest amount.
WideCents amountsOf(InvoiceTable &t, int column)
{
    QStringList amounts;
    for (const QStringList &cells : t.rows)
        amounts.append(cells.value(column));
    const WideCents exact = exactSumCents(amounts);
    heldCents(exact, &t.held);
    return exact;
}

}

InvoiceData invoiceDataOf(const SessionWindow &w)
{
    InvoiceData d;
    d.client = w.clientNameLabel->text();
    d.project = w.Title();
    d.number = w.projectNumberLabel->text();
    d.date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    d.clientName = w.clientName;
    d.clientEmail = w.clientEmail;
    d.clientPhone = w.clientPhone;
    d.clientAddress = w.clientAddress;
    d.amountDue = w.grandTotalLabel->text();
    d.status = w.StatusPopup->currentIndex();
    d.sessions = tableOf(w.sessionBox, 5, w.totalLabel);
    d.flatRates = tableOf(w.flatRateListbox, 3, w.totalFlatRateLabel);
    d.payments = tableOf(w.paymentsListbox, 3, w.totalpaymentsLabel);
    const WideCents sessions = amountsOf(d.sessions, 3);
    const WideCents flatRates = amountsOf(d.flatRates, 1);
    const WideCents payments = amountsOf(d.payments, 1);
    grandTotalCents(sessions, flatRates, payments, &d.amountDueHeld);
    d.settings = DocumentSettings::fromGlobals();
    return d;
}

void SessionWindow::makeInvoice()
{
    if (!Documents::faceInstalled(this))
        return;
    const InvoiceData data = invoiceDataOf(*this);
    PdfPage document;
    drawInvoice(document, data);
    Documents::saveDocument(this, document, QStringLiteral("Save Invoice"), invoiceFileName(data.client, data.project),
                            gOpenInvoice);
}

QString SessionWindow::getSpaces(int count)
{
    // For example 6 characters give 29 - 12 = 17 blanks and 7 give 22 - 7 = 15.
    return InvoiceText::spaces(count);
}

QString SessionWindow::getSpacesFR(int count)
{
    // Here 6 characters give 15 - 12 = 3 blanks, 7 give 1, and from 8 on there are none.
    return InvoiceText::spacesFR(count);
}
