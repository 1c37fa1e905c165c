#include "app/splash_window.h"

#include "app/app.h"
#include "app/canvas.h"
#include "app/centred.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/product.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "manager/manager_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(610, 425);
    Form::setDesignSize(this, {610, 425});

    StaticText2 = Form::label(this, "StaticText2", {209, 345, 197, 20}, Form::LT, QLatin1String(Product::kVersionText));
    StaticText2->setFont(Form::font(QStringLiteral("Lucida Grande"), 14));
    StaticText2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    StaticText2->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette pal = StaticText2->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    StaticText2->setPalette(pal);

    Canvas2 = Form::place(new Canvas(this), "Canvas2", {156, 20, 304, 292});
    Canvas2->setBackdrop(Pictures::HourloomIconNoComputer2());
    Canvas1 = Form::place(new Canvas(this), "Canvas1", {61, 232, 495, 113});
    Canvas1->setBackdrop(Pictures::HourloomWords2());

    // No menu bar here, but Quit works from this window too.
    addAction(MainMenuBar::item(QStringLiteral("FileQuit")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1_Action);
    // The time runs from construction, not from the first show.
    Timer1->start();
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when a hidden window is shown again; centring and opening belong to
    // the first one only.
    if (!m_opened) {
        m_opened = true;
        centreOnMainScreen(this);
        Event_Open();
    }
}

void SplashWindow::Event_Open()
{
    gSplashOpen = true;
    setWindowTitle(QStringLiteral("About Hourloom"));
}

void SplashWindow::Timer1_Action()
{
    if (m_handedOver)
        return;
    // Set before close() below, because closeEvent() would otherwise start the hand-over again.
    m_handedOver = true;
    Timer1->stop();
    gSplashOpen = false;
    // The manager is shown before this window closes, so there is no moment without a visible
    // window, at which Qt by default ends the program.
    managerWindow *manager = single<managerWindow>();
    manager->setVisible(true);
    manager->show();
    manager->raise();
    manager->activateWindow();
    manager->Timer1->setSingleShot(true);
    Ticks::startTimer(manager->Timer1);
    close();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the user before its time: hand over now, so that the manager
    // comes up all the same. Not while the program is quitting.
    if (!m_handedOver && !App::isQuitting()) {
        // Calls close() again from inside this event; with m_handedOver set by then, no second
        // hand-over follows.
        Timer1_Action();
        event->accept();
        return;
    }
    gSplashOpen = false;
    // While quitting, the timer may still be running; stopping it keeps a late timeout from
    // opening the manager.
    Timer1->stop();
    event->accept();
}
