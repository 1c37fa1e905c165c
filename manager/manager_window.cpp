#include "manager/manager_window.h"

#include "app/dialogs.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/safe_file.h"
#include "app/shapes.h"
#include "app/single_window.h"
#include "app/text_room.h"
#include "ledger/money.h"
#include "ledger/project_file.h"
#include "manager/custom_import_window.h"
#include "manager/picture_button.h"
#include "manager/project_list.h"
#include "manager/project_name_window.h"
#include "manager/refused_names.h"
#include "project/amount_sort_key.h"
#include "project/list_behaviours.h"
#include "project/session_window.h"
#include "project/status.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <unistd.h>

namespace {

// The rectangles in buildForm are given for a content area of this size; the tab panel, for
// example, is 850 wide and so spans it fully.
const QSize kDesignSize(850, 546);
const char *kHeaderTextStyle = "color: rgb(0, 83, 146);";

// The project list's status pictures sit in the middle of their column.
class CentredPictureStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Moves the picture's rectangle only for cells of column 0 that have no text, and keeps its
    // size. Other elements, columns and cells with text keep the place the base style gives them.
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        const QRect r = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_ItemViewItemDecoration)
            return r;
        // The cast gives null when the option is not one for an item view, so it is tested before
        // the index and the text are read.
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (!item || item->index.column() != 0 || !item->text.isEmpty())
            return r;
        QRect centred = r;
        centred.moveCenter(item->rect.center());
        return centred;
    }
};

// The project list's shading goes on below its last row, as if the rows
// went on: the colour depends on the row index alone.
class StripesBelowRows : public QObject {
public:
    explicit StripesBelowRows(ListBox *list) : QObject(list), m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || watched != m_list->viewport())
            return false;
        const int rows = m_list->rowCount();
        const int height = m_list->verticalHeader()->defaultSectionSize();
        int top = 0;
        if (rows > 0)
            top = m_list->rowViewportPosition(rows - 1) + m_list->rowHeight(rows - 1);
        QWidget *viewport = m_list->viewport();
        if (height <= 0 || top >= viewport->height())
            return false;
        QPainter p(viewport);
        for (int row = rows, y = top; y < viewport->height(); ++row, y += height)
            p.fillRect(QRect(0, y, viewport->width(), height), ListBehaviours::rowColour(row, false, false));
        return false;
    }

private:
    ListBox *m_list;
};

// A filled rectangle whose 1-point border has the fill's colour; corner is
// the corners' width and height.
RectangleShape *band(QWidget *parent, const QColor &fill, int corner)
{
    auto *r = new RectangleShape(parent, corner);
    r->setFillColor(fill);
    r->setBorderColor(fill);
    return r;
}

QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont f;
    // An empty family keeps the application's default font and changes only size and weight. A
    // named family is followed by two others to use where it is not installed.
    if (!family.isEmpty())
        f.setFamilies({family, QStringLiteral("Nunito"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A header label: one line, centred while it fits; a name too long for it
// is cut at its end with "…", never at both ends as a centred label cuts.
class HeaderLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect area = contentsRect();
        const QFontMetrics metrics(font());
        // A text that fits is left to QLabel. Only a wider one is drawn here, cut at its right end
        // to the width of the contents, so its beginning stays readable.
        if (metrics.horizontalAdvance(text()) <= area.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.drawText(area, int(alignment()), metrics.elidedText(text(), Qt::ElideRight, area.width()));
    }
};

QLabel *headerLabel(QWidget *parent, const char *name, QRect r, int pixels)
{
    // Anchored left, top and right, so the label widens with the window and a long name is cut
    // later.
    auto *l = Form::place(new HeaderLabel(parent), name, r, Form::LTR);
    l->setFont(pixelFont("Avenir", pixels));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->setStyleSheet(kHeaderTextStyle);
    return l;
}

// A total of the list beyond the largest amount stops there; the label's
// tooltip says so (the list is rebuilt at every activation, so a dialog
// would come back each time it was closed).
QString overflowNote(bool overflow, qint64 held)
{
    return overflow ? heldTotalNote(gCurrency, held < 0) : QString();
}

QLabel *caption(QWidget *parent, const char *name, QRect r, Form::Anchors a, const QString &text, int pixels = 0,
                Qt::Alignment align = Qt::AlignLeft)
{
    QLabel *l = Form::label(parent, name, r, a, text);
    if (pixels > 0)
        l->setFont(pixelFont({}, pixels));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

}

// ---- building --------------------------------------------------------------------

managerWindow::managerWindow()
{
    setObjectName("managerWindow");
    setWindowTitle("Hourloom Manager");
    // Comes before buildForm, which adds the menu bar's height to the window's height.
    setMenuBar(MainMenuBar::create(this));
    // connectControls dereferences the controls made here, so the two calls must keep this order.
    // The opening steps come after both, which means that changes they make to the controls
    // already reach the connected handlers.
    buildForm();
    connectControls();

    // The controls' own opening steps, then the window's.
    OwnerNameProjects1_Open();
    OwnerNameProjects_Open();
    Rectangle1_Open();
    ProjectListBox_Open();
    clientListbox_Open();
    TabPanel1_Open();
    AddMenuHandlers();
    // Loads the clients last, when the lists, the labels and the menu handlers are in place.
    Event_Open();
}

// The child controls are destroyed after this body has run, by the base classes, so they are still
// there while Event_Close saves the clients. The m_closed flag keeps a normal close from saving a
// second time here.
managerWindow::~managerWindow()
{
    // Quitting without a close still leaves the clients in their file.
    if (!m_closed)
        Event_Close();
}

void managerWindow::buildForm()
{
    auto *central = new QWidget(this);
    central->setObjectName("managerContent");
    Form::setDesignSize(central, kDesignSize);
    central->resize(kDesignSize);
    central->setMinimumSize(760, 400);
    central->setMaximumSize(864, 32000);
    setCentralWidget(central);
    // The window itself may not grow wider than its content either, or it
    // would show an empty strip beside it.
    setMaximumWidth(864);

    // Controls of a tab are shown only while their tab is selected.
    QList<QWidget *> projectsPage, clientsPage;

    TabPanel1 = Form::place(new QTabWidget(central), "TabPanel1", {0, 11, 850, 515}, Form::LTRB);
    TabPanel1->addTab(new QWidget, "Projects");
    TabPanel1->addTab(new QWidget, "Clients");
    TabPanel1->tabBar()->setFont(pixelFont("Avenir Heavy", 13, true));
    TabPanel1->setStyleSheet("QTabWidget::tab-bar { alignment: center; }");
    TabPanel1->setCurrentIndex(0);

    // "Clients" tab, header band.
    RoundRectangle2 =
        Form::place(band(central, QColor(255, 212, 120), 16), "RoundRectangle2", {20, 49, 810, 84}, Form::LTR);
    OwnerNameProjects1 = headerLabel(central, "OwnerNameProjects1", {185, 60, 449, 58}, 24);
    ImportCanvas = Form::place(
        new PictureButton(central, Pictures::importClient(), Pictures::importClientD(), &projectButtonPushed),
        "ImportCanvas", {744, 60, 48, 48}, Form::TR);
    Label11 = caption(central, "Label11", {720, 107, 100, 20}, Form::TR, "Import Clients");
    ListCanvas = Form::place(new PictureButton(central, Pictures::list(), Pictures::listD(), &projectButtonPushed),
                             "ListCanvas", {646, 60, 48, 48}, Form::TR);
    Label12 = caption(central, "Label12", {620, 107, 100, 20}, Form::TR, "Client List", 0, Qt::AlignHCenter);

    // "Projects" tab, header band.
    RoundRectangle1 =
        Form::place(band(central, QColor(117, 213, 255), 16), "RoundRectangle1", {20, 49, 810, 84}, Form::LTR);
    OwnerNameProjects = headerLabel(central, "OwnerNameProjects", {189, 58, 536, 55}, 32);
    DeleteProjectCanvas = Form::place(new PictureButton(central, Pictures::FolderIconMinus48(),
                                                        Pictures::FolderIconMinus48D(), &deleteButtonPressed, true),
                                      "DeleteProjectCanvas", {121, 74, 48, 48}, Form::LT);

    // "Clients" tab, list and details panel.
    clientListbox = Form::place(new ListBox(central, 7), "clientListbox", {20, 145, 830, 361}, Form::LTRB);
    clientListbox->setHeadings({"Company", "First Name", "Last Name", "Email", "Phone", "Address", ""});
    clientListbox->setColumnWidthsPercent({20, 20, 30, 10, 10, 10, 0});
    // Headings at the left, as the cells. Those under the details panel are
    // not drawn, so that no scrap of them shows above the panel.
    for (int c = 0; c < 7; ++c)
        if (QTableWidgetItem *h = clientListbox->horizontalHeaderItem(c)) {
            h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c >= 3)
                h->setForeground(QColor(Qt::transparent));
        }
    clientListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    clientListbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    clientListbox->setFrameShape(QFrame::NoFrame);
    clientListbox->setAttribute(Qt::WA_MacShowFocusRect, false);
    Rectangle1 = Form::place(band(central, QColor(245, 245, 245), 0), "Rectangle1", {491, 150, 359, 355}, Form::LTRB);
    clientEmail = Form::textField(central, "clientEmail", {511, 193, 289, 22}, Form::LTR);
    ClientPhone = Form::textField(central, "ClientPhone", {511, 250, 319, 22}, Form::LTR);
    ClientAddress = Form::textArea(central, "ClientAddress", {511, 307, 319, 66}, Form::LTR);
    Label7 = caption(central, "Label7", {511, 170, 100, 20}, Form::LT, "Email");
    Label8 = caption(central, "Label8", {511, 227, 100, 20}, Form::LT, "Phone");
    Label9 = caption(central, "Label9", {511, 284, 100, 20}, Form::LT, "Address");
    Label10 = caption(central, "Label10", {511, 385, 100, 20}, Form::LT, "Notes");
    ClientNotes = Form::textArea(central, "ClientNotes", {511, 408, 319, 77}, Form::LTRB);
    for (QWidget *w : {static_cast<QWidget *>(clientEmail), static_cast<QWidget *>(ClientPhone)}) {
        w->setStyleSheet("QLineEdit { background: white; border: 1px solid #b8b8b8; padding: 1px 3px; }");
    }
    for (QTextEdit *t : {ClientAddress, ClientNotes}) {
        t->setStyleSheet("QTextEdit { background: white; border: 1px solid #b8b8b8; }");
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setTabChangesFocus(true);
    }
    clientEmail->setReadOnly(true);
    ClientPhone->setReadOnly(true);
    ClientAddress->setReadOnly(true);
    ClientNotes->setReadOnly(true);
    PushButton3 = Form::pushButton(central, "PushButton3", {809, 191, 31, 22}, Form::TR, "@");

    // "Projects" tab.
    addCanvas = Form::place(
        new PictureButton(central, Pictures::FolderIconPlus48(), Pictures::FolderIconPlus48D(), &projectButtonPushed),
        "addCanvas", {50, 73, 48, 48}, Form::LT);
    Label2 = caption(central, "Label2", {49, 108, 49, 20}, Form::LT, "New", 0, Qt::AlignHCenter);
    Label3 = caption(central, "Label3", {113, 108, 67, 20}, Form::LT, "Delete", 12, Qt::AlignHCenter);
    // "Clients" tab captions.
    Label1 = caption(central, "Label1", {65, 107, 26, 20}, Form::LT, "Add", 12);
    Label4 = caption(central, "Label4", {120, 107, 42, 20}, Form::LT, "Delete", 12);
    ReportCanvas = Form::place(
        new PictureButton(central, Pictures::reportPlain(), Pictures::reportPlain2D(), &deleteButtonPressed),
        "ReportCanvas", {752, 61, 44, 48}, Form::TR);
    Label5 = caption(central, "Label5", {736, 108, 82, 20}, Form::TR, "Create Report", 12);
    Label6 = caption(central, "Label6", {466, 495, 258, 20}, Form::LRB, "Total:", 0, Qt::AlignRight);
    projectTotalLabel =
        caption(central, "projectTotalLabel", {632, 495, 178, 20}, Form::LRB, "$00.00", 0, Qt::AlignRight);
    addUserCanvas =
        Form::place(new PictureButton(central, Pictures::UserPlus48(), Pictures::UserPlus48D(), &projectButtonPushed),
                    "addUserCanvas", {50, 60, 48, 48}, Form::LT);
    deleteUserCanvas = Form::place(
        new PictureButton(central, Pictures::Userminus48(), Pictures::UserMinus48D(), &deleteButtonPressed, true),
        "deleteUserCanvas", {120, 60, 48, 48}, Form::LT);
    ProjectListBox = Form::place(new ListBox(central, 10), "ProjectListBox", {0, 145, 850, 341}, Form::LTRB);
    ProjectListBox->setHeadings({"Status", "Date", "Inv#", "Client", "Project", "Amount", "", "", "", ""});
    ProjectListBox->setColumnWidthsPercent({7, 14, 7, 27, 30, 15, 0, 0, 0, 0});
    for (int c = 0; c < 6; ++c)
        if (QTableWidgetItem *h = ProjectListBox->horizontalHeaderItem(c))
            h->setTextAlignment((c == 0       ? Qt::AlignHCenter
                                     : c == 5 ? Qt::AlignRight
                                              : Qt::AlignLeft)
                                | Qt::AlignVCenter);
    ProjectListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ProjectListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProjectListBox->setFrameShape(QFrame::NoFrame);
    ProjectListBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    ProjectListBox->setIconSize(QSize(28, 28));
    new StripesBelowRows(ProjectListBox);
    auto *pictureStyle = new CentredPictureStyle();
    pictureStyle->setParent(ProjectListBox);
    ProjectListBox->setStyle(pictureStyle);

    // Not part of the user interface: above the content area, never seen.
    Deletebutton = Form::pushButton(central, "Deletebutton", {20, -100, 80, 20}, Form::LT, "Delete");
    PushButton2 = Form::pushButton(central, "PushButton2", {110, -100, 80, 20}, Form::LT, "Untitled");
    emailCanvas =
        Form::place(new PictureButton(central, Pictures::invoiceSent(), Pictures::invoiceSentD(), &projectButtonPushed),
                    "emailCanvas", {200, -100, 48, 48}, Form::LT);
    PushButton4 = Form::pushButton(central, "PushButton4", {260, -100, 80, 20}, Form::LT, "Untitled");
    for (QWidget *w : {static_cast<QWidget *>(Deletebutton), static_cast<QWidget *>(PushButton2),
                       static_cast<QWidget *>(emailCanvas), static_cast<QWidget *>(PushButton4)})
        w->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);

    SelectedRowsBox = Form::place(new ListBox(central, 1), "SelectedRowsBox", {360, -100, 100, 50}, Form::LT);
    SelectedRowsBox->horizontalHeader()->setVisible(false);
    SelectedRowsBox->hide();

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(50);
    Timer2->setSingleShot(true);

    // Fallback faces for pictures that are not there.
    addCanvas->setFallbackGlyph("+", QColor(0, 122, 204));
    DeleteProjectCanvas->setFallbackGlyph(QString(QChar(0x2212)), QColor(0, 122, 204));
    ReportCanvas->setFallbackGlyph("R", QColor(0, 122, 204));
    addUserCanvas->setFallbackGlyph("+", QColor(196, 120, 0));
    deleteUserCanvas->setFallbackGlyph(QString(QChar(0x2212)), QColor(196, 120, 0));
    ImportCanvas->setFallbackGlyph(QString(QChar(0x2193)), QColor(196, 120, 0));
    ListCanvas->setFallbackGlyph(QString(QChar(0x2261)), QColor(196, 120, 0));

    projectsPage = {RoundRectangle1,
                    OwnerNameProjects,
                    DeleteProjectCanvas,
                    addCanvas,
                    Label2,
                    Label3,
                    ReportCanvas,
                    Label5,
                    ProjectListBox,
                    Label6,
                    projectTotalLabel};
    clientsPage = {RoundRectangle2, OwnerNameProjects1, ImportCanvas, Label11,          ListCanvas,
                   Label12,         addUserCanvas,      Label1,       deleteUserCanvas, Label4,
                   clientListbox,   Rectangle1,         Label7,       clientEmail,      PushButton3,
                   Label8,          ClientPhone,        Label9,       ClientAddress,    Label10,
                   ClientNotes};
    auto showPage = [projectsPage, clientsPage](int index) {
        for (QWidget *w : projectsPage)
            w->setVisible(index == 0);
        for (QWidget *w : clientsPage)
            w->setVisible(index == 1);
    };
    showPage(0);
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this, showPage](int index) {
        showPage(index);
        TabPanel1_Change();
    });

    // The content area at its size when created.
    resize(kDesignSize.width(), kDesignSize.height() + menuBar()->sizeHint().height());
}

