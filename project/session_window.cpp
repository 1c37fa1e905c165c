#include "project/session_window.h"

#include "app/canvas.h"
#include "app/dialogs.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/shapes.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "ledger/money.h"
#include "manager/manager_window.h"
#include "manager/project_list.h"
#include "project/edit_session_window.h"
#include "project/label_room.h"
#include "project/linked_files.h"
#include "project/list_behaviours.h"
#include "project/rename_window.h"
#include "project/status.h"
#include "project/stopwatch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

using Form::Anchor;
using Form::Anchors;

namespace {

const QSize kDesignSize(835, 594);
const QSize kMinimumSize(825, 400);
const QSize kRestoredMinimum(800, 400);
const QSize kMaximumSize(32000, 32000);
const QSize kCompactSize(340, 125);

const QColor kHeaderText(254, 255, 255);
const QColor kTotalsText(213, 213, 213);

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// Places a control given in window coordinates on a parent that lies at
// `origin` in window coordinates.
template <class W>
W *placeAt(W *w, const char *name, QRect windowRect, QPoint origin, Anchors anchors)
{
    // The origin is taken off to get parent coordinates: secondsField at (734, 38) on the
    // stopwatch panel at (535, 20) lands at (199, 18) of the panel. The origin must be the
    // parent's own place in the window, or the control is shifted.
    return Form::place(w, name, windowRect.translated(-origin), anchors);
}

QLabel *labelAt(QWidget *parent, QPoint origin, const char *name, QRect r, Anchors a, const QString &text)
{
    return placeAt(new QLabel(text, parent), name, r, origin, a);
}

QPushButton *buttonAt(QWidget *parent, QPoint origin, const char *name, QRect r, Anchors a, const QString &text)
{
    auto *b = placeAt(new QPushButton(text, parent), name, r, origin, a);
    b->setAutoDefault(false);
    return b;
}

// A stopwatch digit field: read-only, 18 bold, centred, no border, no focus.
QLineEdit *digitField(QWidget *parent, QPoint origin, const char *name, QRect r, const QString &text)
{
    auto *f = placeAt(new QLineEdit(text, parent), name, r, origin, Form::TR);
    f->setReadOnly(true);
    f->setFrame(false);
    f->setAlignment(Qt::AlignCenter);
    f->setFocusPolicy(Qt::NoFocus);
    f->setTextMargins(0, 0, 0, 0);
    f->setContentsMargins(0, 0, 0, 0);
    QFont font = f->font();
    font.setPixelSize(18);
    font.setBold(true);
    f->setFont(font);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    f->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: none; padding: 0; }"));
    return f;
}

// The tab panel's page area at a given panel size, in the panel's coordinates.
class TabPanel : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // Measures where the pages lie without a layout pass: the panel is resized for a moment so
    // that the style option matches the size asked for, the style is asked for the contents
    // rectangle, and the old size is put back. The height of the tab bar is part of the answer, so
    // the tabs have to be added first.
    QRect pageRect(QSize size)
    {
        const QSize old = this->size();
        resize(size);
        QStyleOptionTabWidgetFrame opt;
        initStyleOption(&opt);
        opt.rect = QRect(QPoint(0, 0), size);
        const QRect r = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, this);
        resize(old);
        return r;
    }
};

ListBox *makeList(QWidget *page, QPoint origin, const char *name, QRect r, Anchors a, int columns)
{
    auto *list = placeAt(new ListBox(page, columns), name, r, origin, a);
    list->setFrameShape(QFrame::StyledPanel);
    return list;
}

// The form's captions are measured for a narrow sans-serif at 13 pixels;
// take such a face when the system has one, else keep the default.
QFont formFont(const QFont &base)
{
    QFont f = base;
    for (const char *family : {"Helvetica", "Nimbus Sans", "Liberation Sans", "Arial"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            f.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    f.setPixelSize(13);
    return f;
}

// The tick count is divided by 60 and the fraction cut off, so 150 ticks give 2 seconds.
// StartTicks, startPauseTicks and PauseTicks hold such seconds, not ticks, in spite of their
// names.
qint64 clockSeconds()
{
    return qint64(double(Ticks::now()) / 60.0);
}

}

// ---- construction -------------------------------------------------------------

SessionWindow::SessionWindow()
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("Sessions"));
    setMenuBar(MainMenuBar::create(this));
    // The window's own context menu would offer to show the hidden toolbar;
    // nothing shows it again. The controls keep their own menus.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Set before buildForm because the controls inherit the window's font and some, such as the
    // bold totals captions, start from a copy of it.
    setFont(formFont(font()));
    buildForm();
    setContentSize(kDesignSize);
    setContentSizeLimits(kMinimumSize, kMaximumSize);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Every control exists; now their Open handlers run, in creation order.
    Rectangle3_Open();
    // Reads the fill colour that Rectangle3_Open has just set to derive the panel and text
    // colours, so it has to run after it.
    RoundRectangle1_Open();
    StatusPopup_Open();
    Label14_Open();
    flatRateListbox_Open();
    resourceListbox_Open();
    sessionBox_Open();
    paymentsListbox_Open();
    Toolbar31_Open();
    // Connected after the Open handlers, so filling the controls there does not set off the change
    // handlers. Timer3 is already running by now, but its timeout is delivered by the event loop,
    // after this connection exists.
    connectHandlers();
    AddMenuHandlers();
    Event_Open();
}

SessionWindow::~SessionWindow()
{
    if (gFrontWindow == this)
        gFrontWindow = nullptr;
}

