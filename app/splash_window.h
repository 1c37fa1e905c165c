#pragma once
// The splash window: the product pictures and the version for 1,500 ms at
// start-up, then it shows the manager window, starts the manager's hint
// timer and closes itself.
#include <QWidget>

class Canvas;
class QLabel;
class QTimer;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();

    QLabel *StaticText2 = nullptr;
    Canvas *Canvas2 = nullptr;
    Canvas *Canvas1 = nullptr;
    QTimer *Timer1 = nullptr;

    void Event_Open();
    // The hand-over to the manager window.
    void Timer1_Action();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_opened = false;
    bool m_handedOver = false;
};
