#pragma once
// The invoice most document tests start from: Acme's Website, one session
// of $75.00, the lists' own headings.
#include "documents/invoice.h"

namespace InvoiceFixture {

inline InvoiceData plainInvoice()
{
    InvoiceData d;
    d.client = "Acme";
    d.project = "Website";
    d.number = "100042";
    d.date = "12/26/26";
    d.amountDue = "$75.00";
    d.sessions.headings = QStringList{"Date", "Time", "Rate", "Amount", "Description"};
    d.flatRates.headings = QStringList{"Date", "Amount", "Description"};
    d.payments.headings = d.flatRates.headings;
    d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", "Landing page", "$75.00"}};
    d.sessions.total = "$75.00";
    d.settings.currency = "$";
    return d;
}

}