void SessionWindow::buildForm()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("content"));
    setCentralWidget(central);
    Form::setDesignSize(central, kDesignSize);
    central->resize(kDesignSize);

    // Header band.
    Rectangle3 = Form::place(new RectangleShape(central), "Rectangle3", {0, 0, 835, 125}, Form::LTR);
    Rectangle3->setFillColor(QColor(63, 168, 218));
    Rectangle3->setBorderColor(QColor(76, 182, 225));
    Form::setDesignSize(Rectangle3, {835, 125});
    const QPoint band(0, 0);

    // Stopwatch panel on the band.
    RoundRectangle1 = Form::place(new RectangleShape(Rectangle3, 16), "RoundRectangle1", {535, 20, 262, 83}, Form::TR);
    RoundRectangle1->setFillColor(QColor(254, 255, 255));
    RoundRectangle1->setBorderColor(QColor(121, 121, 121));
    Form::setDesignSize(RoundRectangle1, {262, 83});
    const QPoint panel(535, 20);
    RoundRectangle2 =
        placeAt(new RectangleShape(RoundRectangle1, 16), "RoundRectangle2", {661, 35, 105, 29}, panel, Form::LT);
    RoundRectangle2->setFillColor(QColor(255, 255, 255));
    RoundRectangle2->setBorderColor(QColor(145, 145, 145));
    endButton = buttonAt(RoundRectangle1, panel, "endButton", {573, 69, 80, 20}, Form::TR, QStringLiteral("End"));
    TextField2 = digitField(RoundRectangle1, panel, "TextField2", {724, 37, 14, 22}, QStringLiteral(":"));
    TextField1 = digitField(RoundRectangle1, panel, "TextField1", {689, 37, 14, 22}, QStringLiteral(":"));
    startButton = buttonAt(RoundRectangle1, panel, "startButton", {573, 39, 80, 20}, Form::TR, QStringLiteral("Start"));
    PushButton9 = buttonAt(RoundRectangle1, panel, "PushButton9", {673, 69, 82, 20}, Form::TR, QStringLiteral("> <"));
    secondsField = digitField(RoundRectangle1, panel, "secondsField", {734, 38, 26, 22}, QStringLiteral("00"));
    hoursField = digitField(RoundRectangle1, panel, "hoursField", {664, 38, 26, 22}, QStringLiteral("00"));
    minutesField = digitField(RoundRectangle1, panel, "minutesField", {699, 38, 26, 22}, QStringLiteral("00"));

    // The rest of the band.
    invbtncanvas = placeAt(new Canvas(Rectangle3), "invbtncanvas", {433, 20, 64, 66}, band, Form::TR);
    invbtncanvas->setBackdrop(Pictures::invoiceIconSM());
    invbtncanvas->setCursor(Qt::PointingHandCursor);
    invbtncanvas->setToolTip(QStringLiteral("Create Invoice"));
    Label11 = labelAt(Rectangle3, band, "Label11", {415, 85, 100, 20}, Form::TR, QStringLiteral("Create Invoice"));
    Label11->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    projectNumberLabel =
        labelAt(Rectangle3, band, "projectNumberLabel", {354, 22, 100, 20}, Form::LT, QStringLiteral("000001"));
    Label9 = labelAt(Rectangle3, band, "Label9", {238, 22, 100, 20}, Form::LT, QStringLiteral("Invoice Number:"));
    Label9->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label4 = labelAt(Rectangle3, band, "Label4", {57, 83, 43, 20}, Form::LT, QStringLiteral("Client:"));
    StatusPopup = placeAt(new QComboBox(Rectangle3), "StatusPopup", {112, 53, 109, 20}, band, Form::LT);
    Label3 = labelAt(Rectangle3, band, "Label3", {0, 22, 100, 20}, Form::LT, QStringLiteral("Start Date:"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    startDateField = placeAt(new QLineEdit(Rectangle3), "startDateField", {112, 20, 109, 22}, band, Form::LT);
    startDateField->setReadOnly(true);
    startDateField->setAlignment(Qt::AlignCenter);
    Label10 = labelAt(Rectangle3, band, "Label10", {34, 53, 66, 20}, Form::LT, QStringLiteral("Status:"));
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clientNameLabel =
        labelAt(Rectangle3, band, "clientNameLabel", {112, 76, 276, 28}, Form::LT, QStringLiteral("Company"));
    {
        QFont f(QStringLiteral("Avenir"));
        f.setPixelSize(18);
        clientNameLabel->setFont(f);
    }
    Label8 = labelAt(Rectangle3, band, "Label8", {354, 55, 29, 20}, Form::LT, QStringLiteral("/hr."));
    rateField =
        placeAt(new QLineEdit(QStringLiteral("30.00"), Rectangle3), "rateField", {290, 53, 59, 22}, band, Form::LT);
    rateField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = labelAt(Rectangle3, band, "Label2", {238, 54, 35, 20}, Form::LT, QStringLiteral("Rate:"));
    Label14 = labelAt(Rectangle3, band, "Label14", {270, 55, 15, 20}, Form::LT, QStringLiteral("$"));
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {Label11, Label9, projectNumberLabel, Label3, Label10, Label4, Label2, Label14, Label8})
        setTextColour(l, kHeaderText);
    setTextColour(clientNameLabel, QColor(255, 255, 255));
    for (QLineEdit *f : {startDateField, rateField}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        f->setPalette(p);
    }
    // The band's controls are drawn above the stopwatch panel as created;
    // keep the panel on top of the band's background only.
    Rectangle3->lower();

    // Totals band.
    Rectangle2 = Form::place(new RectangleShape(central), "Rectangle2", {0, 545, 844, 49}, Form::LRB);
    Rectangle2->setFillColor(QColor(121, 121, 121));
    Rectangle2->setBorderColor(QColor(145, 145, 145));
    Form::setDesignSize(Rectangle2, {844, 49});
    const QPoint totals(0, 545);
    grandTotalLabel =
        labelAt(Rectangle2, totals, "grandTotalLabel", {764, 558, 80, 20}, Form::RB, QStringLiteral("00.00"));
    Label7 = labelAt(Rectangle2, totals, "Label7", {661, 558, 100, 20}, Form::RB, QStringLiteral("Grand Total:"));
    totalFlatRateLabel =
        labelAt(Rectangle2, totals, "totalFlatRateLabel", {309, 558, 75, 20}, Form::LB, QStringLiteral("00.00"));
    Label6 = labelAt(Rectangle2, totals, "Label6", {189, 558, 117, 20}, Form::LB, QStringLiteral("Flat Rates Total:"));
    totalLabel = labelAt(Rectangle2, totals, "totalLabel", {123, 558, 76, 20}, Form::LB, QStringLiteral("00.00"));
    Label1 = labelAt(Rectangle2, totals, "Label1", {20, 558, 100, 20}, Form::LB, QStringLiteral("Sessions Total:"));
    Label17 = labelAt(Rectangle2, totals, "Label17", {405, 558, 100, 20}, Form::RB, QStringLiteral("Payments Total:"));
    totalpaymentsLabel =
        labelAt(Rectangle2, totals, "totalpaymentsLabel", {510, 558, 80, 20}, Form::RB, QStringLiteral("00.00"));
    for (QLabel *l : {Label1, Label6, Label17, Label7}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QLabel *l :
         {Label1, totalLabel, Label6, totalFlatRateLabel, Label17, totalpaymentsLabel, Label7, grandTotalLabel})
        setTextColour(l, kTotalsText);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Tab panel.
    auto *tabs = new TabPanel(central);
    TabPanel1 = tabs;
    QWidget *pages[5];
    const char *pageNames[5] = {"Sessions", "Flat Rate", "Info", "Resources", "Payments"};
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("page") + QString::number(i));
        TabPanel1->addTab(pages[i], QString::fromLatin1(pageNames[i]));
    }
    Form::place(TabPanel1, "TabPanel1", {0, 129, 835, 418}, Form::LTRB);
    const QRect pageArea = tabs->pageRect({835, 418});
    const QPoint page = QPoint(0, 129) + pageArea.topLeft();
    for (QWidget *p : pages) {
        Form::setDesignSize(p, pageArea.size());
        p->resize(pageArea.size());
    }
    QWidget *sessionsPage = pages[0], *flatPage = pages[1], *infoPage = pages[2], *resourcesPage = pages[3],
            *paymentsPage = pages[4];

    EditButton = buttonAt(sessionsPage, page, "EditButton", {625, 513, 80, 20}, Form::RB, QStringLiteral("Edit"));
    EditButton->setEnabled(false);
    DeleteButton = buttonAt(sessionsPage, page, "DeleteButton", {717, 513, 80, 20}, Form::RB, QStringLiteral("Delete"));
    DeleteButton->setEnabled(false);
    flatRateListbox = makeList(flatPage, page, "flatRateListbox", {0, 167, 835, 334}, Form::LTRB, 4);
    PushButton7 = buttonAt(flatPage, page, "PushButton7", {20, 513, 80, 20}, Form::LB, QStringLiteral("Add"));
    DeleteFlatRateButton =
        buttonAt(flatPage, page, "DeleteFlatRateButton", {112, 513, 80, 20}, Form::LB, QStringLiteral("Delete"));
    DeleteFlatRateButton->setEnabled(false);
    statusHistoryBox = makeList(infoPage, page, "statusHistoryBox", {20, 193, 264, 334}, Form::LTB, 2);
    Label12 = labelAt(infoPage, page, "Label12", {30, 167, 100, 20}, Form::LT, QStringLiteral("Status History"));
    notesField = placeAt(new QTextEdit(infoPage), "notesField", {305, 193, 510, 334}, page, Form::LTRB);
    notesField->setAcceptRichText(true);
    notesField->setTabChangesFocus(true);
    notesField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notesField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notesField->setLineWrapMode(QTextEdit::WidgetWidth);
    {
        // Black text on white; the selection shows only while the field has
        // the focus.
        QPalette p = notesField->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Base, Qt::white);
            p.setColor(g, QPalette::Text, Qt::black);
        }
        p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        notesField->setPalette(p);
    }
    Label13 = labelAt(infoPage, page, "Label13", {316, 167, 100, 20}, Form::LT, QStringLiteral("Project Notes"));
    Label15 = labelAt(resourcesPage, page, "Label15", {351, 167, 403, 20}, Form::LT,
                      QStringLiteral("Drop files or folders on the list below to create links to them."));
    resourceListbox =
        placeAt(new ResourceListBox(resourcesPage), "resourceListbox", {351, 199, 453, 303}, page, Form::LTRB);
    resourceListbox->setFrameShape(QFrame::StyledPanel);
    removeButton =
        buttonAt(resourcesPage, page, "removeButton", {724, 514, 80, 20}, Form::RB, QStringLiteral("Remove"));
    removeButton->setEnabled(false);
    Canvas1 = placeAt(new Canvas(resourcesPage), "Canvas1", {20, 174, 319, 303}, page, Form::LT);
    Canvas1->setBackdrop(Pictures::HourloomIconNoComputer2());
    sessionBox = makeList(sessionsPage, page, "sessionBox", {0, 167, 835, 334}, Form::LTRB, 6);
    paymentsListbox = makeList(paymentsPage, page, "paymentsListbox", {0, 167, 835, 334}, Form::LTRB, 4);
    PushButton8 = buttonAt(paymentsPage, page, "PushButton8", {20, 513, 80, 20}, Form::LB, QStringLiteral("Add"));
    DeletePaymentButton =
        buttonAt(paymentsPage, page, "DeletePaymentButton", {112, 513, 80, 20}, Form::LB, QStringLiteral("Delete"));
    DeletePaymentButton->setEnabled(false);
    Label18 = labelAt(sessionsPage, page, "Label18", {0, 513, 100, 20}, Form::LB, QStringLiteral("Total Time: "));
    Label18->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalTimeLabel = labelAt(sessionsPage, page, "totalTimeLabel", {104, 513, 110, 20}, Form::LB,
                             QStringLiteral("00 hrs.  00 min."));
    for (QLabel *l : {Label12, Label13, Label15, Label18, totalTimeLabel})
        setTextColour(l, Qt::black);

    // List settings.
    sessionBox->setHeadings({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Rate"),
                             QStringLiteral("Amount"), QStringLiteral("Description"), QString()});
    sessionBox->setColumnWidthsPercent({15, 15, 10, 15, 50, 0});
    for (ListBox *l : {flatRateListbox, paymentsListbox}) {
        l->setHeadings({QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Description"), QString()});
        l->setColumnWidthsPercent({20, 20, 60, 0});
    }
    statusHistoryBox->setHeadings({QStringLiteral("Date"), QStringLiteral("Status")});
    statusHistoryBox->setColumnWidthsPercent({35, 65});
    for (ListBox *l : {sessionBox, flatRateListbox, paymentsListbox, resourceListbox})
        l->setAttribute(Qt::WA_MacShowFocusRect, false);

    // Toolbar, never on screen.
    Toolbar31 = new QToolBar(this);
    Toolbar31->setObjectName(QStringLiteral("Toolbar31"));
    addToolBar(Toolbar31);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    Timer2->setSingleShot(true);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(50);
    Timer3->setSingleShot(true);

    TabPanel1->setCurrentIndex(0);
}

void SessionWindow::connectHandlers()
{
    connect(invbtncanvas, &Canvas::mouseDown, this, [this] { invbtncanvas_MouseDown(); });
    connect(invbtncanvas, &Canvas::mouseUp, this, [this] { invbtncanvas_MouseUp(); });
    connect(invbtncanvas, &Canvas::mouseExit, this, [this] { invbtncanvas_MouseExit(); });
    connect(StatusPopup, &QComboBox::currentIndexChanged, this, [this] { StatusPopup_Change(); });
    // A status the user chose and a rate typed are saved at once, as a
    // finished cell edit is.
    connect(StatusPopup, &QComboBox::activated, this, [this] {
        const OneSave once(this);
        saveAfterEdit();
    });
    connect(rateField, &QLineEdit::textChanged, this, [this] { rateField_TextChange(); });
    connect(rateField, &QLineEdit::editingFinished, this, [this] {
        const OneSave once(this);
        saveAfterEdit();
    });
    connect(startButton, &QPushButton::clicked, this, [this] { startButton_Action(); });
    connect(endButton, &QPushButton::clicked, this, [this] { endButton_Action(); });
    connect(PushButton9, &QPushButton::clicked, this, [this] { PushButton9_Action(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Action(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Action(); });
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this] { TabPanel1_Change(); });

    connect(sessionBox, &ListBox::change, this, [this] { sessionBox_Change(); });
    connect(sessionBox, &ListBox::cellLostFocus, this, [this](int r, int c) {
        const OneSave once(this);
        sessionBox_CellLostFocus(r, c);
        saveAfterEdit();
    });
    sessionBox->cellKeyDown = [this](int r, int c, QChar k) { return sessionBox_CellKeyDown(r, c, k); };
    sessionBox->cellBackgroundPaint = [this](QPainter &g, int r, int c, const QRect &rect) {
        return sessionBox_CellBackgroundPaint(g, r, c, rect);
    };
    sessionBox->headerPressed = [this](int c) { return sessionBox_HeaderPressed(c) || sessionBox_SortColumn(c); };
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButton_Action(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButton_Action(); });

    connect(flatRateListbox, &ListBox::change, this, [this] { flatRateListbox_Change(); });
    connect(flatRateListbox, &ListBox::cellLostFocus, this, [this](int r, int c) {
        {
            const OneSave once(this);
            flatRateListbox_CellLostFocus(r, c);
            saveAfterEdit();
        }
        // told once the edit is on disk
        tellRefusedAmount(flatRateListbox);
    });
    flatRateListbox->cellKeyDown = [this](int r, int c, QChar k) { return flatRateListbox_CellKeyDown(r, c, k); };
    flatRateListbox->cellBackgroundPaint = [this](QPainter &g, int r, int c, const QRect &rect) {
        return flatRateListbox_CellBackgroundPaint(g, r, c, rect);
    };
    flatRateListbox->headerPressed = [this](int c) { return flatRateListbox_HeaderPressed(c); };
    connect(PushButton7, &QPushButton::clicked, this, [this] { PushButton7_Action(); });
    connect(DeleteFlatRateButton, &QPushButton::clicked, this, [this] { DeleteFlatRateButton_Action(); });

    connect(paymentsListbox, &ListBox::change, this, [this] { paymentsListbox_Change(); });
    connect(paymentsListbox, &ListBox::cellLostFocus, this, [this](int r, int c) {
        {
            const OneSave once(this);
            paymentsListbox_CellLostFocus(r, c);
            saveAfterEdit();
        }
        // told once the edit is on disk
        tellRefusedAmount(paymentsListbox);
    });
    paymentsListbox->cellKeyDown = [this](int r, int c, QChar k) { return paymentsListbox_CellKeyDown(r, c, k); };
    paymentsListbox->cellBackgroundPaint = [this](QPainter &g, int r, int c, const QRect &rect) {
        return paymentsListbox_CellBackgroundPaint(g, r, c, rect);
    };
    paymentsListbox->headerPressed = [this](int c) { return paymentsListbox_HeaderPressed(c); };
    connect(PushButton8, &QPushButton::clicked, this, [this] { PushButton8_Action(); });
    connect(DeletePaymentButton, &QPushButton::clicked, this, [this] { DeletePaymentButton_Action(); });

    connect(static_cast<ResourceListBox *>(resourceListbox), &ResourceListBox::dropObject, this,
            [this](const QMimeData *obj, Qt::DropAction action) { resourceListbox_DropObject(obj, action); });
    connect(resourceListbox, &ListBox::change, this, [this] { resourceListbox_Change(); });
    connect(resourceListbox, &ListBox::doubleClick, this, [this] { resourceListbox_DoubleClick(); });
    resourceListbox->cellBackgroundPaint = [this](QPainter &g, int r, int c, const QRect &rect) {
        return resourceListbox_CellBackgroundPaint(g, r, c, rect);
    };
    connect(removeButton, &QPushButton::clicked, this, [this] { removeButton_Action(); });

    connect(Toolbar31, &QToolBar::actionTriggered, this, [this](QAction *a) { Toolbar31_Action(a); });
    notesField->installEventFilter(this);
    StatusPopup->installEventFilter(this);
}

