#pragma once
// The menu bar of the application and of every window. There is one set of
// menu items (QActions) for the whole program; each window that shows a
// menu bar gets its own QMenuBar holding those same items, so enabling an
// item changes it everywhere.
//
// A command goes to the handler that the window in front registered under
// the item's name, else to the one App registered, else it is left to the
// toolkit (quit, and the Edit commands on the focused text control).
//
// Menus, left to right: FileMenu "&File", EditMenu "&Edit", WindowMenu
// "Window", HelpMenu "Help". Items are named as their handlers are
// registered: "FileArchiveProjects", "FileReinstallachivedprojects",
// "FileQuit", "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear",
// "RenameProject", "EditSelectAll", "Preferences", "About",
// "WindowManagerWindow", "UserGuide" (and the separators "EditSeparator1",
// "UntitledSeparator", "EditSeparator2").
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

namespace MainMenuBar {

using Handler = std::function<bool()>;

// The shared item of that name ("FileArchiveProjects", "Preferences", ...),
// nullptr for an unknown name. The menus themselves are not items.
QAction *item(const QString &name);
// Every item name of a menu ("FileMenu", ...) in display order.
QStringList itemNames(const QString &menuName);
QStringList menuNames();
// The caption of a menu ("&File").
QString menuCaption(const QString &menuName);

// The window's QMenuBar with the four menus, made on the first call and the
// same bar on later ones. A QMainWindow gets it as its menu bar.
QMenuBar *create(QWidget *window);

// Handlers registered by a window; they go away with the window.
void addHandler(QObject *window, const QString &itemName, Handler handler);
// Handlers of the application object.
void addAppHandler(const QString &itemName, Handler handler);
void removeAppHandler(const QString &itemName);
// A window's menu update: run at each menu update while it is in front,
// after the items have been enabled by the general rule.
void setEnableMenuItems(QObject *window, std::function<void()> update);

// What the toolkit's quit item does (App installs its quit here). Without
// one, every window is closed and the event loop ends.
void setQuitAction(std::function<void()> quit);

// Runs the command of that item as if chosen from the menu (a disabled item
// does nothing); true when a handler or the toolkit carried it out.
bool dispatch(const QString &itemName);
// Works out the enabled state of every item afresh: all off, then on where
// the window in front or App answers the item or the toolkit can carry it
// out, then the menu update of the window in front. Runs before a menu
// opens and before a shortcut is looked up.
void updateItems();
// The window whose handlers come first: the active window.
QWidget *frontWindow();

}
