#include "app/main_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace MainMenuBar {
namespace {

struct ItemDef {
    // Must equal the name of an entry in kMenus: create finds the menu by it and uses the result
    // without a test.
    const char *menu;
    // Has to be unique, as it is the key in items() and for handlers; a second row with the same
    // name would replace the first in the hash.
    const char *name;
    const char *caption;
    const char *shortcut;   // "Cmd+X" in the menu's terms; Ctrl stands for Cmd
    // When false, updateItems leaves the item off even if a handler exists, and only the update
    // function of the window in front can turn it on. RenameProject works this way.
    bool autoEnabled;
    // On macOS Qt moves items with the quit, preferences and about roles into the application
    // menu, whatever menu the table puts them in.
    QAction::MenuRole role;
};

struct MenuDef {
    const char *name;
    const char *caption;
};

const MenuDef kMenus[] = {
    {"FileMenu", "&File"},
    {"EditMenu", "&Edit"},
    {"WindowMenu", "Window"},
    {"HelpMenu", "Help"},
};

const ItemDef kItems[] = {
    {"FileMenu", "FileArchiveProjects", "Archive selected projects...", nullptr, true, QAction::NoRole},
    {"FileMenu", "FileReinstallachivedprojects", "Reinstall archived projects...", nullptr, true, QAction::NoRole},
    {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", true, QAction::QuitRole},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", true, QAction::NoRole},
    {"EditMenu", "EditSeparator1", "-", nullptr, true, QAction::NoRole},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", true, QAction::NoRole},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", true, QAction::NoRole},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", true, QAction::NoRole},
    {"EditMenu", "EditClear", "&Delete", nullptr, true, QAction::NoRole},
    {"EditMenu", "UntitledSeparator", "-", nullptr, true, QAction::NoRole},
    {"EditMenu", "RenameProject", "Rename Project", nullptr, false, QAction::NoRole},
    {"EditMenu", "EditSeparator2", "-", nullptr, true, QAction::NoRole},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", true, QAction::NoRole},
    {"EditMenu", "Preferences", "Preferences...", nullptr, true, QAction::PreferencesRole},
    {"EditMenu", "About", "About Hourloom...", nullptr, true, QAction::AboutRole},
    {"WindowMenu", "WindowManagerWindow", "Manager Window", nullptr, true, QAction::NoRole},
    {"HelpMenu", "UserGuide", "User Guide", nullptr, true, QAction::NoRole},
};

struct WindowHandlers {
    // Becomes null by itself when the window is destroyed. That is how prune finds dead entries,
    // and why a new window at the same address cannot inherit old handlers.
    QPointer<QObject> window;
    QHash<QString, Handler> handlers;
    std::function<void()> update;
};

// References and pointers into this list hold only until an entry is added or pruned, so callers
// use them at once and do not keep them.
QList<WindowHandlers> &windows()
{
    static QList<WindowHandlers> w;
    return w;
}

QHash<QString, Handler> &appHandlers()
{
    static QHash<QString, Handler> h;
    return h;
}

std::function<void()> &quitAction()
{
    static std::function<void()> q;
    return q;
}

void prune()
{
    windows().removeIf([](const WindowHandlers &w) { return w.window.isNull(); });
}

// Finds the window's entry or appends an empty one, so handlers and the update function can be
// registered in either order.
WindowHandlers &entry(QObject *window)
{
    prune();
    auto &list = windows();
    for (auto &w : list)
        if (w.window == window)
            return w;
    list.append(WindowHandlers{window, {}, {}});
    return list.last();
}

// Gives null when no window is active and also when the active one has registered nothing, such as
// a plain dialog; dispatch then goes straight to the application handlers.
WindowHandlers *frontEntry()
{
    prune();
    QWidget *front = frontWindow();
    if (!front)
        return nullptr;
    for (auto &w : windows())
        if (w.window == front)
            return &w;
    return nullptr;
}

// ---- the toolkit's own commands --------------------------------------------
bool isEditCommand(const QString &name)
{
    static const QStringList edit = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
    return edit.contains(name);
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// For a combo box that is not editable this is null, and for other widgets it may be no text
// control at all. The casts in toolkitCan and toolkitRun then fail and the command is refused.
QWidget *focusedText()
{
    QWidget *f = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(f))
        return combo->lineEdit();
    return f;
}

