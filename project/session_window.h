#pragma once
// The project window: one open project with its stopwatch, its sessions,
// flat-rate and payment lists, status with history, notes and linked files.
//
// Every control is a public member with the name it has on the form (and the
// same objectName), and every handler is a public member function, so that
// other windows, dialogs and tests reach them directly.
//
// Where the handlers live:
//   project/session_window.cpp   form, stopwatch, sessions list, status,
//                                linked files, compact mode, window events
//   ledger/session_ledger.cpp    totals, grand total, project file, and the
//                                flat-rate and payment lists' handlers
//   documents/invoice_window.cpp the invoice (makeInvoice and its helpers)
#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class ListBox;
struct ProjectData;
class Canvas;
class RectangleShape;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPainter;
class QPixmap;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QWidget;

class SessionWindow : public QMainWindow {
    Q_OBJECT
public:
    SessionWindow();
    ~SessionWindow() override;

    // ---- header band ---------------------------------------------------------
    RectangleShape *Rectangle3 = nullptr;
    Canvas *invbtncanvas = nullptr;
    QLabel *Label11 = nullptr;   // "Create Invoice"
    QLabel *Label9 = nullptr;    // "Invoice Number:"
    QLabel *projectNumberLabel = nullptr;
    QLabel *Label3 = nullptr;   // "Start Date:"
    QLineEdit *startDateField = nullptr;
    QLabel *Label10 = nullptr;   // "Status:"
    QComboBox *StatusPopup = nullptr;
    QLabel *Label4 = nullptr;   // "Client:"
    QLabel *clientNameLabel = nullptr;
    QLabel *Label2 = nullptr;    // "Rate:"
    QLabel *Label14 = nullptr;   // the currency symbol
    QLineEdit *rateField = nullptr;
    QLabel *Label8 = nullptr;   // "/hr."

    // ---- stopwatch panel -----------------------------------------------------
    RectangleShape *RoundRectangle1 = nullptr;
    RectangleShape *RoundRectangle2 = nullptr;
    QLineEdit *hoursField = nullptr;
    QLineEdit *TextField1 = nullptr;   // ":"
    QLineEdit *minutesField = nullptr;
    QLineEdit *TextField2 = nullptr;   // ":"
    QLineEdit *secondsField = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *endButton = nullptr;
    QPushButton *PushButton9 = nullptr;   // compact mode "> <" / "< >"

    // ---- totals band ---------------------------------------------------------
    RectangleShape *Rectangle2 = nullptr;
    QLabel *Label1 = nullptr;   // "Sessions Total:"
    QLabel *totalLabel = nullptr;
    QLabel *Label6 = nullptr;   // "Flat Rates Total:"
    QLabel *totalFlatRateLabel = nullptr;
    QLabel *Label17 = nullptr;   // "Payments Total:"
    QLabel *totalpaymentsLabel = nullptr;
    QLabel *Label7 = nullptr;   // "Grand Total:"
    QLabel *grandTotalLabel = nullptr;

    // ---- tab panel -----------------------------------------------------------
    QTabWidget *TabPanel1 = nullptr;   // "Sessions", "Flat Rate", "Info", "Resources", "Payments"
    // "Sessions"
    ListBox *sessionBox = nullptr;
    QLabel *Label18 = nullptr;   // "Total Time: "
    QLabel *totalTimeLabel = nullptr;
    QPushButton *EditButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    // "Flat Rate"
    ListBox *flatRateListbox = nullptr;
    QPushButton *PushButton7 = nullptr;   // "Add"
    QPushButton *DeleteFlatRateButton = nullptr;
    // "Info"
    QLabel *Label12 = nullptr;   // "Status History"
    ListBox *statusHistoryBox = nullptr;
    QLabel *Label13 = nullptr;   // "Project Notes"
    QTextEdit *notesField = nullptr;
    // "Resources"
    Canvas *Canvas1 = nullptr;
    QLabel *Label15 = nullptr;
    ListBox *resourceListbox = nullptr;
    QPushButton *removeButton = nullptr;
    // "Payments"
    ListBox *paymentsListbox = nullptr;
    QPushButton *PushButton8 = nullptr;   // "Add"
    QPushButton *DeletePaymentButton = nullptr;

    // ---- timers and toolbar --------------------------------------------------
    QTimer *Timer1 = nullptr;        // stopwatch tick, 1000 ms
    QTimer *Timer2 = nullptr;        // 50 ms one-shot: fill the hidden amount copies
    QTimer *Timer3 = nullptr;        // 50 ms one-shot: restore amounts after a sort
    QToolBar *Toolbar31 = nullptr;   // hidden; holds InvButton