// ---- sizes --------------------------------------------------------------------

QSize SessionWindow::contentSize() const
{
    return centralWidget()->size();
}

namespace {
// What the window adds around its content: the menu bar.
QSize chromeOf(const QMainWindow *w)
{
    const QMenuBar *mb = w->menuBar();
    // A native menu bar lies outside the window and a hidden one takes no room, so neither adds to
    // the height.
    if (!mb || mb->isHidden() || mb->isNativeMenuBar())
        return QSize(0, 0);
    // A menu bar that wraps at this width needs more than one line, hence heightForWidth first;
    // the size hint serves when that gives no positive value.
    return QSize(0, mb->heightForWidth(w->width()) > 0 ? mb->heightForWidth(w->width()) : mb->sizeHint().height());
}
}

// Sizes the window so that the content, not the window, gets the given size. Before showing, the
// menu bar height is an estimate from chromeOf. Once visible, the result is measured and
// corrected: if a height of 125 was asked for and the content got 120 in a window of 147, the
// surroundings take 27 and the window is resized to 152.
void SessionWindow::setContentSize(QSize size)
{
    resize(size + chromeOf(this));
    if (isVisible() && layout()) {
        layout()->activate();
        // Whatever the menu bar really took, the content gets the size asked for.
        const QSize got = centralWidget()->size();
        if (got != size)
            resize(size + (this->size() - got));
    }
}