// Can the toolkit carry out this command now?
bool toolkitCan(const QString &name)
{
    if (name == QLatin1String("FileQuit"))
        return true;
    if (!isEditCommand(name))
        return false;
    QWidget *f = focusedText();
    if (auto *le = qobject_cast<QLineEdit *>(f)) {
        // A field that masks its text must not give it to the clipboard, so cut and copy are
        // refused there, while deleting the selection stays possible.
        const bool plain = le->echoMode() == QLineEdit::Normal;
        if (name == QLatin1String("EditUndo"))
            return !le->isReadOnly() && le->isUndoAvailable();
        if (name == QLatin1String("EditCut") || name == QLatin1String("EditClear"))
            return !le->isReadOnly() && le->hasSelectedText() && (plain || name == QLatin1String("EditClear"));
        if (name == QLatin1String("EditCopy"))
            return plain && le->hasSelectedText();
        if (name == QLatin1String("EditPaste"))
            return !le->isReadOnly() && clipboardHasText();
        // Only EditSelectAll gets this far, and it needs some text to select.
        return !le->text().isEmpty();
    }
    // QTextEdit and QPlainTextEdit share no base class with these queries, so each passes its
    // state in and the rules are written once.
    auto textCommand = [&](bool readOnly, bool undo, bool selection, bool canPaste, bool empty) {
        if (name == QLatin1String("EditUndo"))
            return !readOnly && undo;
        if (name == QLatin1String("EditCut") || name == QLatin1String("EditClear"))
            return !readOnly && selection;
        if (name == QLatin1String("EditCopy"))
            return selection;
        if (name == QLatin1String("EditPaste"))
            return !readOnly && canPaste;
        return !empty;
    };
    if (auto *te = qobject_cast<QTextEdit *>(f))
        return textCommand(te->isReadOnly(), te->document()->isUndoAvailable(), te->textCursor().hasSelection(),
                           te->canPaste(), te->document()->isEmpty());
    if (auto *pe = qobject_cast<QPlainTextEdit *>(f))
        return textCommand(pe->isReadOnly(), pe->document()->isUndoAvailable(), pe->textCursor().hasSelection(),
                           pe->canPaste(), pe->document()->isEmpty());
    return false;
}

bool toolkitRun(const QString &name)
{
    if (name == QLatin1String("FileQuit")) {
        if (quitAction()) {
            quitAction()();
        } else {
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        }
        return true;
    }
    if (!toolkitCan(name))
        return false;
    QWidget *f = focusedText();
    if (auto *le = qobject_cast<QLineEdit *>(f)) {
        if (name == QLatin1String("EditUndo"))
            le->undo();
        else if (name == QLatin1String("EditCut"))
            le->cut();
        else if (name == QLatin1String("EditCopy"))
            le->copy();
        else if (name == QLatin1String("EditPaste"))
            le->paste();
        else if (name == QLatin1String("EditClear"))
            le->del();
        else
            le->selectAll();
        return true;
    }
    auto run = [&](auto *t) {
        if (name == QLatin1String("EditUndo"))
            t->undo();
        else if (name == QLatin1String("EditCut"))
            t->cut();
        else if (name == QLatin1String("EditCopy"))
            t->copy();
        else if (name == QLatin1String("EditPaste"))
            t->paste();
        else if (name == QLatin1String("EditClear"))
            t->textCursor().removeSelectedText();
        else
            t->selectAll();
        return true;
    };
    if (auto *te = qobject_cast<QTextEdit *>(f))
        return run(te);
    if (auto *pe = qobject_cast<QPlainTextEdit *>(f))
        return run(pe);
    return false;
}

// Menus are brought up to date right before a shortcut is looked up, as
// they are before a menu opens.
class ShortcutWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The flag stops a nested update if a window's update function causes another such event.
        // Returning false below lets the event go on to the focused widget as usual.
        if (event->type() == QEvent::ShortcutOverride && !m_busy) {
            m_busy = true;
            updateItems();
            m_busy = false;
        }
        return false;
    }

private:
    bool m_busy = false;
};

// The shared items, built once in table order.
QHash<QString, QAction *> &items()
{
    static QHash<QString, QAction *> all;
    if (all.isEmpty()) {
        for (const ItemDef &d : kItems) {
            // A caption of "-" makes a separator line, which shows no text.
            const bool separator = QLatin1String(d.caption) == QLatin1String("-");
            // Owned by the application and not by a menu, so closing a window deletes its bar but
            // leaves the actions for the other windows.
            auto *a = new QAction(separator ? QString() : QString::fromLatin1(d.caption), qApp);
            a->setObjectName(QString::fromLatin1(d.name));
            a->setSeparator(separator);
            if (d.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
            a->setMenuRole(d.role);
            if (a->menuRole() == QAction::QuitRole)
                a->setShortcutContext(Qt::ApplicationShortcut);   // in every window alike
            const QString name = a->objectName();
            if (!a->isSeparator())
                QObject::connect(a, &QAction::triggered, a, [name] { dispatch(name); });
            all.insert(name, a);
        }
        // Installed together with the items, so exactly one watcher exists however often items()
        // is called.
        qApp->installEventFilter(new ShortcutWatcher(qApp));
    }
    return all;
}

const ItemDef *definition(const QString &name)
{
    for (const ItemDef &d : kItems)
        if (QLatin1String(d.name) == name)
            return &d;
    return nullptr;
}

}

