// The project window's invoice. The invoice is drawn here, as a PDF, from
// the window's labels and lists, its client details, its status and the
// invoice settings; until the invoice writer exists the "Create Invoice"
// button and the toolbar's "Invoice" button do nothing. The writer replaces
// this file with its own definitions of these three methods.
#include "project/session_window.h"

void SessionWindow::makeInvoice()
{
    // the place where the invoice will be drawn and saved
}

QString SessionWindow::getSpaces(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

QString SessionWindow::getSpacesFR(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}