// Puts the limits on the content and, enlarged by the surroundings, on the window, so that both
// agree. A visible window gives the true surroundings as the difference of the two sizes; before
// that the estimate has to do.
void SessionWindow::setContentSizeLimits(QSize minimum, QSize maximum)
{
    QSize extra = chromeOf(this);
    if (isVisible())
        extra = size() - centralWidget()->size();
    centralWidget()->setMinimumSize(minimum);
    centralWidget()->setMaximumSize(maximum);
    setMinimumSize(minimum + extra);
    setMaximumSize(QSize(qMin(maximum.width() + extra.width(), QWIDGETSIZE_MAX),
                         qMin(maximum.height() + extra.height(), QWIDGETSIZE_MAX)));
}

// ---- header colours -------------------------------------------------------------

QColor SessionWindow::panelColour(const QColor &header)
{
    // A component goes up by 40 and stops at 255: a header of (63, 168, 218) gives a panel of
    // (103, 208, 255).
    auto raise = [](int c) { return qBound(0, c + 40, 255); };
    return QColor(raise(header.red()), raise(header.green()), raise(header.blue()));
}

// Chooses white text for a dark header and black for a light one: the mean of the raised
// components is cut to a whole number and has to be below 190 for white. For (63, 168, 218) the
// sum is 103 + 208 + 258 = 569, the mean 189.67 becomes 189, and the text is white.
bool SessionWindow::headerTextWhite(const QColor &header)
{
    // The raised components as computed, before any limiting.
    const double mean = double((header.red() + 40) + (header.green() + 40) + (header.blue() + 40)) / 3.0;
    // Leaving the components unlimited matters for strong colours: (0, 200, 255) gives a mean of
    // 191.67 and black text, where stopping at 255 would give 178.33 and white.
    return qint64(mean) < 190;
}

