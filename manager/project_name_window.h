#pragma once
// The New Project dialog: the user picks a client, names the project and
// keeps or changes the proposed invoice number; "Create" opens the new
// project's window, writes its first (empty) project file and lists it in
// the manager. A movable modal window without a close button, reached with
// single<ProjectNameWindow>(); closing it destroys it.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SessionWindow;

class ProjectNameWindow : public QDialog {
    Q_OBJECT
public:
    ProjectNameWindow();

    QLabel *Label2 = nullptr;
    QComboBox *PopupMenu1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *projectNameField = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *newProjNumberField = nullptr;
    QLabel *Canvas1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QPushButton *PushButton1 = nullptr;

    void PopupMenu1_Open();
    void newProjNumberField_Open();
    void projectNameField_TextChange();
    void newProjNumberField_TextChange();
    void PushButton1_Action();
    void PushButton2_Action();

    // Every way the dialog ends: without a project made, the counter goes
    // back to the number the dialog proposed, whatever was typed since.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint64 m_proposed = 0;    // the number offered when the dialog opened
    bool m_created = false;   // "Create" made the project: its number stands
};
