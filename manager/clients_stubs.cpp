// Placeholders for the Clients tab until its behaviour is in.
#include "manager/manager_window.h"

#include <QPainter>

void managerWindow::clientListbox_Open() {}
// Keeps the cell that last got the focus in theRow and theCol, members that stay readable after
// the call.
void managerWindow::clientListbox_CellGotFocus(int row, int column)
{
    theRow = row;
    theCol = column;
}
void managerWindow::clientListbox_Change() {}
bool managerWindow::clientListbox_CellKeyDown(int, int, QChar) { return false; }
// The column is ignored, so a stripe runs across the whole row: rows 0, 2 and 4 come out pale
// blue-grey, rows 1 and 3 white.
bool managerWindow::clientListbox_CellBackgroundPaint(QPainter &g, int row, int, const QRect &rect)
{
    g.fillRect(rect, row % 2 == 0 ? QColor(241, 245, 250) : QColor(255, 255, 255));
    return false;
}
void managerWindow::clientEmail_TextChange() {}
void managerWindow::ClientPhone_TextChange() {}
void managerWindow::ClientAddress_TextChange() {}
void managerWindow::ClientNotes_TextChange() {}
void managerWindow::PushButton3_Action() {}
void managerWindow::addUserCanvas_MouseUp(int, int) {}
void managerWindow::deleteUserCanvas_MouseUp(int, int) {}
void managerWindow::loadClients() {}
void managerWindow::saveClients() {}