void managerWindow::connectControls()
{
    auto wire = [](PictureButton *b, auto down, auto exit, auto up, managerWindow *w) {
        b->mouseDown = [w, down](int x, int y) { return (w->*down)(x, y); };
        b->mouseExit = [w, exit]() { (w->*exit)(); };
        b->mouseUp = [w, up](int x, int y) {
            // A client cell still being edited ends first: the button acts
            // on the lists as the user sees them.
            w->clientListbox->commitOpenEditor();
            (w->*up)(x, y);
        };
    };
    wire(ImportCanvas, &managerWindow::ImportCanvas_MouseDown, &managerWindow::ImportCanvas_MouseExit,
         &managerWindow::ImportCanvas_MouseUp, this);
    wire(ListCanvas, &managerWindow::ListCanvas_MouseDown, &managerWindow::ListCanvas_MouseExit,
         &managerWindow::ListCanvas_MouseUp, this);
    wire(DeleteProjectCanvas, &managerWindow::DeleteProjectCanvas_MouseDown,
         &managerWindow::DeleteProjectCanvas_MouseExit, &managerWindow::DeleteProjectCanvas_MouseUp, this);
    wire(addCanvas, &managerWindow::addCanvas_MouseDown, &managerWindow::addCanvas_MouseExit,
         &managerWindow::addCanvas_MouseUp, this);
    wire(ReportCanvas, &managerWindow::ReportCanvas_MouseDown, &managerWindow::ReportCanvas_MouseExit,
         &managerWindow::ReportCanvas_MouseUp, this);
    wire(addUserCanvas, &managerWindow::addUserCanvas_MouseDown, &managerWindow::addUserCanvas_MouseExit,
         &managerWindow::addUserCanvas_MouseUp, this);
    wire(deleteUserCanvas, &managerWindow::deleteUserCanvas_MouseDown, &managerWindow::deleteUserCanvas_MouseExit,
         &managerWindow::deleteUserCanvas_MouseUp, this);
    wire(emailCanvas, &managerWindow::emailCanvas_MouseDown, &managerWindow::emailCanvas_MouseExit,
         &managerWindow::emailCanvas_MouseUp, this);

    // Clients tab.
    clientListbox->cellKeyDown = [this](int row, int column, QChar key) {
        return clientListbox_CellKeyDown(row, column, key);
    };
    clientListbox->cellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &rect) {
        return clientListbox_CellBackgroundPaint(g, row, column, rect);
    };
    connect(clientListbox, &ListBox::change, this, &managerWindow::clientListbox_Change);
    connect(clientListbox, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (row >= 0 && column >= 0)
            clientListbox_CellGotFocus(row, column);
    });
    connect(clientEmail, &QLineEdit::textChanged, this, &managerWindow::clientEmail_TextChange);
    connect(ClientPhone, &QLineEdit::textChanged, this, &managerWindow::ClientPhone_TextChange);
    connect(ClientAddress, &QTextEdit::textChanged, this, &managerWindow::ClientAddress_TextChange);
    connect(ClientNotes, &QTextEdit::textChanged, this, &managerWindow::ClientNotes_TextChange);
    connect(PushButton3, &QPushButton::clicked, this, &managerWindow::PushButton3_Action);

    // Projects tab.
    ProjectListBox->cellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &rect) {
        return ProjectListBox_CellBackgroundPaint(g, row, column, rect);
    };
    ProjectListBox->headerPressed = [this](int column) { return ProjectListBox_HeaderPressed(column); };
    connect(ProjectListBox, &ListBox::change, this, &managerWindow::ProjectListBox_Change);
    connect(ProjectListBox, &ListBox::doubleClick, this, &managerWindow::ProjectListBox_DoubleClick);

    connect(Deletebutton, &QPushButton::clicked, this, &managerWindow::Deletebutton_Action);
    connect(PushButton2, &QPushButton::clicked, this, &managerWindow::PushButton2_Action);
    connect(PushButton4, &QPushButton::clicked, this, &managerWindow::PushButton4_Action);
    connect(Timer1, &QTimer::timeout, this, &managerWindow::Timer1_Action);
    connect(Timer2, &QTimer::timeout, this, &managerWindow::Timer2_Action);
}

