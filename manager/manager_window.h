#pragma once
// The manager window: the program's main window with its Projects and
// Clients tabs. (Stand-in until the full form is built.)
#include <QMainWindow>

class ListBox;
class QTimer;

class managerWindow : public QMainWindow {
    Q_OBJECT
public:
    managerWindow();
    ~managerWindow() override;

    ListBox *ProjectListBox = nullptr;
    ListBox *clientListbox = nullptr;
    QTimer *Timer1 = nullptr;

    void Timer1_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
};
