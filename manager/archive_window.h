#pragma once
// The archived projects window: lists the project files of the archive
// folder gArchiveFolder with their key facts and totals, and moves the
// selected ones back into the program folder. A document window that exists
// at most once (single<ArchiveWindow>()); it moves files and nothing else.
#include <QMainWindow>
#include <QString>

class ListBox;
class QLabel;
class QPushButton;

class ArchiveWindow : public QMainWindow {
    Q_OBJECT
public:
    ArchiveWindow();

    ListBox *ArchiveListbox = nullptr;
    QPushButton *PushButton1 = nullptr;   // "Reinstall"
    QLabel *Label1 = nullptr;

    void Event_Open();
    void ArchiveListbox_Change();
    void PushButton1_Action();

    // Empties the list and lists gArchiveFolder anew; "Reinstall" is then
    // disabled, since no row is selected. From then on "Reinstall" takes the
    // files from that folder.
    void listArchiveFolder();
    // The folder the rows came from.
    QString listedFolder() const { return m_folder; }

private:
    QString m_folder;
    // Files of the folder whose names cannot be reinstalled as shown, as
    // last told to the user.
    QStringList m_refusedNamesTold;
};