// ---- tab panel and header labels --------------------------------------------------

void managerWindow::TabPanel1_Open() {}

// Both flags are shared by buttons of both tabs, so they are cleared here to keep a press begun on
// one tab from counting on the other. Saving at this point puts changed clients into their file
// before work goes on elsewhere.
void managerWindow::TabPanel1_Change()
{
    deleteButtonPressed = false;
    projectButtonPushed = false;
    saveClients();
}

void managerWindow::OwnerNameProjects1_Open()
{
    // Without a company name the tab's own name serves as the header, here and in
    // OwnerNameProjects_Open.
    OwnerNameProjects1->setText(gCompanyName.isEmpty() ? QStringLiteral("Clients") : gCompanyName);
}

void managerWindow::OwnerNameProjects_Open()
{
    OwnerNameProjects->setText(gCompanyName.isEmpty() ? QStringLiteral("Projects") : gCompanyName);
}

void managerWindow::Rectangle1_Open()
{
    Rectangle1->setFillColor(QColor(245, 245, 245));
}

// ---- picture buttons ----------------------------------------------------------------

bool managerWindow::ImportCanvas_MouseDown(int, int)
{
    return ImportCanvas->pressRule();
}
void managerWindow::ImportCanvas_MouseExit()
{
    ImportCanvas->leaveRule();
}
void managerWindow::ImportCanvas_MouseUp(int, int)
{
    ImportCanvas->plainRelease([] { single<CustomImportWindow>()->show(); });
}

