// First cut: registry and dispatch; the menus themselves come next.
#include "app/main_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenuBar>
#include <QPointer>

namespace MainMenuBar {
namespace {
struct WindowHandlers {
    QPointer<QObject> window;
    QHash<QString, Handler> handlers;
    std::function<void()> update;
};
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
WindowHandlers &entry(QObject *window)
{
    auto &list = windows();
    list.removeIf([](const WindowHandlers &w) { return w.window.isNull(); });
    for (auto &w : list)
        if (w.window == window)
            return w;
    list.append(WindowHandlers{window, {}, {}});
    return list.last();
}
QObject *frontWindow()
{
    return QApplication::activeWindow();
}
}

QAction *item(const QString &) { return nullptr; }

QMenuBar *create(QWidget *window) { return new QMenuBar(window); }

void addHandler(QObject *window, const QString &itemName, Handler handler)
{
    entry(window).handlers.insert(itemName, std::move(handler));
}

void addAppHandler(const QString &itemName, Handler handler)
{
    appHandlers().insert(itemName, std::move(handler));
}

void setEnableMenuItems(QObject *window, std::function<void()> update)
{
    entry(window).update = std::move(update);
}

bool dispatch(const QString &itemName)
{
    QObject *front = frontWindow();
    for (auto &w : windows())
        if (front && w.window == front && w.handlers.contains(itemName))
            if (w.handlers.value(itemName)())
                return true;
    if (appHandlers().contains(itemName))
        return appHandlers().value(itemName)();
    return false;
}

void updateItems()
{
    QObject *front = frontWindow();
    for (auto &w : windows())
        if (front && w.window == front && w.update)
            w.update();
}

}
