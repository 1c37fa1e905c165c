#pragma once
// The About window: product picture, name and version. Takes no input.
#include <QWidget>

class Canvas;
class QLabel;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow();

    Canvas *Canvas1 = nullptr;
    QLabel *AppNameLabel = nullptr;
    QLabel *Label2 = nullptr;

    void AppNameLabel_Open();
    void Event_Open();

protected:
    void showEvent(QShowEvent *event) override;
};