bool managerWindow::ListCanvas_MouseDown(int, int)
{
    return ListCanvas->pressRule();
}
void managerWindow::ListCanvas_MouseExit()
{
    ListCanvas->leaveRule();
}
void managerWindow::ListCanvas_MouseUp(int, int)
{
    ListCanvas->plainRelease([this] { CreateClientList(); });
}

bool managerWindow::DeleteProjectCanvas_MouseDown(int, int)
{
    return DeleteProjectCanvas->pressRule();
}
void managerWindow::DeleteProjectCanvas_MouseExit()
{
    DeleteProjectCanvas->leaveRule();
}
void managerWindow::DeleteProjectCanvas_MouseUp(int, int)
{
    DeleteProjectCanvas->deleteRelease([this] { deleteSelectedProjects(); });
}

void managerWindow::deleteSelectedProjects()
{
    gDeleteOn = true;
    // Back to false on every way out.
    struct Reset {
        ~Reset() { gDeleteOn = false; }
    } reset;

    if (ProjectListBox->selectedRowCount() == 0)
        return;
    if (!Dialogs::confirm(this, "Are you sure you want to delete the selected project(s)?",
                          "Deleting a project erases all of its data.", "Delete"))
        return;
    ProjectListBox->setFocus();

    QStringList kept;
    QList<int> removed;
    const QList<int> selected = ProjectListBox->selectedRows();
    bool unlinked = false;
    for (auto r = selected.crbegin(); r != selected.crend(); ++r) {
        const QString path = projectFileOfRow(*r);
        QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            if (::unlink(QFile::encodeName(path).constData()) != 0) {
                // Its row stays, and so does its window: the project is still there.
                QString why = SafeFile::errorText(errno);
                why.chop(1);   // without its full stop
                kept << QStringLiteral("%1 (%2)").arg(info.fileName(), why);
                continue;
            }
            unlinked = true;
        }
        // A window still open on the deleted project goes without saving,
        // so that the project stays deleted.
        discardProjectWindow(path);
        removed << *r;
    }
    // The removals are on the disk once the folder is synced: once for all.
    if (unlinked)
        SafeFile::syncFolder(gHRLFolder);
    {
        // The rows go at once, and the total is summed once, below.
        const QSignalBlocker quiet(ProjectListBox);
        ProjectListBox->removeListRows(removed);
    }
    // Removing rows changed the selection; the toolkit does not always say so.
    ProjectListBox_Change();

    deleteButtonPressed = false;
    if (ProjectListBox->selectedRowCount() == 0)
        DeleteProjectCanvas->showPressed();
    else
        DeleteProjectCanvas->showNormal();
    if (!kept.isEmpty()) {
        std::reverse(kept.begin(), kept.end());
        if (kept.size() == 1)
            Dialogs::warning(this, QStringLiteral("The project could not be deleted."),
                             QStringLiteral("Its file could not be removed from the program folder: ") + kept.first());
        else
            Dialogs::warning(this, QStringLiteral("Some projects could not be deleted."),
                             QStringLiteral("Their files could not be removed from the program folder: ")
                                 + kept.join(QStringLiteral(", ")));
    }
}

// Finds the visible project window for a file, or null. Other kinds of window drop out through the
// cast, and windows without a file are passed over, so an empty path finds nothing.
SessionWindow *managerWindow::openProjectWindow(const QString &file) const
{
    // Both paths are tidied before they are compared, so that "x//y" and "x/y" count as the same
    // file. This works on the text alone and does not follow links.
    const QString wanted = QDir::cleanPath(file);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (int i = int(windows.size()) - 1; i >= 0; --i) {
        auto *w = qobject_cast<SessionWindow *>(windows.at(i));
        // Closed windows that wait for their deletion are no longer open.
        if (w && w->isVisible() && !w->myFile.isEmpty() && QDir::cleanPath(w->myFile) == wanted)
            return w;
    }
    return nullptr;
}

void managerWindow::discardProjectWindow(const QString &file)
{
    if (SessionWindow *w = openProjectWindow(file)) {
        // The window is deleted directly instead of being closed, so its close event does not run.
        // Pointers to it are invalid from here on.
        w->hide();
        delete w;
    }
}

bool managerWindow::addCanvas_MouseDown(int, int)
{
    return addCanvas->pressRule();
}
void managerWindow::addCanvas_MouseExit()
{
    addCanvas->leaveRule();
}
void managerWindow::addCanvas_MouseUp(int, int)
{
    addCanvas->plainRelease([] { single<ProjectNameWindow>()->show(); });
}

bool managerWindow::ReportCanvas_MouseDown(int, int)
{
    return ReportCanvas->pressRule();
}
void managerWindow::ReportCanvas_MouseExit()
{
    ReportCanvas->leaveRule();
}
void managerWindow::ReportCanvas_MouseUp(int, int)
{
    ReportCanvas->guardedRelease([this] { CreateReport(); });
}