void SessionWindow::Rectangle3_Open()
{
    const QColor c = gSessionWindowColour.isValid() ? gSessionWindowColour.toRgb() : QColor(0, 0, 0);
    const QColor header(qBound(0, c.red(), 255), qBound(0, c.green(), 255), qBound(0, c.blue(), 255));
    Rectangle3->setFillColor(header);
    Rectangle3->setBorderColor(header);
}

void SessionWindow::RoundRectangle1_Open()
{
    const QColor header = Rectangle3->FillColor();
    const QColor panelC = panelColour(header);
    RoundRectangle1->setFillColor(panelC);
    RoundRectangle1->setBorderColor(panelC);
    const QColor text = headerTextWhite(header) ? QColor(255, 255, 255) : QColor(0, 0, 0);
    for (QLabel *l :
         {Label3, Label9, Label10, Label2, Label14, Label8, Label4, Label11, projectNumberLabel, clientNameLabel})
        setTextColour(l, text);
}

void SessionWindow::Label14_Open()
{
    Label14->setText(gCurrency);
    LabelRoom::fitRateRow(this);
}

// ---- the "Create Invoice" picture button and the toolbar ------------------------

void SessionWindow::invbtncanvas_MouseDown()
{
    invbtncanvas->setBackdrop(Pictures::invoiceIconSMDark2());
    // False means that a press is pending, so the next release makes the invoice. Leaving the
    // picture sets it to true, which calls the press off until the mouse button is pressed again.
    invoiceButtonPushed = false;
}

void SessionWindow::invbtncanvas_MouseExit()
{
    invbtncanvas->setBackdrop(Pictures::invoiceIconSM());
    invoiceButtonPushed = true;
}

void SessionWindow::invbtncanvas_MouseUp()
{
    invbtncanvas->setBackdrop(Pictures::invoiceIconSM());
    if (!invoiceButtonPushed) {
        prepareInvoice();
        makeInvoice();
    }
}

void SessionWindow::prepareInvoice()
{
    commitOpenEdits();
    if (clientDetailsMissing && !m_toldClientMissing) {
        m_toldClientMissing = true;
        Dialogs::warning(
            this,
            QStringLiteral("The details of the client \u201c%1\u201d were not found.").arg(clientNameLabel->text()),
            QStringLiteral("No client of that name is in the client list (it may have been renamed). "
                           "The invoice shows no contact name, e-mail address, phone number or "
                           "address for the client."));
    }
}

void SessionWindow::Toolbar31_Open()
{
    Toolbar31->hide();
    InvButton = new QAction(QStringLiteral("Invoice"), Toolbar31);
    // Toolbar31_Action knows the button by this object name, not by its caption, so the two
    // strings have to match.
    InvButton->setObjectName(QStringLiteral("Invoice"));
    if (const QPixmap *pm = Pictures::invoiceIcon())
        InvButton->setIcon(QIcon(*pm));
    Toolbar31->addAction(InvButton);
}

void SessionWindow::Toolbar31_Action(QAction *item)
{
    if (item && item->objectName() == QLatin1String("Invoice")) {
        prepareInvoice();
        makeInvoice();
    }
}

// ---- rate -----------------------------------------------------------------------

void SessionWindow::rateField_TextChange()
{
    // Leading characters are stripped until the text starts with a digit from 0 to 9 or is empty.
    // setText raises textChanged and so calls this again: "$ 30.00" becomes " 30.00", then
    // "30.00", and the third call returns. A pass removes one character, so the chain ends. What
    // follows the first digit is not tested.
    const QString text = rateField->text();
    if (text.isEmpty())
        return;
    const QChar first = text.at(0);
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9'))
        return;
    rateField->setText(text.mid(1));   // changes the text again: tested again
}

// ---- stopwatch ------------------------------------------------------------------

bool SessionWindow::sessionRunning() const
{
    // Pause stops Timer1, so a paused session counts as not running, and Event_CancelClose then
    // asks nothing.
    return Timer1->isActive();
}