    // ---- properties ----------------------------------------------------------
    qint64 swWidth = 0;   // content size before compact mode
    qint64 swHeight = 0;
    QAction *InvButton = nullptr;   // the toolbar's "Invoice" button
    bool invoiceButtonPushed = false;
    QString myFile;   // the project's file (full path), empty: none yet
    QString clientAddress;
    qint64 PauseTicks = 0;        // seconds spent paused in this session
    qint64 startPauseTicks = 0;   // clock (s) at the last pause
    qint64 StartTicks = 0;        // clock (s) at the start
    QString clientName;
    QString clientEmail;
    QString clientPhone;
    // The client's details were not found in the clients list when the
    // window was opened; the first invoice says so.
    bool clientDetailsMissing = false;

    // ---- control handlers: header band ------------------------------------------
    void Rectangle3_Open();
    void RoundRectangle1_Open();
    void Label14_Open();
    void invbtncanvas_MouseDown();
    void invbtncanvas_MouseUp();
    void invbtncanvas_MouseExit();
    void StatusPopup_Open();
    void StatusPopup_Change();
    void rateField_TextChange();

    // ---- stopwatch -----------------------------------------------------------
    void startButton_Action();
    void endButton_Action();
    void Timer1_Action();
    void PushButton9_Action();

    // ---- tab panel and sessions list ------------------------------------------
    void TabPanel1_Change();
    void sessionBox_Open();
    void sessionBox_Change();
    void sessionBox_CellLostFocus(int row, int column);
    bool sessionBox_CellKeyDown(int row, int column, QChar key);
    bool sessionBox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);
    bool sessionBox_SortColumn(int column);
    bool sessionBox_HeaderPressed(int column);
    void EditButton_Action();
    void DeleteButton_Action();
    void Timer2_Action();
    void Timer3_Action();

    // ---- flat-rate and payment lists (Open and MouseExit here, the rest in the ledger)
    void flatRateListbox_Open();
    void flatRateListbox_Change();
    bool flatRateListbox_CellKeyDown(int row, int column, QChar key);
    void flatRateListbox_CellLostFocus(int row, int column);
    bool flatRateListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);
    void flatRateListbox_MouseExit();
    bool flatRateListbox_HeaderPressed(int column);
    void PushButton7_Action();
    void DeleteFlatRateButton_Action();
    void paymentsListbox_Open();
    void paymentsListbox_Change();
    bool paymentsListbox_CellKeyDown(int row, int column, QChar key);
    void paymentsListbox_CellLostFocus(int row, int column);
    bool paymentsListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);
    void paymentsListbox_MouseExit();
    bool paymentsListbox_HeaderPressed(int column);
    void PushButton8_Action();
    void DeletePaymentButton_Action();

    // ---- linked files ----------------------------------------------------------
    void resourceListbox_Open();
    void resourceListbox_DropObject(const QMimeData *obj, Qt::DropAction action);
    void resourceListbox_DoubleClick();
    bool resourceListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect);
    void resourceListbox_Change();
    void removeButton_Action();

    // ---- toolbar -------------------------------------------------------------
    void Toolbar31_Open();
    void Toolbar31_Action(QAction *item);

    // ---- the window's own handlers ------------------------------------------------
    void AddMenuHandlers();
    void Event_Close();
    void Event_Activate();
    void Event_Open();
    // Asked before closing; true keeps the window open.
    bool Event_CancelClose(bool appQuitting);
    void Event_EnableMenuItems();
    bool _RenameProject_Action();

    // ---- methods -------------------------------------------------------------
    void addNewRow();
    void updateSession();
    void getTotal();
    void getTotalFlatRates();
    void getGrandTotal();
    void makeInvoice();
    QString getSpaces(int count);
    QString getSpacesFR(int count);
    // true: the project is safely in its file (or, for a file that could not be
    // read, nothing may be written); false: the save failed, the user was told
    // why, and closing now would lose changes.
    bool saveProject();
    // As saveProject, but a problem already told is not told again (the
    // saves that follow each finished edit).
    bool saveProjectQuietly();
    // Ends any cell edit still open in the sessions, flat-rate and payment
    // lists, keeping what was typed (its amount and the totals follow).
    void commitOpenEdits();
    // As saveProject, for closing: a failure is not told but given back.
    bool saveProjectOnClose(QString *problem, QString *why);
    // false: the file exists but could not be read; the user was told, and the
    // window must not be shown (it holds nothing of the file and never writes it).
    bool loadProject(const QString &file);
    // While one lives, the saves that the totals of one user action ask for
    // are held; when the outermost ends, the project is saved once.
    class OneSave {
    public:
        explicit OneSave(SessionWindow *window);
        ~OneSave();
        OneSave(const OneSave &) = delete;
        OneSave &operator=(const OneSave &) = delete;

    private:
        SessionWindow *m_window;
    };
    // An amount typed that the cell cannot hold; told later (see tellRefusedAmount).
    void holdRefusedAmount(const QString &typed);
    void removeDuplicateRows();
    const QPixmap *getIcon(int row, bool isFolder);
    void getTotalPayments();
    void GetTotalTime();

    // ---- helpers -------------------------------------------------------------
    // The window's title is the project name.
    QString Title() const { return windowTitle(); }
    void setTitle(const QString &title) { setWindowTitle(title); }
    // The stopwatch runs (not stopped, not paused).
    bool sessionRunning() const;
    // A session is being timed: the stopwatch runs or is paused.
    bool sessionTimed() const;
    bool isCompact() const;
    // Size of the window's content area (below the menu bar), in points.
    QSize contentSize() const;
    void setContentSize(QSize size);
    // Closing the window without the running-session question (the question
    // already answered elsewhere, e.g. by a quit that asked every window).
    void closeWithoutAsking();

    // This project's row in the manager window's project list: the row whose
    // file name (status, date, client, name and number from its cells) is the
    // name of myFile, or the name the row had when this window last found or
    // wrote it. -1 while the manager window is closed or has no such row.
    int managerRow() const;
    // The manager's project list while the manager window is open, else nullptr.
    static ListBox *managerProjectList();
    // The file name a row of the manager's project list stands for.
    static QString managerRowFileName(ListBox *list, int row);

    // The header colours a window takes from the header colour setting.
    static QColor panelColour(const QColor &header);
    static bool headerTextWhite(const QColor &header);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void setContentSizeLimits(QSize minimum, QSize maximum);
    // A cell edit or the notes were finished: the project is saved.
    void saveAfterEdit();
    // Before an invoice: the edits still open end, and a client whose
    // details were not found is told about, once.
    void prepareInvoice();
    bool m_toldClientMissing = false;
    mutable QString m_managerRowName;     // the manager row's name when last found or written
    mutable int m_managerRowIndex = -1;   // where that row was then
    bool m_closed = false;
    bool m_saveFailed = false;
    bool m_skipQuestion = false;
    bool m_inCloseEvent = false;   // a close is under way: edits ending now are saved by the close

    // The project file as the ledger keeps it (ledger/session_ledger.cpp).
    bool saveFile(bool repeatWarnings, bool evenUnchanged = false);
    // Every total of the window from its lists, as loading computes them:
    // nothing is saved.
    void computeTotals();
    ProjectData shownData() const;
    QString notesToSave() const;
    void rememberFile(const QByteArray &read, const QByteArray &saved);
    void tellSaveProblem(const QString &problem, const QString &reason, bool repeat);
    bool m_fileKnown = false;        // the window read or wrote its file, or found it missing
    QByteArray m_fileRead;           // what the file held when the window last read or wrote it
    QByteArray m_fileSaved;          // what the window last saved there, or, when it read the file, the
                                     // project as it would write it then
    bool m_fileUnreadable = false;   // the file exists but could not be read: saves write nothing
    QString m_saveProblem;           // the last save problem told, not told again until a save works
    QString m_saveProblemReason;     // its reason
    bool m_closing = false;          // closing: a failed save is left to the closing question to tell
    bool m_loading = false;          // loading: nothing is saved, opening a project writes nothing
    QString m_notesRead;             // the notes as the file held them, every character kept
    QString m_notesShown;            // the notes field's text then: while it is unchanged, m_notesRead is saved
    QStringList m_unplaced;          // what the file held that the window cannot show: kept before the first save
    // An amount the flat-rate or payments list refused, told when the user
    // has finished typing in its row.
    QString m_refusedAmount;
    bool m_inCellKey = false;   // a key moves the cell editor: the row is still being typed in
    bool ledgerCellKey(ListBox *list, int row, int column, QChar key);
    void tellRefusedAmount(const ListBox *list);
    int m_savesHeld = 0;        // OneSave scopes open: saves are held
    bool m_saveAsked = false;   // a save was asked for while held
    QString m_keptElsewhere;         // the project's file went and another computer's came: this window's
                                     // version is kept here, and saves go here only
    bool m_committing = false;       // a save ends the open edits: the saves they ask for are that one
};