bool managerWindow::addUserCanvas_MouseDown(int, int)
{
    return addUserCanvas->pressRule();
}
void managerWindow::addUserCanvas_MouseExit()
{
    addUserCanvas->leaveRule();
}

bool managerWindow::deleteUserCanvas_MouseDown(int, int)
{
    return deleteUserCanvas->pressRule();
}
void managerWindow::deleteUserCanvas_MouseExit()
{
    deleteUserCanvas->leaveRule();
}

bool managerWindow::emailCanvas_MouseDown(int, int)
{
    return emailCanvas->pressRule();
}
void managerWindow::emailCanvas_MouseExit()
{
    emailCanvas->leaveRule();
}
void managerWindow::emailCanvas_MouseUp(int, int)
{
    emailCanvas->plainRelease([this] { PushButton3_Action(); });
}

// Buttons that are not part of the user interface.
void managerWindow::Deletebutton_Action() {}
void managerWindow::PushButton2_Action() {}
void managerWindow::PushButton4_Action() {}

// ---- project list -------------------------------------------------------------------

void managerWindow::ProjectListBox_Open()
{
    ProjectListBox->setColumnAlignment(ProjectList::StatusPicture, Qt::AlignHCenter);
    ProjectListBox->setColumnAlignment(ProjectList::Amount, Qt::AlignRight);
    gManagerOpen = true;
    ProjectListBox->setDefaultRowHeight(35);
    if (QAction *a = MainMenuBar::item("FileArchiveProjects"))
        a->setEnabled(false);
}

void managerWindow::ProjectListBox_DoubleClick()
{
    gProjectOpening = true;
    // Back to false on every way out.
    struct Reset {
        ~Reset() { gProjectOpening = false; }
    } reset;

    const int row = ProjectListBox->firstSelectedRow();
    if (row < 0)
        return;
    const QStringList cells = ProjectListBox->rowCells(row);
    gProjectName = cells.at(ProjectList::Project);
    const QString file = projectFileOfRow(row);

    // The same project is the same file: open project windows are compared
    // by their file, and no other window takes part.
    if (SessionWindow *open = openProjectWindow(file)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }

    // A window saves its project under the name its status, date, client,
    // title and number make; an item whose name is no such name would be
    // read as a project and written anew under another name.
    const QString name = QFileInfo(file).fileName();
    if (!parseFileName(name)) {
        Dialogs::warning(this, QStringLiteral("\"%1\" cannot be opened as a project.").arg(name),
                         QStringLiteral("Its name is not the name of a project file (status code, start date, "
                                        "client, project name and invoice number joined by \"|\"). "
                                        "The file was left as it is."));
        return;
    }

    auto *w = new SessionWindow();
    const QString client = cells.at(ProjectList::Client);
    giveClientDetails(w, client);

    w->setTitle(gProjectName);
    // A status cell that is no code 0-4 leaves the status menu as the form has it.
    const int code = Status::codeFromText(cells.at(ProjectList::StatusCode));
    if (code >= 0)
        w->StatusPopup->setCurrentIndex(code);
    w->startDateField->setText(cells.at(ProjectList::Date));
    w->clientNameLabel->setText(client);
    w->projectNumberLabel->setText(cells.at(ProjectList::Invoice));
    w->myFile = file;
    if (!w->loadProject(w->myFile)) {
        // The file is there but could not be read; the window said so and
        // must not be shown.
        delete w;
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
    gFrontWindow = w;
}

void managerWindow::giveClientDetails(SessionWindow *w, const QString &client)
{
    // As the Clients tab shows them for the client's row; of several rows
    // with that company the first one counts.
    bool found = false;
    for (int n = clientListbox->rowCount() - 1; n >= 0; --n) {
        if (clientListbox->cell(n, 0) != client)
            continue;
        clientListbox->setSelectedRow(n);
        w->clientEmail = clientEmail->text();
        w->clientAddress = ClientAddress->toPlainText();
        w->clientPhone = ClientPhone->text();
        w->clientName = clientListbox->cell(n, 1) + QLatin1Char(' ') + clientListbox->cell(n, 2);
        found = true;
    }
    w->clientDetailsMissing = !found;
    if (!found) {
        w->clientName.clear();
        w->clientEmail.clear();
        w->clientAddress.clear();
        w->clientPhone.clear();
    }
}

void managerWindow::ProjectListBox_Change()
{
    DeleteProjectCanvas->showNormal();
    WideCents exact = 0;   // held at the largest amount only once summed
    bool overflow = false;
    const int rows = ProjectListBox->rowCount();
    if (const QList<int> &selected = ProjectListBox->selectedRows(); !selected.isEmpty()) {
        for (const int r : selected)
            exact += parseMoneyCents(ProjectListBox->cell(r, ProjectList::Amount));
    } else {
        for (int r = rows - 1; r >= 0; --r)
            exact += parseMoneyCents(ProjectListBox->cell(r, ProjectList::Amount));
        DeleteProjectCanvas->showPressed();
    }
    const qint64 total = heldCents(exact, &overflow);
    showProjectsTotal(total);
    projectTotalLabel->setToolTip(overflowNote(overflow, total));
}

bool managerWindow::ProjectListBox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(ProjectListBox, g, row, column, rect,
                                     ListBehaviours::Shading::AlternatingWhiteAfterColumn0);
}

void managerWindow::ProjectListBox_LostFocus() {}

