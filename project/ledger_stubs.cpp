// Placeholders for the ledger's side of the project window, until the
// totals, the project file and the flat-rate and payment lists arrive.
#include "project/session_window.h"

// Each of these three partial totals ends in getGrandTotal, so calling one reaches the grand total
// too. getGrandTotal must not call back into them, or the calls would never end.
void SessionWindow::getTotal() { getGrandTotal(); }
void SessionWindow::getTotalFlatRates() { getGrandTotal(); }
void SessionWindow::getTotalPayments() { getGrandTotal(); }
void SessionWindow::getGrandTotal() {}
void SessionWindow::GetTotalTime() {}
void SessionWindow::saveProject() {}
void SessionWindow::loadProject(const QString &) {}

void SessionWindow::flatRateListbox_Change() {}
// False is also what ListBehaviours::cellKeyDown answers for a key it leaves alone.
bool SessionWindow::flatRateListbox_CellKeyDown(int, int, QChar) { return false; }
void SessionWindow::flatRateListbox_CellLostFocus(int, int) {}
bool SessionWindow::flatRateListbox_CellBackgroundPaint(QPainter &, int, int, const QRect &) { return false; }
// Answers true, whereas ListBehaviours::amountHeaderPressed answers false once it has prepared an
// amount sort; nothing is prepared here.
bool SessionWindow::flatRateListbox_HeaderPressed(int) { return true; }
void SessionWindow::PushButton7_Action() {}
void SessionWindow::DeleteFlatRateButton_Action() {}

void SessionWindow::paymentsListbox_Change() {}
bool SessionWindow::paymentsListbox_CellKeyDown(int, int, QChar) { return false; }
void SessionWindow::paymentsListbox_CellLostFocus(int, int) {}
bool SessionWindow::paymentsListbox_CellBackgroundPaint(QPainter &, int, int, const QRect &) { return false; }
bool SessionWindow::paymentsListbox_HeaderPressed(int) { return true; }
void SessionWindow::PushButton8_Action() {}
void SessionWindow::DeletePaymentButton_Action() {}
