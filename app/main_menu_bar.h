#pragma once
// The menu bar of the application and of every window. There is one set of
// menu items (QActions) for the whole program; each window that shows a
// menu bar gets its own QMenuBar holding those same items, so enabling an
// item changes it everywhere.
//
// A command goes to the handler that the window in front registered under
// the item's name, else to the one App registered, else it is left to the
// toolkit.
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

namespace MainMenuBar {

using Handler = std::function<bool()>;

// The shared item of that name ("FileArchiveProjects", "Preferences", ...),
// nullptr for an unknown name.
QAction *item(const QString &name);

// A new QMenuBar with the four menus, for a window to show.
QMenuBar *create(QWidget *window);

// Handlers registered by a window; they go away with the window.
void addHandler(QObject *window, const QString &itemName, Handler handler);
// Handlers of the application object.
void addAppHandler(const QString &itemName, Handler handler);
// A window's menu update: called before its menus are shown while it is in
// front (and by updateItems()).
void setEnableMenuItems(QObject *window, std::function<void()> update);

// Runs the command of that item as if chosen from the menu; true when a
// handler handled it.
bool dispatch(const QString &itemName);
// Runs the menu update of the window in front (tests and menu opening).
void updateItems();

}
