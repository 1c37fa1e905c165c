/*
 * Centres a window's frame in the primary screen's available area; without a screen the window
 * stays put.
 */
#include "app/centred.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnMainScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}