bool SessionWindow::sessionTimed() const
{
    // Running or paused: only "End" turns the time on the stopwatch into a row.
    return sessionRunning() || startButton->text() == QLatin1String("Resume");
}

// The caption of the button is the state of the stopwatch: Start, Pause and Resume name what the
// next press does. A pause is added to PauseTicks when it ends: paused at second 130 and resumed
// at 150, PauseTicks grows by 20. Changing or translating a caption breaks the tests here and has
// to be matched in endButton_Action.
void SessionWindow::startButton_Action()
{
    const qint64 now = clockSeconds();
    const QString caption = startButton->text();
    if (caption == QLatin1String("Start")) {
        // PauseTicks is not cleared here; a new run relies on endButton_Action having set it to 0.
        StartTicks = now;
        Timer1->setSingleShot(false);
        Ticks::startTimer(Timer1);
        startButton->setText(QStringLiteral("Pause"));
    } else if (caption == QLatin1String("Pause")) {
        startPauseTicks = now;
        startButton->setText(QStringLiteral("Resume"));
        Timer1->stop();
    } else if (caption == QLatin1String("Resume")) {
        PauseTicks += now - startPauseTicks;
        startButton->setText(QStringLiteral("Pause"));
        Timer1->setSingleShot(false);
        Ticks::startTimer(Timer1);
    }
}

// The time shown is worked out anew from the tick clock, the start and the pauses instead of being
// counted up, so a late timeout costs no time. The present is passed in ticks, StartTicks and
// PauseTicks in seconds.
void SessionWindow::Timer1_Action()
{
    const qint64 elapsed = Stopwatch::elapsedSeconds(Ticks::now(), StartTicks, PauseTicks);
    const Stopwatch::Display d = Stopwatch::display(elapsed);
    hoursField->setText(d.hours);
    minutesField->setText(d.minutes);
    secondsField->setText(d.seconds);
}

void SessionWindow::endButton_Action()
{
    const OneSave once(this);
    Timer1->stop();
    PauseTicks = 0;
    addNewRow();
    startButton->setText(QStringLiteral("Start"));
    getTotal();
    getGrandTotal();
    GetTotalTime();
}

void SessionWindow::addNewRow()
{
    const int row = sessionBox->addRow({Stopwatch::todaySqlDate()});
    const Stopwatch::Billed billed =
        Stopwatch::billedTime(hoursField->text(), minutesField->text(), secondsField->text(), gMinTime);
    sessionBox->setCell(row, 1, billed.time);
    sessionBox->setCell(row, 2, rateField->text());
    // The rate as typed, every decimal kept ("85,5" is 85.5); the amount is
    // rounded once, to the cent.
    const double rate = parseRate(rateField->text());
    const QString money = formatMoney(Stopwatch::amount(rate, billed.hours, billed.minutes));
    sessionBox->setCell(row, 3, money);
    sessionBox->setCell(row, 5, money);
    hoursField->setText(QStringLiteral("00"));
    minutesField->setText(QStringLiteral("00"));
    secondsField->setText(QStringLiteral("00"));
    sessionBox->setSelectedRow(row);
}

void SessionWindow::updateSession()
{
    const int row = sessionBox->firstSelectedRow();
    if (row < 0)
        return;
    const Stopwatch::Duration d = Stopwatch::readSessionTime(sessionBox->cell(row, 1));
    const double rate = parseRate(sessionBox->cell(row, 2));
    const QString money = formatMoney(Stopwatch::amount(rate, d.hours, d.minutes));
    sessionBox->setCell(row, 3, money);
    sessionBox->setCell(row, 5, money);
}

// ---- compact mode -----------------------------------------------------------------

bool SessionWindow::isCompact() const
{
    return PushButton9->text() != QLatin1String("> <");
}

void SessionWindow::PushButton9_Action()
{
    const QList<QWidget *> folding = {startDateField,
                                      clientNameLabel,
                                      Label3,
                                      Label4,
                                      Label2,
                                      Label8,
                                      Label9,
                                      Label10,
                                      Label11,
                                      Label14,
                                      invbtncanvas,
                                      StatusPopup,
                                      projectNumberLabel,
                                      rateField,
                                      Rectangle2,
                                      Label1,
                                      totalLabel,
                                      Label6,
                                      totalFlatRateLabel,
                                      Label7,
                                      grandTotalLabel};
    if (PushButton9->text() == QLatin1String("> <")) {
        const QSize now = contentSize();
        swWidth = now.width();
        swHeight = now.height();
        for (QWidget *w : folding)
            w->hide();
        setContentSizeLimits({0, 0}, kMaximumSize);
        setContentSize(kCompactSize);
        PushButton9->setText(QStringLiteral("< >"));
        setContentSizeLimits(kCompactSize, kCompactSize);
    } else {
        for (QWidget *w : folding)
            w->show();
        setContentSizeLimits(kRestoredMinimum, kMaximumSize);
        setContentSize(QSize(int(swWidth), int(swHeight)));
        PushButton9->setText(QStringLiteral("> <"));
    }
}

// ---- status ---------------------------------------------------------------------

void SessionWindow::StatusPopup_Open()
{
    // Adding items to an empty combo box makes the first one current, so the index is set back to
    // -1 and no status is chosen until one is set. The blocker keeps both steps from being
    // reported as a change of status.
    const QSignalBlocker block(StatusPopup);
    StatusPopup->addItems(Status::captions());
    StatusPopup->setCurrentIndex(-1);
}

// Null while the manager is not open, so callers have to test the result.
ListBox *SessionWindow::managerProjectList()
{
    if (!gManagerOpen)
        return nullptr;
    return single<managerWindow>()->ProjectListBox;
}

QString SessionWindow::managerRowFileName(ListBox *list, int row)
{
    if (!list)
        return {};
    using namespace ProjectList;
    return fileNameOfCells(list->cell(row, StatusCode), list->cell(row, Date), list->cell(row, Client),
                           list->cell(row, Project), list->cell(row, Invoice));
}

