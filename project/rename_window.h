#pragma once
// The "Rename Project" window: gives a project window a new name (its title;
// the project file takes the new name at the window's next save).
//
// It renames the project window from which "Rename Project" was chosen last;
// choosing the command again from another project window brings the same
// window forward, text kept, for that project. Should the project window go
// away meanwhile, the rename window closes and changes nothing.
//
// A name that is empty after trimming, or that holds "|", "/" or a control
// character, is refused with a message and the window stays open; any other
// name is taken exactly as typed.
//
// From the project window:
//   bool SessionWindow::_RenameProject_Action() { RenameWindow::openFor(this); return true; }
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class SessionWindow;

class RenameWindow : public QMainWindow {
    Q_OBJECT
public:
    RenameWindow();

    // Shows the window (there is at most one) for `window`.
    static RenameWindow *openFor(SessionWindow *window);
    SessionWindow *projectWindow() const { return m_window.data(); }

    // Why a name cannot be a project name; empty when it can.
    static QString nameProblem(const QString &name);

    // ---- controls, in the order of the form ---------------------------------
    QLineEdit *TextField1 = nullptr;
    QPushButton *PushButton1 = nullptr;   // "Rename"
    QLabel *Label1 = nullptr;             // "Project Name:"
    QPushButton *PushButton2 = nullptr;   // "Cancel"

    // ---- handlers ----------------------------------------------------------------
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setProjectWindow(SessionWindow *window);
    QPointer<SessionWindow> m_window;
};
