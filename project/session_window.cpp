#include "project/session_window.h"

#include <QCloseEvent>

SessionWindow::SessionWindow()
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    resize(835, 594);
}

SessionWindow::~SessionWindow() = default;

void SessionWindow::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
void SessionWindow::changeEvent(QEvent *event) { QMainWindow::changeEvent(event); }