int SessionWindow::managerRow() const
{
    ListBox *list = managerProjectList();
    if (!list)
        return -1;
    const QString own = myFile.isEmpty() ? QString() : QFileInfo(myFile).fileName();
    const auto isOwn = [&](int r) {
        const QString name = managerRowFileName(list, r);
        if ((own.isEmpty() || name != own) && (m_managerRowName.isEmpty() || name != m_managerRowName))
            return false;
        // The row keeps the name it has now after this window's next
        // save renames its file: a list rebuilt from the files before
        // that save still holds this project's row under the old name.
        m_managerRowName = name;
        m_managerRowIndex = r;
        return true;
    };
    // Where it was last found, unless the list has changed since.
    if (m_managerRowIndex >= 0 && m_managerRowIndex < list->rowCount() && isOwn(m_managerRowIndex))
        return m_managerRowIndex;
    for (int r = 0; r < list->rowCount(); ++r)
        if (isOwn(r))
            return r;
    return -1;
}

void SessionWindow::StatusPopup_Change()
{
    const int code = StatusPopup->currentIndex();
    if (code < 0)
        return;
    gStatusStr = Status::codeText(code);
    if (!gManagerOpen)
        return;
    if (gNewProject)
        return;
    if (ListBox *list = managerProjectList()) {
        const int row = managerRow();
        if (row >= 0) {
            list->setCell(row, ProjectList::StatusCode, gStatusStr);
            list->setRowPicture(row, Status::picture(code));
            m_managerRowName = managerRowFileName(list, row);
        }
    }
    if (!gProjectOpening)
        statusHistoryBox->addRow({Stopwatch::todaySqlDate(), StatusPopup->itemText(code)});
}

void SessionWindow::TabPanel1_Change()
{
    // Page 2 is Info, where the status history is shown; its duplicates are weeded out when the
    // user turns to it.
    if (TabPanel1->currentIndex() == 2)
        removeDuplicateRows();
}

void SessionWindow::removeDuplicateRows()
{
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < statusHistoryBox->rowCount(); ++r)
        rows.append({statusHistoryBox->cell(r, 0), statusHistoryBox->cell(r, 1)});
    for (int r : Status::duplicateRowsToRemove(rows))
        statusHistoryBox->removeListRow(r);
}

// ---- sessions list ----------------------------------------------------------------

void SessionWindow::sessionBox_Open()
{
    // Description is the one column opened for editing in place. Amount depends on Time and Rate,
    // and updateSession is what brings it into step with them.
    sessionBox->setColumnEditable(4, true);
    for (int c = 0; c < 4; ++c)
        sessionBox->setColumnAlignment(c, Qt::AlignRight);
    sessionBox->setDefaultRowHeight(25);
    // Brings the amount copies up to date shortly after opening, for the list that gBox names at
    // that moment.
    Ticks::startTimer(Timer3);
}

void SessionWindow::sessionBox_Change()
{
    const bool selected = sessionBox->firstSelectedRow() >= 0;
    DeleteButton->setEnabled(selected);
    EditButton->setEnabled(selected);
}

void SessionWindow::sessionBox_CellLostFocus(int, int) {}

bool SessionWindow::sessionBox_CellKeyDown(int row, int column, QChar key)
{
    return ListBehaviours::cellKeyDown(sessionBox, row, column, key,
                                       ListBehaviours::sessionsKeys([this] { getGrandTotal(); }));
}

bool SessionWindow::sessionBox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(sessionBox, g, row, column, rect, ListBehaviours::Shading::SelectedColour);
}

bool SessionWindow::sessionBox_SortColumn(int)
{
    return false;
}

// Date, Time and Description are sorted here by their text, and the answer true keeps the list
// from sorting again. Amount answers false after its preparation, so the list sorts it by value.
// Rate, column 2, gets true without a sort, so a click on its heading leaves the order as it is.
// gBox tells Timer3_Action which list was clicked.
bool SessionWindow::sessionBox_HeaderPressed(int column)
{
    if (column == 0 || column == 1 || column == 4)
        sessionBox->sortByColumnText(column, sessionBox->columnSortDirection(column));
    gBox = QStringLiteral("sessions");
    if (column == 3)
        return ListBehaviours::amountHeaderPressed(sessionBox, ListBehaviours::kSessionAmounts,
                                                   QStringLiteral("sessions"), Timer3);
    return true;
}

void SessionWindow::EditButton_Action()
{
    EditSessionWindow1::openFor(this);
}

void SessionWindow::DeleteButton_Action()
{
    const int row = sessionBox->firstSelectedRow();
    if (row < 0)
        return;
    if (!Dialogs::confirm(this, QStringLiteral("Are you sure you want to delete this item?"), {},
                          QStringLiteral("Delete")))
        return;
    const OneSave once(this);
    sessionBox->removeListRow(row);
    sessionBox->setSelectedRow(-1);
    sessionBox_Change();
    getTotal();
    getGrandTotal();
    GetTotalTime();
}

void SessionWindow::Timer2_Action()
{
    // Unlike Timer3_Action, this does not look at gBox: all three money lists get their copies.
    ListBehaviours::fillCopies(sessionBox, ListBehaviours::kSessionAmounts);
    ListBehaviours::fillCopies(flatRateListbox, ListBehaviours::kLedgerAmounts);
    ListBehaviours::fillCopies(paymentsListbox, ListBehaviours::kLedgerAmounts);
}

void SessionWindow::Timer3_Action()
{
    ListBehaviours::restoreNamedList(gBox,
                                     {{QStringLiteral("sessions"), sessionBox, ListBehaviours::kSessionAmounts},
                                      {QStringLiteral("flatrate"), flatRateListbox, ListBehaviours::kLedgerAmounts},
                                      {QStringLiteral("payments"), paymentsListbox, ListBehaviours::kLedgerAmounts}});
}

// ---- flat-rate and payment lists: set-up ------------------------------------------

void SessionWindow::flatRateListbox_Open()
{
    // Date, Amount and Description can be typed over in place; column 3, the hidden copy of the
    // amount, is left out of the loop so that it stays closed to editing.
    for (int c = 0; c < 3; ++c)
        flatRateListbox->setColumnEditable(c, true);
    flatRateListbox->setColumnAlignment(0, Qt::AlignRight);
    flatRateListbox->setColumnAlignment(1, Qt::AlignRight);
    flatRateListbox->setDefaultRowHeight(25);
}

void SessionWindow::flatRateListbox_MouseExit() {}