// Column 0 holds only pictures, which have no text to sort by, so a press on its heading sorts by
// the status code column instead.
bool managerWindow::ProjectListBox_HeaderPressed(int column)
{
    if (column == ProjectList::StatusPicture) {
        Qt::SortOrder order = Qt::AscendingOrder;
        // sDirection names the direction of the coming press, not of the last one. At "desc" this
        // press sorts downwards and leaves "ascn"; the next press then sorts upwards and leaves
        // "desc" again.
        if (sDirection == QLatin1String("desc")) {
            order = Qt::DescendingOrder;
            sDirection = QStringLiteral("ascn");
        } else {
            sDirection = QStringLiteral("desc");
        }
        ProjectListBox->setColumnSortDirection(ProjectList::StatusCode, order);
        ProjectListBox->sortByColumnText(ProjectList::StatusCode, order);
    }
    ClickedColumn = column;
    // Prepares the amounts so that they sort by value rather than as text, where "100" would come
    // before "20".
    if (column == ProjectList::Amount)
        gSortProjectAmounts(this);
    return false;
}

void managerWindow::getProjectsList()
{
    if (gHRLFolder.isEmpty())
        return;
    WideCents exact = 0;   // held at the largest amount only once summed
    bool overflow = false;
    QStringList refused;
    const QStringList names = ProjectList::projectFileNames(gHRLFolder, &refused);
    const QString folder = gHRLFolder + QLatin1Char('/');
    tellRefusedNames(this, refused, m_refusedNamesTold,
                     QStringLiteral("Some files in the program folder cannot be opened."),
                     QStringLiteral("Their names are not valid text on this computer, so they could not be opened "
                                    "or saved again under the same name. Rename them to open them:\n"
                                    "%1\nThese files were not changed."));

    QList<QStringList> rows;
    rows.reserve(names.size());
    QByteArray buffer;   // every file is read into it in turn
    for (const QString &name : names) {
        QStringList cells = ProjectList::rowCells(name, readProjectAmount(folder + name, buffer), int(rows.size()));
        exact += parseMoneyCents(cells.at(ProjectList::Amount));
        rows << cells;
    }

    // The rows go in in the order the list's own sort gives them (a stable
    // sort, texts compared as the list compares them), so that the sort
    // below finds them in order and has nothing to move.
    const int column = int(gSortCol);
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (column == ProjectList::Amount) {
        // Amounts by value, each read once: empty texts first, then those
        // with a value by value, then the others by text.
        struct Key {
            int rank;
            double value;
        };
        QList<Key> keys;
        keys.reserve(rows.size());
        for (const QStringList &cells : rows) {
            const QString &text = cells.at(ProjectList::Amount);
            const std::optional<double> v = AmountSortKey::value(text, gCurrency);
            keys.append({text.trimmed().isEmpty() ? 0 : v ? 1 : 2, v.value_or(0)});
        }
        std::stable_sort(order.begin(), order.end(), [&rows, &keys](int a, int b) {
            const Key &x = keys.at(a), &y = keys.at(b);
            if (x.rank != y.rank)
                return x.rank < y.rank;
            if (x.rank == 1)
                return x.value < y.value;
            return x.rank == 2 && rows.at(a).at(ProjectList::Amount) < rows.at(b).at(ProjectList::Amount);
        });
    } else if (column >= 0 && column < ProjectList::ColumnCount && column != ProjectList::Position) {
        std::stable_sort(order.begin(), order.end(),
                         [&rows, column](int a, int b) { return rows.at(a).at(column) < rows.at(b).at(column); });
    }

    // Filled in one go: the rows made at once, nothing drawn until the end.
    ListBox *list = ProjectListBox;
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    const int first = list->rowCount();
    list->setRowCount(first + int(rows.size()));
    // The cells of rows just made need not be announced one by one: the
    // list is drawn anew, whole, when updates come back on.
    const bool quiet = list->model()->blockSignals(true);
    for (int n = 0; n < order.size(); ++n) {
        const int row = first + n;
        const QStringList &cells = rows.at(order.at(n));
        for (int c = 0; c < ProjectList::ColumnCount; ++c)
            if (c != ProjectList::Unused)   // always empty: no cell needed to say so
                list->setCell(row, c, cells.at(c));
        list->item(row, ProjectList::Position)->setData(ProjectList::kFileNameRole, names.at(order.at(n)));
        list->setRowPicture(row, Status::picture(Status::codeFromText(cells.at(ProjectList::StatusCode))));
    }
    // The amount cells made for the sort by amount are new rows' cells too.
    if (gSortCol != ProjectList::Position && column == ProjectList::Amount)
        gSortProjectAmounts(this);
    list->model()->blockSignals(quiet);
    const qint64 total = heldCents(exact, &overflow);
    showProjectsTotal(total);
    projectTotalLabel->setToolTip(overflowNote(overflow, total));

    if (gSortCol != ProjectList::Position) {
        list->setColumnSortDirection(column, Qt::AscendingOrder);
        list->sortByColumnText(column, Qt::AscendingOrder);
    }
    list->setUpdatesEnabled(updates);
}

bool managerWindow::checkForSelection(ListBox *list)
{
    return list && list->selectedRowCount() > 0;
}

// Gives the name stored with the row, or one put together from its cells if none is stored. A row
// number out of range gives an empty string.
QString managerWindow::rowFileName(int row) const
{
    if (row < 0 || row >= ProjectListBox->rowCount())
        return {};
    if (const QTableWidgetItem *it = ProjectListBox->item(row, ProjectList::Position)) {
        const QString own = it->data(ProjectList::kFileNameRole).toString();
        if (!own.isEmpty())
            return own;
    }
    return ProjectList::fileNameOfRow(ProjectListBox->rowCells(row));
}

