#pragma once
// The manager window: the program's main window. Its "Projects" tab lists
// every project file of the program folder with the total of the listed or
// selected projects; its "Clients" tab keeps the client list with a details
// panel for the selected client.
//
// Every control is a public member with the same name as its objectName, and
// every handler is a public member, so other windows and the tests reach
// them directly. The Clients tab's behaviour lives in clients_tab.cpp.
#include "app/form.h"
#include "app/versioned_file.h"

#include <QMainWindow>
#include <QString>

class ListBox;
class PictureButton;
class RectangleShape;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QTabWidget;
class QTextEdit;
class QTimer;
class SessionWindow;

class managerWindow;

// Readies the manager's project list for a sort by amount: its amounts then
// sort by their values, their texts unchanged, and Timer2 is started to
// bring the hidden copies up to date. Works on the given window, else on the
// manager window when one exists.
void gSortProjectAmounts(managerWindow *window = nullptr);

class managerWindow : public QMainWindow {
    Q_OBJECT
public:
    managerWindow();
    ~managerWindow() override;

    // ---- declared properties ------------------------------------------------
    int theRow = 0;                     // row of the client cell that last got the focus
    int theCol = 0;                     // its column
    bool projectButtonPushed = false;   // pressed flag of addCanvas, ImportCanvas, ListCanvas,
                                        // addUserCanvas, emailCanvas
    bool deleteButtonPressed = false;   // pressed flag of DeleteProjectCanvas, ReportCanvas,
                                        // deleteUserCanvas
    QString sDirection;                 // next direction of the "Status" sort: "desc" / "ascn"
    int pRow = 0;
    int ClickedColumn = 0;   // the heading last clicked in ProjectListBox

    // ---- controls, in creation order ------------------------------------------
    QTabWidget *TabPanel1 = nullptr;   // tabs "Projects" and "Clients"
    // Clients tab, header band
    RectangleShape *RoundRectangle2 = nullptr;   // orange rounded band behind the header
    QLabel *OwnerNameProjects1 = nullptr;        // the company name, else "Clients"
    PictureButton *ImportCanvas = nullptr;
    QLabel *Label11 = nullptr;   // "Import Clients", caption of ImportCanvas
    PictureButton *ListCanvas = nullptr;
    QLabel *Label12 = nullptr;   // "Client List", caption of ListCanvas
    // Projects tab, header band
    RectangleShape *RoundRectangle1 = nullptr;   // blue rounded band behind the header
    QLabel *OwnerNameProjects = nullptr;
    PictureButton *DeleteProjectCanvas = nullptr;
    // Clients tab, list and details panel
    ListBox *clientListbox = nullptr;
    RectangleShape *Rectangle1 = nullptr;   // light grey panel behind the details
    QLineEdit *clientEmail = nullptr;
    QLineEdit *ClientPhone = nullptr;
    QTextEdit *ClientAddress = nullptr;
    QLabel *Label7 = nullptr;    // "Email"
    QLabel *Label8 = nullptr;    // "Phone"
    QLabel *Label9 = nullptr;    // "Address"
    QLabel *Label10 = nullptr;   // "Notes"
    QTextEdit *ClientNotes = nullptr;
    QPushButton *PushButton3 = nullptr;   // "@": a new e-mail to clientEmail
    // Projects tab
    PictureButton *addCanvas = nullptr;
    QLabel *Label2 = nullptr;   // "New", caption of addCanvas
    QLabel *Label3 = nullptr;   // "Delete", caption of DeleteProjectCanvas
    QLabel *Label1 = nullptr;   // "Add", Clients tab: caption of addUserCanvas
    QLabel *Label4 = nullptr;   // "Delete", Clients tab: caption of deleteUserCanvas
    PictureButton *ReportCanvas = nullptr;
    QLabel *Label5 = nullptr;   // "Create Report", caption of ReportCanvas
    QLabel *Label6 = nullptr;   // "Total:", left of projectTotalLabel
    QLabel *projectTotalLabel = nullptr;
    PictureButton *addUserCanvas = nullptr;
    PictureButton *deleteUserCanvas = nullptr;
    ListBox *ProjectListBox = nullptr;
    // Never seen: above the content area, on no tab.
    QPushButton *Deletebutton = nullptr;
    QPushButton *PushButton2 = nullptr;   // "Untitled"
    PictureButton *emailCanvas = nullptr;
    QPushButton *PushButton4 = nullptr;   // "Untitled"
    QTimer *Timer1 = nullptr;             // 250 ms, the hint after start-up
    ListBox *SelectedRowsBox = nullptr;
    QTimer *Timer2 = nullptr;   // 50 ms, restores the amounts after a sort by amount