void SessionWindow::paymentsListbox_Open()
{
    // As in the flat-rate list, column 3 is the hidden amount copy and stays closed to editing.
    for (int c = 0; c < 3; ++c)
        paymentsListbox->setColumnEditable(c, true);
    paymentsListbox->setColumnAlignment(0, Qt::AlignRight);
    paymentsListbox->setColumnAlignment(1, Qt::AlignRight);
    paymentsListbox->setDefaultRowHeight(25);
}

void SessionWindow::paymentsListbox_MouseExit() {}

// ---- linked files -------------------------------------------------------------------

void SessionWindow::resourceListbox_Open()
{
    LinkedFiles::setUpList(static_cast<ResourceListBox *>(resourceListbox));
}

void SessionWindow::resourceListbox_DropObject(const QMimeData *obj, Qt::DropAction)
{
    LinkedFiles::addDroppedItem(resourceListbox, obj);
}

void SessionWindow::resourceListbox_DoubleClick()
{
    LinkedFiles::openSelected(resourceListbox, this);
}

bool SessionWindow::resourceListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(resourceListbox, g, row, column, rect, ListBehaviours::Shading::SelectedColour);
}

void SessionWindow::resourceListbox_Change()
{
    removeButton->setEnabled(resourceListbox->selectedRowCount() > 0);
}

void SessionWindow::removeButton_Action()
{
    LinkedFiles::removeSelected(resourceListbox);
    // The list would select the row that moves up into the removed one's
    // place; no row stays selected, as "Remove" says by being disabled.
    resourceListbox->setSelectedRow(-1);
    removeButton->setEnabled(false);
}

const QPixmap *SessionWindow::getIcon(int row, bool isFolder)
{
    return LinkedFiles::getIcon(resourceListbox, row, isFolder);
}

// ---- the window's own events ---------------------------------------------------------

void SessionWindow::AddMenuHandlers()
{
    MainMenuBar::addHandler(this, QStringLiteral("RenameProject"), [this] { return _RenameProject_Action(); });
    // Event_Close disables the Rename item, so a handler is registered that enables it again for a
    // window in use.
    MainMenuBar::setEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

void SessionWindow::Event_Open() {}

void SessionWindow::Event_Activate()
{
    gFrontWindow = this;
}

void SessionWindow::Event_EnableMenuItems()
{
    if (QAction *a = MainMenuBar::item(QStringLiteral("RenameProject")))
        a->setEnabled(true);
}

bool SessionWindow::_RenameProject_Action()
{
    RenameWindow::openFor(this);
    return true;
}

bool SessionWindow::Event_CancelClose(bool)
{
    if (!sessionTimed())
        return false;
    const QString shown =
        hoursField->text() + QLatin1Char(':') + minutesField->text() + QLatin1Char(':') + secondsField->text();
    const QString message = sessionRunning()
        ? QStringLiteral("There is a session running. Are you sure you want to close the project?")
        : QStringLiteral("There is a session paused. Are you sure you want to close the project?");
    const bool close = Dialogs::confirm(
        nullptr, message,
        QStringLiteral("The time timed so far (%1) will be lost unless you end the session with \"End\" first.")
            .arg(shown),
        QStringLiteral("Close"));
    return !close;
}

// Saves the project and settles whether the window may go. The outcome reaches closeEvent through
// m_saveFailed, which is cleared first because an earlier attempt may have left it set. It stays
// false after a good save and also when the user chooses to close without saving; it becomes true
// just when the window is to be kept.
void SessionWindow::Event_Close()
{
    QAction *rename = MainMenuBar::item(QStringLiteral("RenameProject"));
    if (rename)
        rename->setEnabled(false);
    m_saveFailed = false;
    QString problem, why;
    if (!saveProjectOnClose(&problem, &why)) {
        // The user may close without saving, the file keeping what it held,
        // or keep the window open with its data.
        const bool discard = Dialogs::confirm(
            this, problem,
            why + QStringLiteral("\n\nClose the project without saving? Its file keeps what it held before."),
            QStringLiteral("Close Without Saving"));
        if (!discard) {
            m_saveFailed = true;
            if (rename)
                rename->setEnabled(true);
            return;
        }
    }
    // Reached just when the window is to close: one kept open after a failed save returns above,
    // so its stopwatch goes on running and gFrontWindow is left as it was.
    Timer1->stop();
    gFrontWindow = nullptr;
}

void SessionWindow::commitOpenEdits()
{
    for (ListBox *list : {sessionBox, flatRateListbox, paymentsListbox})
        list->commitOpenEditor();
}

void SessionWindow::saveAfterEdit()
{
    if (m_inCloseEvent || m_closed)
        return;   // closing saves by itself
    saveProjectQuietly();
}

bool SessionWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The closed status pop-up changes only when a status is chosen from
    // its list: a key that would step through the statuses (each step a
    // change, each change a line of the history) opens the list instead,
    // and the wheel passes it by.
    if (watched == StatusPopup && (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress)
        && !StatusPopup->view()->isVisible()) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                StatusPopup->showPopup();
                return true;
            default:
                if (!key->text().isEmpty() && key->text().at(0).isPrint() && key->text() != QLatin1String(" "))
                    return true;   // no search by letter either
            }
        }
    }
    // A context menu of the notes takes the focus only for a moment.
    if (watched == notesField && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        saveAfterEdit();
    return QMainWindow::eventFilter(watched, event);
}

// Leaves out the question about a running session and nothing else: a failed save still asks, and
// the window may stay open. The flag can be reset after close() because Qt defers the deletion on
// close, so the object still exists.
void SessionWindow::closeWithoutAsking()
{
    m_skipQuestion = true;
    close();
    m_skipQuestion = false;
}

void SessionWindow::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    m_inCloseEvent = true;
    const bool keep = !m_skipQuestion && Event_CancelClose(false);
    if (!keep)
        Event_Close();
    m_inCloseEvent = false;
    if (keep) {
        event->ignore();
        return;
    }
    if (m_saveFailed) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void SessionWindow::showEvent(QShowEvent *event)
{
    // The client is given after the window is made, before it is shown.
    LabelRoom::fitClientName(this);
    QMainWindow::showEvent(event);
}

// ActivationChange comes both when the window gains and when it loses activation, so
// isActiveWindow picks out the gain.
void SessionWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}