QAction *item(const QString &name)
{
    return items().value(name, nullptr);
}

QStringList menuNames()
{
    QStringList names;
    for (const MenuDef &m : kMenus)
        names << QString::fromLatin1(m.name);
    return names;
}

QString menuCaption(const QString &menuName)
{
    for (const MenuDef &m : kMenus)
        if (QLatin1String(m.name) == menuName)
            return QString::fromLatin1(m.caption);
    return {};
}

QStringList itemNames(const QString &menuName)
{
    QStringList names;
    for (const ItemDef &d : kItems)
        if (QLatin1String(d.menu) == menuName)
            names << QString::fromLatin1(d.name);
    return names;
}

QMenuBar *create(QWidget *window)
{
    if (!window)
        return nullptr;
    // Only direct children count, so a bar belonging to a nested window is not taken for this one.
    if (auto *existing = window->findChild<QMenuBar *>(QStringLiteral("MainMenuBar"), Qt::FindDirectChildrenOnly))
        return existing;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenuBar"));
    // One builder step per menu: the menu goes into the bar, then its items,
    // in table order, into the menu found in the bar by its name.
    for (const MenuDef &m : kMenus) {
        auto *menu = new QMenu(QString::fromLatin1(m.caption), bar);
        menu->setObjectName(QString::fromLatin1(m.name));
        bar->addMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [] { updateItems(); });
    }
    // Runs after all menus are in the bar, since every row looks its menu up by name.
    for (const ItemDef &d : kItems) {
        auto *menu = bar->findChild<QMenu *>(QString::fromLatin1(d.menu));
        menu->addAction(item(QString::fromLatin1(d.name)));
    }
    // Any other kind of window just owns the bar as a child, and placing it is left to the caller.
    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->setMenuBar(bar);
    return bar;
}

void addHandler(QObject *window, const QString &itemName, Handler handler)
{
    // Registering the same item again for a window replaces the earlier handler.
    entry(window).handlers.insert(itemName, std::move(handler));
}

void addAppHandler(const QString &itemName, Handler handler)
{
    appHandlers().insert(itemName, std::move(handler));
}

void removeAppHandler(const QString &itemName)
{
    appHandlers().remove(itemName);
}

void setEnableMenuItems(QObject *window, std::function<void()> update)
{
    entry(window).update = std::move(update);
}

void setQuitAction(std::function<void()> quit)
{
    quitAction() = std::move(quit);
}

QWidget *frontWindow()
{
    return QApplication::activeWindow();
}

void updateItems()
{
    WindowHandlers *front = frontEntry();
    for (QAction *a : items()) {
        if (a->isSeparator())
            continue;
        const QString name = a->objectName();
        const ItemDef *d = definition(name);
        bool on = false;
        if (d && d->autoEnabled) {
            // Being registered is enough to enable the item; the handler is not asked. It may
            // still return false when run, and dispatch then moves on.
            const bool answered = (front && front->handlers.contains(name)) || appHandlers().contains(name);
            on = answered || toolkitCan(name);
        }
        a->setEnabled(on);
    }
    // Must come last, so that the window can overrule what the loop has just set.
    if (front && front->update)
        front->update();
}

bool dispatch(const QString &itemName)
{
    QAction *a = item(itemName);
    if (!a || a->isSeparator())
        return false;
    // A call from code may come without a menu or shortcut having refreshed the states. The entry
    // in front is fetched only afterwards, because the window's update function may register
    // handlers and move the list.
    updateItems();
    if (!a->isEnabled())
        return false;
    if (WindowHandlers *front = frontEntry()) {
        // Copied before it is called, so it stays valid if it closes its window or changes the
        // registered handlers. A false result passes the command on: EditCopy declined by both the
        // window and the application ends as copy() on the focused text control.
        const Handler h = front->handlers.value(itemName);
        if (h && h())
            return true;
    }
    const Handler app = appHandlers().value(itemName);
    if (app && app())
        return true;
    return toolkitRun(itemName);
}

}