// Tries the stored name, then the name the cells make, then the file of an open window that
// belongs to this row. If none of them exists the stored path is returned all the same, so callers
// must be ready for a file that is not there. A row number out of range gives an empty string.
QString managerWindow::projectFileOfRow(int row) const
{
    if (row < 0 || row >= ProjectListBox->rowCount())
        return {};
    const QString own = gHRLFolder + QLatin1Char('/') + rowFileName(row);
    // A project window that wrote its status into the row and then saved
    // renamed the file; until the next rebuild its row's cells name it.
    const QString named = gHRLFolder + QLatin1Char('/') + ProjectList::fileNameOfRow(ProjectListBox->rowCells(row));
    // The stored name wins as long as its file exists. If the row was stored as "A", its cells now
    // make "B", and only "B" is in the folder, the answer is "B".
    if (named != own && !QFileInfo::exists(own) && QFileInfo::exists(named))
        return named;
    if (!QFileInfo::exists(own)) {
        // Built anew between a window's new status and its save: the row
        // still bears the old name, and the window knows its row.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *s = qobject_cast<SessionWindow *>(top);
            // The window must be visible, its file must exist, and it must name this very row as
            // its own. Otherwise another project's file could be returned, and then opened or
            // deleted in place of this one.
            if (s && s->isVisible() && !s->myFile.isEmpty() && QFileInfo::exists(s->myFile) && s->managerRow() == row)
                return s->myFile;
        }
    }
    return own;
}

void managerWindow::showProjectsTotal(qint64 cents)
{
    projectTotalLabel->setText(formatMoneyCents(cents));
    // "Total:" and the total are both right-aligned, the total ending 86
    // points right of "Total:", both keeping their distances to the left
    // and right edges. A longer total moves "Total:" along to its left and
    // takes the room it needs from there, also in the narrowest window (90
    // narrower than designed); one longer still is made smaller.
    const int narrower = kDesignSize.width() - 760, gap = 4, captionWidth = TextRoom::textWidth(Label6);
    const int room = (724 - 466 - narrower) - captionWidth + 86 - gap;
    const int pixels = QFontInfo(projectTotalLabel->parentWidget()->font()).pixelSize();
    const int width = TextRoom::fitWidth(projectTotalLabel, room, pixels);
    const int left = qMin(632, 810 - (width + 2 + narrower));
    Form::setDesignRect(projectTotalLabel, QRect(left, 495, 810 - left, 20));
    Label6->setContentsMargins(0, 0, qMax(0, width + gap - 86), 0);
}

void managerWindow::Timer1_Action()
{
    if (ProjectListBox->rowCount() == 0)
        Dialogs::message(this, "A User Guide is available under the Help menu.");
}

void managerWindow::Timer2_Action()
{
    // The amount sort leaves every text in place; the hidden copies are
    // brought up to date with what the rows show.
    ListBehaviours::restoreAmounts(ProjectListBox, ListBehaviours::kProjectListAmounts);
}

// Without a window given, the manager window that already exists is used; if there is none,
// nothing happens. Both a press on the amount heading and the filling of the list come through
// here.
void gSortProjectAmounts(managerWindow *window)
{
    if (!window)
        window = existing<managerWindow>();
    if (!window)
        return;
    // The amounts sort by their values, whatever symbol or sign they carry;
    // the texts shown stay as they are.
    ListBehaviours::prepareAmountSort(window->ProjectListBox, ListBehaviours::kProjectListAmounts, window->Timer2);
}

// ---- the window's own events ----------------------------------------------------------

void managerWindow::AddMenuHandlers()
{
    MainMenuBar::addHandler(this, "FileArchiveProjects", [this] { return _FileArchiveProjects_Action(); });
    MainMenuBar::addHandler(this, "FileReinstallachivedprojects",
                            [this] { return _FileReinstallachivedprojects_Action(); });
    MainMenuBar::setEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

void managerWindow::Event_Open()
{
    loadClients();
}

void managerWindow::Event_Close()
{
    // Reached from closeEvent and again from the destructor. The flag lets the clients be saved
    // the first time only.
    if (m_closed)
        return;
    m_closed = true;
    saveClients();
    gManagerOpen = false;
}

void managerWindow::Event_Resizing() {}

// Each activation reads the folder anew, which picks up projects that were added, renamed or
// changed in other windows. The selection is lost with the old rows.
void managerWindow::Event_Activate()
{
    // A deletion in progress still works with the row numbers of the present list, so the list
    // must not be rebuilt under it.
    if (gDeleteOn)
        return;
    ProjectListBox->deleteAllRows();
    getProjectsList();
}

void managerWindow::Event_EnableMenuItems()
{
    if (QAction *a = MainMenuBar::item("FileArchiveProjects"))
        a->setEnabled(ProjectListBox->selectedRowCount() > 0);
    if (QAction *a = MainMenuBar::item("FileReinstallachivedprojects"))
        a->setEnabled(true);
}

// Archiving and reinstalling come with the archive feature.
void managerWindow::ArchiveProjects(const QString &) {}

// The reports come with the documents feature.

void managerWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends this event when the window gains activation and also when it loses it. The second
    // test lets only the gain through, so the list is not rebuilt on leaving the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void managerWindow::closeEvent(QCloseEvent *event)
{
    // The clients are saved before the event is accepted. The closing itself is never refused.
    Event_Close();
    event->accept();
}

void managerWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Event_Resizing();
}
