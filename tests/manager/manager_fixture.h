#pragma once
// Shared by the manager tests: a program folder with project files, and the
// manager window over it.
#include "app/globals.h"
#include "app/single_window.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTest>

namespace ManagerFixture {

// The content of a saved project file whose grand total is `amount`, with a
// few sessions before it.
inline QByteArray projectContent(const QString &status, const QString &invoice, const QString &amount, int sessions = 2)
{
    QStringList l;
    for (int i = 0; i < sessions; ++i)
        l << QString("session@#@2024-03-%1@#@01:30@#@50.00@#@$75.00@#@Work %2@#@$75.00@#@")
                 .arg(i % 28 + 1, 2, 10, QChar('0'))
                 .arg(i);
    l << "#####" << status << invoice << amount << "2024-03-01@#@In Progress@#@"
      << "#####"
      << ""
      << "#####"
      << "50.00";
    return Fixture::lines(l);
}

// Writes a project file named from its five fields into the program folder;
// returns its path.
inline QString addProject(const QString &status, const QString &date, const QString &client, const QString &project,
                          const QString &invoice, const QString &amount)
{
    const QString name = status + "|" + date + "|" + client + "|" + project + "|" + invoice;
    return Fixture::write(gHRLFolder + "/" + name, projectContent(status, invoice, amount));
}

inline managerWindow *manager()
{
    return single<managerWindow>();
}

// Closes the manager window (when there is one) and lets it go.
inline void closeManager()
{
    if (exists<managerWindow>())
        existing<managerWindow>()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every project window shown.
inline QList<SessionWindow *> projectWindows()
{
    QList<SessionWindow *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(w); s && s->isVisible())
            out << s;
    return out;
}

// Every open project window, closed without its running-session question.
inline void closeProjectWindows()
{
    for (SessionWindow *s : projectWindows())
        s->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Declared right after the test's TempHome: closes the project windows and
// the manager while the program folder still exists. A dialog that comes up
// meanwhile is answered and left alone.
struct WindowsClosedAtEnd {
    ~WindowsClosedAtEnd()
    {
        ScriptedDialogs stray;
        closeProjectWindows();
        closeManager();
    }
};

// Column `column` of every row, top to bottom.
inline QStringList column(ListBox *list, int column);

// The manager shown and activated, so its list is built from the folder.
inline managerWindow *shownManager();

// Ten projects P0..P9 worth 1, 2, ... 10 dollars, listed in that order.
inline QStringList tenProjects();

// Selects exactly these rows of a list.
inline void select(ListBox *list, const QList<int> &rows);

// A click and then a double-click on a row of a list, as the user makes them.
inline void doubleClickRow(ListBox *list, int row);

// A click on a picture button: pressed and released over it.
inline void pressAndRelease(PictureButton *b)
{
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 20));
}

}

#include "app/list_box.h"

inline QStringList ManagerFixture::column(ListBox *list, int column)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->cell(r, column);
    return out;
}

inline managerWindow *ManagerFixture::shownManager()
{
    managerWindow *w = manager();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("manager not exposed");
    w->Event_Activate();
    return w;
}

inline QStringList ManagerFixture::tenProjects()
{
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << addProject("0", QString("2024-01-%1").arg(i + 1, 2, 10, QChar('0')), "Client", QString("P%1").arg(i),
                            QString::number(100000 + i), QString("$%1.00").arg(i + 1));
    gSortCol = 1;
    return files;
}

inline void ManagerFixture::select(ListBox *list, const QList<int> &rows)
{
    list->clearSelection();
    for (int r : rows)
        list->selectionModel()->select(list->model()->index(r, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline void ManagerFixture::doubleClickRow(ListBox *list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
