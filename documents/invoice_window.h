#pragma once
// What a project window's invoice is drawn from, read from the window.
#include "documents/invoice.h"

class SessionWindow;

// The window's labels, lists, client details and status, today's date and
// the invoice settings as they are now.
InvoiceData invoiceDataOf(const SessionWindow &window);
