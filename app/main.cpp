#include "app/app.h"
#include "app/pictures.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hourloom"));
    // Quitting is App's: it closes the windows in its own order.
    QApplication::setQuitOnLastWindowClosed(false);

    FileTypeGroup2::_Initialize();

    App app;
#ifndef Q_OS_MACOS
    // Without an application menu, a program with no window could never be
    // reached again: closing the last window quits.
    app.quitWhenLastWindowCloses();
#endif
    if (!app.Event_Open())
        return app.exitStatus();
    try {
        const int status = QApplication::exec();
        return app.hasQuit() ? app.exitStatus() : status;
    } catch (const std::exception &e) {
        app.Event_UnhandledException(e.what());
    } catch (...) {
        app.Event_UnhandledException(nullptr);
    }
    return 1;
}
