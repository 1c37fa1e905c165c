#include "manager/manager_window.h"

#include "app/dialogs.h"
#include "app/globals.h"
#include "app/list_box.h"

#include <QCloseEvent>
#include <QTimer>

managerWindow::managerWindow()
{
    setWindowTitle("Hourloom Manager");
    resize(800, 500);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    ProjectListBox = new ListBox(central, 10);
    ProjectListBox->setObjectName("ProjectListBox");
    ProjectListBox->hide();
    clientListbox = new ListBox(central, 7);
    clientListbox->setObjectName("clientListbox");
    clientListbox->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &managerWindow::Timer1_Action);
    gManagerOpen = true;
}

managerWindow::~managerWindow() = default;

void managerWindow::Timer1_Action()
{
    if (ProjectListBox->rowCount() == 0)
        Dialogs::message(this, "A User Guide is available under the Help menu.");
}

void managerWindow::closeEvent(QCloseEvent *event)
{
    gManagerOpen = false;
    event->accept();
}