    // ---- handlers of the controls ----------------------------------------------
    void TabPanel1_Open();
    void TabPanel1_Change();
    void OwnerNameProjects1_Open();

    bool ImportCanvas_MouseDown(int x, int y);
    void ImportCanvas_MouseExit();
    void ImportCanvas_MouseUp(int x, int y);

    bool ListCanvas_MouseDown(int x, int y);
    void ListCanvas_MouseExit();
    void ListCanvas_MouseUp(int x, int y);

    void OwnerNameProjects_Open();

    bool DeleteProjectCanvas_MouseDown(int x, int y);
    void DeleteProjectCanvas_MouseExit();
    void DeleteProjectCanvas_MouseUp(int x, int y);

    // Clients tab (clients_tab.cpp)
    void clientListbox_Open();
    void clientListbox_CellGotFocus(int row, int column);
    void clientListbox_Change();
    bool clientListbox_CellKeyDown(int row, int column, QChar key);
    bool clientListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);

    void Rectangle1_Open();

    // Clients tab (clients_tab.cpp)
    void clientEmail_TextChange();
    void ClientPhone_TextChange();
    void ClientAddress_TextChange();
    void ClientNotes_TextChange();
    void PushButton3_Action();

    bool addCanvas_MouseDown(int x, int y);
    void addCanvas_MouseExit();
    void addCanvas_MouseUp(int x, int y);

    bool ReportCanvas_MouseDown(int x, int y);
    void ReportCanvas_MouseExit();
    void ReportCanvas_MouseUp(int x, int y);

    bool addUserCanvas_MouseDown(int x, int y);
    void addUserCanvas_MouseExit();
    void addUserCanvas_MouseUp(int x, int y);   // clients_tab.cpp

    bool deleteUserCanvas_MouseDown(int x, int y);
    void deleteUserCanvas_MouseExit();
    void deleteUserCanvas_MouseUp(int x, int y);   // clients_tab.cpp

    void ProjectListBox_Open();
    void ProjectListBox_DoubleClick();
    void ProjectListBox_Change();
    bool ProjectListBox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);
    void ProjectListBox_LostFocus();
    bool ProjectListBox_HeaderPressed(int column);

    void Deletebutton_Action();
    void PushButton2_Action();
    bool emailCanvas_MouseDown(int x, int y);
    void emailCanvas_MouseExit();
    void emailCanvas_MouseUp(int x, int y);
    void PushButton4_Action();

    void Timer1_Action();
    void Timer2_Action();

    // ---- the window's own events and menu handlers -------------------------------
    void AddMenuHandlers();
    void Event_Close();
    void Event_Open();
    void Event_Resizing();
    void Event_Activate();
    void Event_EnableMenuItems();

    bool _FileArchiveProjects_Action();
    bool _FileReinstallachivedprojects_Action();

    // ---- methods -------------------------------------------------------------------
    void getProjectsList();
    bool checkForSelection(ListBox *list);
    void CreateReport();
    void CreateClientList();
    void ArchiveProjects(const QString &folder);

    // The clients file "Clients" in the data folder (clients_tab.cpp): read
    // into clientListbox when the window is created; written from it at every
    // tab change, when the selection becomes empty, when a client is added,
    // deleted or imported, when an edit of a cell or a detail field ends, and
    // when the window closes; only over the version it read or last wrote
    // (a version changed elsewhere is kept in "Other versions").
    void loadClients();
    bool saveClients();   // false: not saved (the user was told why)

    // The name of the project file a row stands for: the file the row was
    // read from, or for a row added since the last rebuild the name its
    // cells make.
    QString rowFileName(int row) const;
    // The full path of the project file a row stands for, in gHRLFolder:
    // its own file, or when that is gone the one its cells name, if there.
    QString projectFileOfRow(int row) const;
    // The open project window of a project file, nullptr when none is open.
    SessionWindow *openProjectWindow(const QString &file) const;
    // Gives a project window being opened or created its client's details
    // from the Clients tab (the first row of that company). A client that
    // is not there leaves the four details empty, and the window tells so
    // at its first invoice.
    void giveClientDetails(SessionWindow *w, const QString &client);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void connectControls();
    void showProjectsTotal(qint64 cents);
    void deleteSelectedProjects();
    void discardProjectWindow(const QString &file);
    void watchClientEdits();   // clients_tab.cpp
    bool m_closed = false;
    // The clients file as this window last read or wrote it: another
    // computer's version is never silently written over.
    FileVersion m_clientsVersion;
    // The selected client's address and notes cells as the detail fields
    // were given them: written back as they are while the fields are unedited.
    Form::KeptText m_addressShown;
    Form::KeptText m_notesShown;
    // Files whose names cannot be opened as shown, as last told to the user.
    QStringList m_refusedNamesTold;
};
