#include "project/session_window.h"

SessionWindow::SessionWindow()
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    resize(700, 600);
}
