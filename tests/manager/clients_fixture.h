#pragma once
// The Clients tab driven as a user drives it: the tests of the clients file
// and of its list share these.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "manager/manager_window.h"
#include "support/temp_home.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace ClientsFixture {

inline QString clientsPath()
{
    return gDataFolder + "/Clients";
}

// The manager window over a clients file (none written when `clients` is
// null), shown on its Clients tab.
inline managerWindow *openOnClients(const QByteArray &clients)
{
    if (!clients.isNull())
        Fixture::write(clientsPath(), clients);
    managerWindow *w = single<managerWindow>();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("manager window not exposed");
    w->TabPanel1->setCurrentIndex(1);
    return w;
}

// Clicks the tab "Projects" (0) or "Clients" (1).
inline void clickTab(managerWindow *w, int index)
{
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(w->TabPanel1->currentIndex(), index);
}

inline QPoint cellCentre(ListBox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

inline void clickCell(ListBox *list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
}

}
