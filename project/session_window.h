#pragma once
// The project window: one open project with its stopwatch, lists, status
// and notes. (Stand-in until the full form is built.)
#include <QMainWindow>

class SessionWindow : public QMainWindow {
    Q_OBJECT
public:
    SessionWindow();
    QString myFile;
};
