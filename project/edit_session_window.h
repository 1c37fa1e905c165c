#pragma once
// The "Edit Session" dialog: corrects the date, time, rate and description of
// the selected session row of a project window. "Save Session" writes them
// back and has the row's amount and the project's totals recomputed;
// "Cancel" changes nothing.
//
// The dialog belongs to the project window whose "Edit" button opened it and
// acts on that window only. Should that window go away while the dialog is
// open, the dialog closes and changes nothing.
//
// From the project window:
//   void SessionWindow::EditButton_Action() { EditSessionWindow1::openFor(this); }
#include <QDialog>
#include <QPointer>

class DateControl;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class SessionWindow;

class EditSessionWindow1 : public QDialog {
    Q_OBJECT
public:
    EditSessionWindow1();

    // Opens the dialog (there is at most one) on the selected session row of
    // `window` and fills it. Nothing opens while no row is selected.
    static EditSessionWindow1 *openFor(SessionWindow *window);

    // The project window the dialog acts on; null once it has gone.
    SessionWindow *projectWindow() const { return m_window.data(); }
    int sessionRow() const { return m_row; }

    // ---- controls, in the order of the form ---------------------------------
    DateControl *DateControl1 = nullptr;
    QLineEdit *timeField = nullptr;
    QLineEdit *rateField = nullptr;
    QLabel *Label1 = nullptr;   // "Time"
    QLabel *Label2 = nullptr;   // "Rate"
    QLineEdit *DescriptionField = nullptr;
    QPushButton *SaveButton = nullptr;    // "Save Session"
    QLabel *Label3 = nullptr;             // "Description"
    QPushButton *PushButton1 = nullptr;   // "Cancel"
    QToolBar *Toolbar21 = nullptr;        // a toolbar without items

    // ---- handlers ----------------------------------------------------------------
    void SaveButton_Action();
    void PushButton1_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(SessionWindow *window, int row);
    void windowGone();
    QPointer<SessionWindow> m_window;
    int m_row = -1;
    QString m_dateText;          // column 0 as it was when the dialog was filled
    bool m_dateRead = false;     // ... and whether it was an SQL date
    bool m_dateChosen = false;   // the user changed the date since
};
