#include "preferences/prefs_window.h"

#include "app/canvas.h"
#include "app/centred.h"
#include "app/data_location.h"
#include "app/dialogs.h"
#include "app/folders.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/prefs_file.h"
#include "app/shapes.h"
#include "app/single_instance.h"
#include "app/single_window.h"
#include "documents/document_settings.h"
#include "documents/pdf_page.h"
#include "manager/client_text.h"
#include "manager/manager_window.h"
#include "manager/project_list.h"
#include "preferences/data_move.h"
#include "preferences/header_image.h"
#include "project/session_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolTip>
#include <QValidator>

#include <functional>

namespace {

// Money text puts the symbol right before the number; a digit or a sign in
// it would read back as part of the amount ("1" makes $12.50 "112.50"), so
// the symbol may hold neither. A point or a comma may end it ("kr.", "Rs.",
// "S/."): the amount after it always has its own decimal point, so such a
// mark reads as the symbol's.
class CurrencySymbolValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (QChar c : std::as_const(input))
            if (c.isDigit() || c == u'+' || c == u'-' || c == QChar(0x2212))
                return Invalid;
        return Acceptable;
    }
};

// A control that paints itself through a handler of the window.
class PaintBox : public QWidget {
public:
    // `paint` must not be empty, since calling an empty std::function throws. The handlers passed
    // in capture the window, which outlives the box because the box sits on one of its pages.
    PaintBox(QWidget *parent, std::function<void(QPainter &)> paint) : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TranslucentBackground, true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The painter is good for this one call; a handler must not keep a reference to it.
        QPainter g(this);
        m_paint(g);
    }

private:
    std::function<void(QPainter &)> m_paint;
};

// Stands in for an empty gHeaderfont in the sample and is the first text of fontLabel.
const char kDefaultFont[] = "Helvetica";

QFont bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

QFont sized(int points)
{
    return Form::font(QStringLiteral("System"), points);
}

// Keeps textChanged from firing, so the caller runs the change handler itself, once. Relying on
// the signal would not do: setText emits nothing when the text is the same as before, and the
// handler would then be skipped.
void setTextQuietly(QLineEdit *field, const QString &text)
{
    const QSignalBlocker quiet(field);
    field->setText(text);
}

// The same arrangement for check boxes, where toggled is silent when the state does not change.
void setCheckedQuietly(QCheckBox *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// Builds the path without testing that the folder exists; moveProgramFolder answers NoTargetRoot
// when it does not.
QString dropboxRoot()
{
    return Folders::child(Folders::home(), QLatin1String(DataLocation::kDropboxFolder));
}

// Controls are given at window coordinates (or, inside a group box, at
// window coordinates less the box's corner).
struct Page {
    QWidget *widget;
    QPoint origin;
    // In a group box whose corner is (35, 192), a control given at (55, 224) lands at (20, 32).
    // The size is left as it is.
    QRect at(int left, int top, int width, int height) const
    {
        return QRect(left - origin.x(), top - origin.y(), width, height);
    }
};

// Name of the dynamic property in which fitPage keeps a control's first rectangle.
const char kWindowRect[] = "prefsWindowRect";

// The controls of a tab lie at window coordinates, but the tab's page starts
// below the tab bar: each control is placed on its page at its window
// rectangle less the page's corner.
void fitPage(QWidget *page, QPoint origin)
{
    // Goes through direct children, so the contents of a group box move with their box and are not
    // shifted twice. Children that are not widgets are skipped.
    for (QObject *o : page->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        QVariant r = w->property(kWindowRect);
        // On the first call the geometry is still the window rectangle and is put aside. Later
        // calls start again from that stored value, so fitting the pages twice does not shift the
        // controls twice.
        if (!r.isValid()) {
            r = w->geometry();
            w->setProperty(kWindowRect, r);
        }
        // For example, a control at window position (35, 84) on a page whose corner is (3, 30)
        // goes to (32, 54).
        Form::placeWidget(w, w->objectName().toLatin1().constData(), r.toRect().translated(-origin), Form::LT);
    }
}

// Where the panel's pages start, before the panel has been laid out.
QPoint expectedPageOrigin(QTabWidget *panel)
{
    // Asks the style the question the tab widget would ask, with the option filled in by hand. The
    // answer is an estimate for placing the controls early; showEvent measures the real corner and
    // corrects it.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(panel);
    option.rect = panel->rect();
    option.shape = panel->tabBar()->shape();
    option.tabBarSize = panel->tabBar()->sizeHint();
    option.lineWidth = panel->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, panel);
    option.tabBarRect = QRect(QPoint(0, 0), option.tabBarSize);
    return panel->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, panel).topLeft();
}

}

PrefsWindow::PrefsWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("PrefsWindow");
    QFont systemFont = QApplication::font();
    systemFont.setPixelSize(12);
    setFont(systemFont);
    setWindowTitle("Preferences");
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(606, 520);
    Form::setDesignSize(this, {606, 520});

    TabPanel1 = Form::place(new QTabWidget(this), "TabPanel1", {0, 0, 606, 467}, Form::LT);
    TabPanel1->setDocumentMode(false);
    auto *general = new QWidget;
    auto *invoice = new QWidget;
    auto *style = new QWidget;
    TabPanel1->addTab(general, "General");
    TabPanel1->addTab(invoice, "Invoice");
    TabPanel1->addTab(style, "Style Options");
    buildGeneral(general);
    buildInvoice(invoice);
    buildStyle(style);
    fitPages(expectedPageOrigin(TabPanel1));

    PushButton3 = Form::pushButton(this, "PushButton3", {419, 479, 80, 20}, Form::LT, "Cancel");
    PushButton4 = Form::pushButton(this, "PushButton4", {506, 479, 80, 20}, Form::LT, "Save");
    PushButton3->setAutoDefault(false);
    Form::setDialogButtons(this, PushButton4, PushButton3);

    // Keyboard order of the Invoice tab.
    setTabOrder(compnayNameField, invNameField);
    setTabOrder(invNameField, invAddressField);
    setTabOrder(invAddressField, invCityField);
    setTabOrder(invCityField, invPhoneField);
    setTabOrder(invPhoneField, invEmailField);
    setTabOrder(invEmailField, invNumFiled);
    setTabOrder(invNumFiled, FooterTextField);
    setTabOrder(FooterTextField, CheckBox1);
    setTabOrder(CheckBox1, PushButton6);
    setTabOrder(PushButton6, CheckBox2);

    connectHandlers();

    // Each control shows its setting; filling it counts as a change.
    Label24_Open();
    currencyField_Open();
    TextField1_Open();
    MInTimeField_Open();
    compnayNameField_Open();
    invNameField_Open();
    invAddressField_Open();
    invCityField_Open();
    invPhoneField_Open();
    invEmailField_Open();
    FooterTextField_Open();
    invNumFiled_Open();
    CheckBox1_Open();
    Canvas1_Open();
    Listbox1_Open();
    PopupMenu1_Open();
    Event_Open();

    TabPanel1->setCurrentIndex(0);
    centreOnMainScreen(this);
}

// ---- building the form ---------------------------------------------------------

void PrefsWindow::buildGeneral(QWidget *tab)
{
    // The origin is (0, 0) because the controls are first placed at window coordinates; fitPages
    // takes the page's corner off afterwards.
    const Page p{tab, QPoint(0, 0)};

    Label23 = Form::label(tab, "Label23", p.at(103, 36, 400, 40), Form::LT, "General Preferences");
    Label23->setFont(sized(24));
    Label23->setAlignment(Qt::AlignCenter);
    Label12 = Form::label(tab, "Label12", p.at(35, 84, 536, 39), Form::LT,
                          "Optional: Click the Choose Folder button to choose/create a folder to save invoices to. "
                          "If none is selected invoices will be saved to the desktop.");
    Label12->setWordWrap(true);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4 = Form::label(tab, "Label4", p.at(37, 135, 112, 20), Form::LT, "Invoices Folder:");
    Label4->setFont(bold(Label4));
    Label24 = Form::label(tab, "Label24", p.at(149, 135, 378, 20), Form::LT, "Desktop");
    Label24->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PushButton2 = Form::pushButton(tab, "PushButton2", p.at(37, 160, 120, 20), Form::LT, "Choose Folder");
    PushButton2->setAutoDefault(false);

    GroupBox1 = Form::groupBox(tab, "GroupBox1", p.at(35, 192, 536, 100), Form::LT, QString());
    Label13 = Form::label(tab, "Label13", p.at(55, 203, 402, 19), Form::LT,
                          "Optional: Select a folder to save your data to. ");
    Label13->setWordWrap(true);
    // The group box's children, in its own coordinates.
    const Page g{GroupBox1, QPoint(35, 192)};
    // Children of the box are still written at window coordinates, and `g` takes off the box's
    // corner. Moving the box means changing its rectangle and this origin together.
    Label5 = Form::label(GroupBox1, "Label5", g.at(55, 224, 100, 20), Form::LT, "Data Folder:");
    Label5->setFont(bold(Label5));
    // Radio buttons with the same parent exclude one another, so this pair in GroupBox1 and the
    // sort buttons in GroupBox2 are independent choices.
    RadioButton8 = Form::radioButton(GroupBox1, "RadioButton8", g.at(144, 224, 75, 20), Form::LT, "Default");
    RadioButton7 = Form::radioButton(GroupBox1, "RadioButton7", g.at(225, 224, 100, 20), Form::LT, "Dropbox");
    // Both stay off until checkLocationButton has looked at where the data lies. Nothing is
    // connected yet, so setting them here moves no data.
    RadioButton8->setChecked(false);
    RadioButton7->setChecked(false);
    Label27 = Form::label(GroupBox1, "Label27", g.at(247, 243, 295, 42), Form::LT,
                          "Makes data available to Hourloom on all computers that share a Dropbox account.");
    Label27->setWordWrap(true);
    Label27->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // This label belongs to the tab although it lies over the group box, so it is lifted above the
    // box to stay visible.
    Label13->raise();

    Label20 = Form::label(tab, "Label20", p.at(37, 302, 214, 20), Form::LT, "Sort Projects List by:");
    Label20->setFont(bold(Label20));
    GroupBox2 = Form::groupBox(tab, "GroupBox2", p.at(35, 326, 276, 120), Form::LT, QString());
    const Page s{GroupBox2, QPoint(35, 326)};
    statusBtn = Form::radioButton(GroupBox2, "statusBtn", s.at(65, 338, 100, 20), Form::LT, "Status");
    DateBtn = Form::radioButton(GroupBox2, "DateBtn", s.at(65, 363, 100, 20), Form::LT, "Date");
    invoiceBtn = Form::radioButton(GroupBox2, "invoiceBtn", s.at(65, 388, 100, 20), Form::LT, "Invoice #");
    clientBtn = Form::radioButton(GroupBox2, "clientBtn", s.at(168, 338, 100, 20), Form::LT, "Client");
    projectBtn = Form::radioButton(GroupBox2, "projectBtn", s.at(168, 363, 100, 20), Form::LT, "Project");
    amountBtn = Form::radioButton(GroupBox2, "amountBtn", s.at(168, 388, 100, 20), Form::LT, "Amount");
    nosortBtn = Form::radioButton(GroupBox2, "nosortBtn", s.at(116, 413, 100, 20), Form::LT, "Don't sort");
    // Set before the handlers are connected, so gSortCol keeps its stored value. If that value
    // matches no button in Event_Open, this one remains on.
    nosortBtn->setChecked(true);

    Label30 = Form::label(tab, "Label30", p.at(358, 319, 161, 20), Form::LT, "Currency Symbol: ");
    Label30->setFont(bold(Label30));
    Label30->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text given here is a first filling; currencyField_Open replaces it with the stored
    // symbol before the constructor ends. The same goes for the rate, the billing time and the
    // invoice number.
    currencyField = Form::textField(tab, "currencyField", p.at(525, 317, 43, 22), Form::LT, "$");
    currencyField->setAlignment(Qt::AlignCenter);
    // The field is the validator's parent and deletes it.
    currencyField->setValidator(new CurrencySymbolValidator(currencyField));
    Label25 = Form::label(tab, "Label25", p.at(421, 349, 100, 20), Form::LT, "Default Rate:");
    Label25->setFont(bold(Label25));
    Label25->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextField1 = Form::textField(tab, "TextField1", p.at(526, 347, 43, 22), Form::LT, "50");
    TextField1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label28 = Form::label(tab, "Label28", p.at(331, 378, 190, 20), Form::LT, "Minimum Billing Time: ");
    Label28->setFont(bold(Label28));
    Label28->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MInTimeField = Form::textField(tab, "MInTimeField", p.at(525, 378, 43, 22), Form::LT, "00");
    MInTimeField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label29 = Form::label(tab, "Label29", p.at(533, 398, 36, 20), Form::LT, "mins.");
}

void PrefsWindow::buildInvoice(QWidget *tab)
{
    const Page p{tab, QPoint(0, 0)};

    Label22 = Form::label(tab, "Label22", p.at(100, 36, 400, 40), Form::LT, "Invoice Text");
    Label22->setFont(sized(24));
    Label22->setAlignment(Qt::AlignCenter);
    Label15 = Form::label(tab, "Label15", p.at(35, 79, 100, 20), Form::LT, "Company Name:");
    compnayNameField = Form::textField(tab, "compnayNameField", p.at(35, 102, 259, 22), Form::LT);
    compnayNameField->setPlaceholderText("Acme Services");
    Label9 = Form::label(tab, "Label9", p.at(306, 81, 100, 20), Form::LT, "Phone:");
    invPhoneField = Form::textField(tab, "invPhoneField", p.at(306, 102, 259, 22), Form::LT);
    invPhoneField->setPlaceholderText("222 555 1212");
    Label1 = Form::label(tab, "Label1", p.at(35, 136, 100, 20), Form::LT, "Name:");
    invNameField = Form::textField(tab, "invNameField", p.at(35, 158, 259, 22), Form::LT);
    invNameField->setPlaceholderText("Jane Doe");
    Label10 = Form::label(tab, "Label10", p.at(306, 134, 100, 20), Form::LT, "Email:");
    invEmailField = Form::textField(tab, "invEmailField", p.at(306, 157, 259, 22), Form::LT);
    invEmailField->setPlaceholderText("jane@example.com");
    Label7 = Form::label(tab, "Label7", p.at(35, 192, 100, 20), Form::LT, "Street Address:");
    invAddressField = Form::textField(tab, "invAddressField", p.at(35, 216, 259, 22), Form::LT);
    invAddressField->setPlaceholderText("1234 Main Street");
    Label8 = Form::label(tab, "Label8", p.at(306, 192, 222, 20), Form::LT, "City, Prov/State, Postal Code/ZIP:");
    invCityField = Form::textField(tab, "invCityField", p.at(306, 216, 259, 22), Form::LT);
    invCityField->setPlaceholderText("Springfield, ON  K1A 0B1");
    Label18 = Form::label(tab, "Label18", p.at(35, 250, 259, 20), Form::LT, "Footer Text:");
    FooterTextField = Form::textArea(tab, "FooterTextField", p.at(35, 275, 259, 79), Form::LT);
    FooterTextField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FooterTextField->setTabChangesFocus(true);
    FooterTextField->setAcceptRichText(false);
    Label2 = Form::label(tab, "Label2", p.at(36, 371, 189, 20), Form::LT, "Start numbering invoices from:");
    invNumFiled = Form::textField(tab, "invNumFiled", p.at(227, 370, 60, 22), Form::LT, "100000");
    invNumFiled->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    invNumFiled->setAttribute(Qt::WA_MacShowFocusRect, false);
    CheckBox1 =
        Form::checkBox(tab, "CheckBox1", p.at(36, 405, 259, 20), Form::LT, "Open invoices after creating them.");
    CheckBox1->setChecked(true);

    Label38 = Form::label(tab, "Label38", p.at(307, 250, 203, 20), Form::LT, "Invoice Header Image");
    Rectangle2 = Form::place(new RectangleShape(tab), "Rectangle2", p.at(306, 276, 253, 68), Form::LT);
    Rectangle2->setFillColor(Qt::transparent);
    Rectangle2->setBorderColor(QColor(121, 121, 121));
    Canvas1 = Form::place(new Canvas(tab), "Canvas1", p.at(307, 276, 251, 68), Form::LT);
    Label37 = Form::label(tab, "Label37", p.at(307, 349, 225, 20), Form::LT, "Image Size: 1060 pixels x 270 pixels");
    Label39 = Form::label(tab, "Label39", p.at(307, 372, 133, 20), Form::LT, "Resolution: 150 dpi");
    PushButton6 = Form::pushButton(tab, "PushButton6", p.at(452, 371, 80, 20), Form::LT, "Select");
    PushButton6->setAutoDefault(false);
    CheckBox2 = Form::checkBox(tab, "CheckBox2", p.at(307, 405, 194, 20), Form::LT, "Use default header");
}

void PrefsWindow::buildStyle(QWidget *tab)
{
    const Page p{tab, QPoint(0, 0)};

    Label34 = Form::label(tab, "Label34", p.at(104, 36, 400, 40), Form::LT, "Style Options");
    Label34->setFont(sized(24));
    Label34->setAlignment(Qt::AlignCenter);
    Label31 = Form::label(tab, "Label31", p.at(35, 88, 253, 20), Form::LT, "Invoice Header and Highlight Color");
    Label31->setFont(bold(Label31));
    sampleCanvas = Form::place(new PaintBox(tab, [this](QPainter &g) { sampleCanvas_Paint(g); }), "sampleCanvas",
                               p.at(33, 113, 325, 80), Form::LT);
    PushButton1 = Form::pushButton(tab, "PushButton1", p.at(382, 113, 110, 20), Form::LT, "Select Color");
    PushButton1->setAutoDefault(false);
    Label33 = Form::label(tab, "Label33", p.at(382, 145, 212, 35), Form::LT,
                          "Select a colour. Then close the colour picker.");
    Label33->setFont(sized(12));
    Label33->setWordWrap(true);
    Label33->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label32 = Form::label(tab, "Label32", p.at(33, 202, 165, 20), Form::LT, "Company Name Font:");
    Label32->setFont(bold(Label32));
    fontLabel = Form::label(tab, "fontLabel", p.at(183, 202, 175, 20), Form::LT, kDefaultFont);
    Label19 = Form::label(tab, "Label19", p.at(362, 201, 83, 20), Form::LT, "Font Size:");
    Label19->setFont(bold(Label19));
    Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PopupMenu1 = Form::popupMenu(tab, "PopupMenu1", p.at(457, 201, 56, 24), Form::LT);
    Rectangle1 = Form::place(new RectangleShape(tab), "Rectangle1", p.at(33, 225, 324, 23), Form::LT);
    Rectangle1->setFillColor(QColor(213, 213, 213));
    Rectangle1->setBorderColor(QColor(213, 213, 213));
    Label21 = Form::label(tab, "Label21", p.at(43, 226, 164, 20), Form::LT, "Select Header Font");
    Listbox1 = Form::place(new QListWidget(tab), "Listbox1", p.at(33, 247, 324, 200), Form::LT);
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox1->setUniformItemSizes(false);
    for (const QString &family : fontRows()) {
        auto *row = new QListWidgetItem(family, Listbox1);
        // Each font name shows in the face the documents print it in; a
        // name that is not installed says which face that is.
        const QString printed = PdfPage::printedFamily(family);
        QFont f(printed);
        f.setPixelSize(16);
        row->setFont(f);
        if (printed.compare(family, Qt::CaseInsensitive) != 0)
            row->setToolTip(
                QStringLiteral("%1 is not installed: invoices and reports print it in %2.").arg(family, printed));
    }
    Label17 = Form::label(tab, "Label17", p.at(382, 237, 178, 95), Form::LT,
                          "Adjust the font size to fit the company name within the rectangle to ensure that "
                          "it will fit properly on invoice headers. ");
    Label17->setFont(sized(12));
    Label17->setWordWrap(true);
    Label17->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label35 = Form::label(tab, "Label35", p.at(382, 321, 178, 20), Form::LT, "Project Window Header:");
    Label35->setFont(bold(Label35));
    PushButton5 = Form::pushButton(tab, "PushButton5", p.at(382, 350, 110, 20), Form::LT, "Select Color");
    PushButton5->setAutoDefault(false);
    Label36 = Form::label(tab, "Label36", p.at(382, 378, 212, 35), Form::LT,
                          "Select a colour. Then close the colour picker.");
    Label36->setFont(sized(12));
    Label36->setWordWrap(true);
    Label36->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    windowColorCanvas = Form::place(new PaintBox(tab, [this](QPainter &g) { windowColorCanvas_Paint(g); }),
                                    "windowColorCanvas", p.at(382, 416, 195, 31), Form::LT);
}

QStringList PrefsWindow::fontRows()
{
    return {"Adobe Caslon Pro",
            "Adobe Garamond Pro",
            "Arial",
            "Brush Script MT",
            "Chalkboard SE",
            "Comic Sans MS",
            "Copperplate",
            "Courier",
            "Geneva",
            "Gill Sans",
            "Helvetica",
            "Impact",
            "Monaco",
            "Myriad Pro",
            "Palatino",
            "Tahoma",
            "Times",
            "Verdana"};
}

void PrefsWindow::connectHandlers()
{
    connect(PushButton3, &QPushButton::clicked, this, &PrefsWindow::PushButton3_Action);
    connect(PushButton4, &QPushButton::clicked, this, &PrefsWindow::PushButton4_Action);

    connect(PushButton2, &QPushButton::clicked, this, &PrefsWindow::PushButton2_Action);
    auto whenChecked = [this](QRadioButton *b, void (PrefsWindow::*handler)()) {
        connect(b, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    whenChecked(RadioButton8, &PrefsWindow::RadioButton8_Action);
    whenChecked(RadioButton7, &PrefsWindow::RadioButton7_Action);
    whenChecked(statusBtn, &PrefsWindow::statusBtn_Action);
    whenChecked(DateBtn, &PrefsWindow::DateBtn_Action);
    whenChecked(invoiceBtn, &PrefsWindow::invoiceBtn_Action);
    whenChecked(clientBtn, &PrefsWindow::clientBtn_Action);
    whenChecked(projectBtn, &PrefsWindow::projectBtn_Action);
    whenChecked(amountBtn, &PrefsWindow::amountBtn_Action);
    whenChecked(nosortBtn, &PrefsWindow::nosortBtn_Action);
    connect(currencyField, &QLineEdit::textChanged, this, &PrefsWindow::currencyField_TextChange);
    connect(currencyField, &QLineEdit::inputRejected, this, [this] {
        QToolTip::showText(currencyField->mapToGlobal(QPoint(0, currencyField->height())),
                           QStringLiteral("A currency symbol cannot contain digits or signs."), currencyField);
    });
    connect(TextField1, &QLineEdit::textChanged, this, &PrefsWindow::TextField1_TextChange);
    connect(MInTimeField, &QLineEdit::textChanged, this, &PrefsWindow::MInTimeField_TextChange);

    connect(compnayNameField, &QLineEdit::textChanged, this, &PrefsWindow::compnayNameField_TextChange);
    connect(invNameField, &QLineEdit::textChanged, this, &PrefsWindow::invNameField_TextChange);
    connect(invAddressField, &QLineEdit::textChanged, this, &PrefsWindow::invAddressField_TextChange);
    connect(invCityField, &QLineEdit::textChanged, this, &PrefsWindow::invCityField_TextChange);
    connect(invPhoneField, &QLineEdit::textChanged, this, &PrefsWindow::invPhoneField_TextChange);
    connect(invEmailField, &QLineEdit::textChanged, this, &PrefsWindow::invEmailField_TextChange);
    connect(FooterTextField, &QTextEdit::textChanged, this, &PrefsWindow::FooterTextField_TextChange);
    connect(invNumFiled, &QLineEdit::textChanged, this, &PrefsWindow::invNumFiled_TextChange);
    connect(CheckBox1, &QCheckBox::toggled, this, &PrefsWindow::CheckBox1_Action);
    connect(PushButton6, &QPushButton::clicked, this, &PrefsWindow::PushButton6_Action);
    connect(CheckBox2, &QCheckBox::toggled, this, &PrefsWindow::CheckBox2_Action);

    connect(PushButton1, &QPushButton::clicked, this, &PrefsWindow::PushButton1_Action);
    connect(PushButton5, &QPushButton::clicked, this, &PrefsWindow::PushButton5_Action);
    connect(Listbox1, &QListWidget::itemSelectionChanged, this, &PrefsWindow::Listbox1_Change);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &PrefsWindow::PopupMenu1_Change);

    // A one-line field never holds a line break: one that is pasted in
    // becomes a blank as it arrives, and the setting follows at once.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
            const QString one = DocumentText::oneLine(text);
            if (one == text)
                return;
            const int cursor = field->cursorPosition();
            field->setText(one);
            field->setCursorPosition(qMin(cursor, int(one.size())));
        });
}

// ---- the window ------------------------------------------------------------------

void PrefsWindow::Event_Open()
{
    checkLocationButton();

    struct Sort {
        QRadioButton *button;
        qint64 value;
    };
    using namespace ProjectList;
    const Sort sorts[] = {{DateBtn, Date},     {invoiceBtn, Invoice},   {clientBtn, Client},  {projectBtn, Project},
                          {amountBtn, Amount}, {statusBtn, StatusCode}, {nosortBtn, Position}};
    for (const Sort &s : sorts)
        if (s.value == gSortCol)
            s.button->setChecked(true);

    MInTimeField_Open();
}

void PrefsWindow::Event_Close()
{
    // Closing writes nothing: every change is in the shared state already.
}

void PrefsWindow::fitPages(QPoint origin)
{
    // Remembered so that showEvent can tell whether the real corner differs from the one used.
    m_pageOrigin = origin;
    for (int i = 0; i < TabPanel1->count(); ++i)
        fitPage(TabPanel1->widget(i), origin);
}

void PrefsWindow::showEvent(QShowEvent *event)
{
    // The base class goes first so that the tab widget is laid out when its page is measured. The
    // current page speaks for the others, since they share the same area of the tab widget.
    QDialog::showEvent(event);
    const QPoint origin = TabPanel1->currentWidget()->mapTo(this, QPoint(0, 0));
    if (origin != m_pageOrigin)
        fitPages(origin);
}

void PrefsWindow::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QDialog::closeEvent(event);
}

void PrefsWindow::PushButton3_Action()
{
    close();
}

void PrefsWindow::PushButton4_Action()
{
    if (!gSavePrefs(true)) {
        Dialogs::warning(this, "The preferences could not be saved.",
                         QStringLiteral("%1\n%2\nYour changes are kept and saved again when Hourloom quits.")
                             .arg(QDir::toNativeSeparators(Prefs::filePath()), Prefs::lastError()));
        return;
    }
    gTellKept(Prefs::filePath(), Prefs::lastWrite());
    close();
}

// ---- General ------------------------------------------------------------------------

void PrefsWindow::Label24_Open()
{
    // With no folder chosen the label keeps its "Desktop" text. moveDataTo calls this again after
    // a move, when the path may have changed.
    if (!gInvoiceFolder.isEmpty())
        Label24->setText(QDir::toNativeSeparators(gInvoiceFolder));
}

void PrefsWindow::PushButton2_Action()
{
    const QString folder =
        Dialogs::chooseFolder(nullptr, "Choose Folder", "Select a folder to save invoices to. ", QString(), "Select");
    if (folder.isEmpty())
        return;
    // The setting keeps the path with Qt's forward slashes; the label alone shows the platform's
    // separators.
    gInvoiceFolder = folder;
    Label24->setText(QDir::toNativeSeparators(folder));
}

void PrefsWindow::checkLocationButton()
{
    // sameFolder follows links, so a root reached through a link is recognised as the folder it
    // leads to. If the root fits neither place, the buttons are left as they are.
    if (DataMove::sameFolder(gRootFolder, dropboxRoot())
        || (!DataMove::sameFolder(gRootFolder, Folders::applicationSupport())
            && QFileInfo(gRootFolder).fileName() == QLatin1String(DataLocation::kDropboxFolder)))
        RadioButton7->setChecked(true);
    else if (DataMove::sameFolder(gRootFolder, Folders::applicationSupport()))
        RadioButton8->setChecked(true);
}

void PrefsWindow::RadioButton8_Action()
{
    moveDataTo(Folders::applicationSupport(), QStringLiteral("the application data folder"));
}

void PrefsWindow::RadioButton7_Action()
{
    moveDataTo(dropboxRoot(), QStringLiteral("the Dropbox folder"));
}

void PrefsWindow::moveDataTo(const QString &root, const QString &where)
{
    if (DataMove::sameFolder(gRootFolder, root))
        return;
    const QString oldProgramFolder = gHRLFolder;
    const QString stays =
        QStringLiteral("Your data stays where it is, in %1.").arg(QDir::toNativeSeparators(gHRLFolder));

    // Open projects are saved where they were opened, and their windows
    // closed, before the folder moves or another one is taken: a window
    // left open would later remove its file from one folder and write it
    // into the other.
    const QFileInfo targetProgram(QDir(root).filePath(QLatin1String(DataLocation::kProgramFolder)));
    if (QFileInfo(root).isDir() && (targetProgram.isDir() || (!targetProgram.exists() && !targetProgram.isSymLink()))) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *s = qobject_cast<SessionWindow *>(w);
            if (!s)
                continue;
            const QString title = s->Title();
            if (!s->close()) {
                Dialogs::warning(this, QStringLiteral("Your data was not moved to %1.").arg(where),
                                 QStringLiteral("The project \"%1\" is still open; its window has to close first. "
                                                "%2 Nothing was changed.")
                                     .arg(title, stays));
                const QSignalBlocker quiet8(RadioButton8);
                const QSignalBlocker quiet7(RadioButton7);
                checkLocationButton();
                return;
            }
        }
    }

    const DataMove::Result r = DataMove::moveProgramFolder(gRootFolder, root);
    switch (r.outcome) {
    case DataMove::Outcome::SameRoot:
        return;
    case DataMove::Outcome::Moved: {
        const QString formerData = gDataFolder;
        DataMove::pointFoldersAt(root);
        // The lock and the single-instance name come along.
        SingleInstance::handOver(formerData, gDataFolder);
        // Whatever pointed into the old program folder points into the new one.
        gInvoiceFolder = DataMove::repointed(gInvoiceFolder, oldProgramFolder, gHRLFolder);
        gArchiveFolder = DataMove::repointed(gArchiveFolder, oldProgramFolder, gHRLFolder);
        Label24_Open();
        if (!r.warning.isEmpty())
            Dialogs::warning(this, QStringLiteral("Your data was moved to %1.").arg(where), r.warning);
        return;
    }
    case DataMove::Outcome::TargetTaken:
        if (QFileInfo(QDir(root).filePath(QLatin1String(DataLocation::kProgramFolder))).isDir()) {
            // A program folder is already there (another computer's, through
            // Dropbox): use it as it is and leave this one where it stands.
            // The client list goes to its own folder's file first, and then
            // shows the clients of the folder now in use.
            const QString targetData =
                QDir(targetProgram.filePath()).filePath(QLatin1String(DataLocation::kDataFolder));
            managerWindow *manager = gManagerOpen ? existing<managerWindow>() : nullptr;
            if (manager) {
                // The selection goes first: a selection that becomes empty
                // saves the list, and that must still go into this folder.
                manager->clientListbox->setSelectedRow(-1);
                // A file that could not be read is never written: that the
                // user was told when it was read.
                if (!manager->saveClients()
                    && !ListFile::isProtected(QDir(gDataFolder).filePath(QStringLiteral("Clients")))) {
                    // The other folder's list would take the place of edits
                    // that are nowhere on the disk.
                    Dialogs::warning(this, QStringLiteral("Your data was not moved to %1.").arg(where),
                                     QStringLiteral("The client list could not be saved in %1, and its changes "
                                                    "would be lost. %2 Nothing was changed.")
                                         .arg(QDir::toNativeSeparators(gDataFolder), stays));
                    break;
                }
            }
            // The lock and the single-instance name go there next; a copy
            // of the program that runs on that folder keeps it.
            if (!SingleInstance::handOver(gDataFolder, targetData)) {
                Dialogs::warning(this,
                                 QStringLiteral("Hourloom is already running on the folder \"%1\" in %2.")
                                     .arg(QLatin1String(DataLocation::kProgramFolder), where),
                                 QStringLiteral("%1 Nothing was changed.").arg(stays));
                break;
            }
            const QString former = QDir::toNativeSeparators(gHRLFolder);
            const QString formerData = gDataFolder;
            DataMove::pointFoldersAt(root);
            if (manager)
                manager->loadClients();
            Dialogs::message(this,
                             QStringLiteral("Hourloom now uses the folder \"%1\" that was already in %2. "
                                            "Your former folder stays where it was, in %3.")
                                 .arg(QLatin1String(DataLocation::kProgramFolder), where, former));
            carryHeaderImage(formerData);
            return;
        }
        Dialogs::warning(this,
                         QStringLiteral("There is already an item named \"%1\" in %2.")
                             .arg(QLatin1String(DataLocation::kProgramFolder), where),
                         QStringLiteral("%1 Nothing was moved or changed.").arg(stays));
        break;
    case DataMove::Outcome::NoTargetRoot:
        Dialogs::warning(this, QStringLiteral("There is no folder %1.").arg(QDir::toNativeSeparators(root)),
                         QStringLiteral("%1 Nothing was moved.").arg(stays));
        break;
    case DataMove::Outcome::NoProgramFolder:
        Dialogs::warning(this,
                         QStringLiteral("The program folder %1 is missing.").arg(QDir::toNativeSeparators(gHRLFolder)),
                         QStringLiteral("Nothing was moved."));
        break;
    case DataMove::Outcome::Failed:
        Dialogs::warning(this, QStringLiteral("Your data could not be moved to %1.").arg(where),
                         QStringLiteral("%1\n%2 Nothing was changed.").arg(r.error, stays));
        break;
    }
    // Refused: the buttons show where the data is.
    const QSignalBlocker quiet8(RadioButton8);
    const QSignalBlocker quiet7(RadioButton7);
    checkLocationButton();
}

void PrefsWindow::carryHeaderImage(const QString &formerDataFolder)
{
    if (gInvoiceImageName.isEmpty())
        return;
    // The next start reads the picture from the data folder in use.
    QDir().mkpath(gDataFolder);
    const QString copy = Folders::child(formerDataFolder, gInvoiceImageName);
    const HeaderImage::Choice c = HeaderImage::choose(copy, gDataFolder);
    if (c.ok) {
        gInvoiceImageName = c.name;
        gInvoiceImage = c.image;
        return;
    }
    if (CheckBox2->isChecked())
        CheckBox2_Action();
    else
        CheckBox2->setChecked(true);
    Dialogs::warning(this, QStringLiteral("Your invoices now use the default header."),
                     QStringLiteral("The header picture %1 could not be copied into %2. %3 The picture stays "
                                    "where it was.")
                         .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(gDataFolder),
                              c.notAPicture ? QStringLiteral("It could not be read as a picture.") : c.error));
}

void PrefsWindow::currencyField_Open()
{
    // The pattern of the text fields: fill quietly, then run the change handler once. The setting
    // thereby ends up equal to what the field shows, whether or not the text changed.
    setTextQuietly(currencyField, gCurrency);
    currencyField_TextChange();
}

void PrefsWindow::currencyField_TextChange()
{
    gCurrency = currencyField->text();
}

void PrefsWindow::TextField1_Open()
{
    // An empty rate is shown as 50, and the handler call below stores that 50, so opening the
    // dialog is enough to give the setting a value.
    setTextQuietly(TextField1, gDefaultRate.isEmpty() ? QStringLiteral("50") : gDefaultRate);
    TextField1_TextChange();
}

void PrefsWindow::TextField1_TextChange()
{
    gDefaultRate = TextField1->text();
}

void PrefsWindow::MInTimeField_Open()
{
    // Zero is shown as "00", the same text the field is built with.
    setTextQuietly(MInTimeField, gMinTime == 0 ? QStringLiteral("00") : QString::number(gMinTime));
    MInTimeField_TextChange();
}

void PrefsWindow::MInTimeField_TextChange()
{
    // Runs on each change of the text, so the setting follows the field while a number is still
    // half typed.
    gMinTime = NewProjectText::invoiceCounterFromText(MInTimeField->text());
}

void PrefsWindow::statusBtn_Action()
{
    gSortCol = ProjectList::StatusCode;
}
void PrefsWindow::DateBtn_Action()
{
    gSortCol = ProjectList::Date;
}
void PrefsWindow::invoiceBtn_Action()
{
    gSortCol = ProjectList::Invoice;
}
void PrefsWindow::clientBtn_Action()
{
    gSortCol = ProjectList::Client;
}
void PrefsWindow::projectBtn_Action()
{
    gSortCol = ProjectList::Project;
}
void PrefsWindow::amountBtn_Action()
{
    gSortCol = ProjectList::Amount;
}
void PrefsWindow::nosortBtn_Action()
{
    gSortCol = ProjectList::Position;
}

// ---- Invoice --------------------------------------------------------------------------

void PrefsWindow::compnayNameField_Open()
{
    setTextQuietly(compnayNameField, gCompanyName);
    compnayNameField_TextChange();
}

// Besides storing the name, this keeps the two headers of an open manager window in step while the
// user types.
void PrefsWindow::compnayNameField_TextChange()
{
    gCompanyName = compnayNameField->text();
    if (!gManagerOpen)
        return;   // naming the manager would create it
    // While the name is empty the headers show their own titles, as the
    // manager window does when it is created.
    if (managerWindow *manager = existing<managerWindow>()) {
        manager->OwnerNameProjects1->setText(gCompanyName.isEmpty() ? QStringLiteral("Clients") : gCompanyName);
        manager->OwnerNameProjects->setText(gCompanyName.isEmpty() ? QStringLiteral("Projects") : gCompanyName);
    }
}

void PrefsWindow::invNameField_Open()
{
    setTextQuietly(invNameField, gName);
    invNameField_TextChange();
}

void PrefsWindow::invNameField_TextChange()
{
    gName = invNameField->text();
}

void PrefsWindow::invAddressField_Open()
{
    setTextQuietly(invAddressField, gStreetAddress);
    invAddressField_TextChange();
}

void PrefsWindow::invAddressField_TextChange()
{
    gStreetAddress = invAddressField->text();
}

void PrefsWindow::invCityField_Open()
{
    setTextQuietly(invCityField, gCity_Code);
    invCityField_TextChange();
}

void PrefsWindow::invCityField_TextChange()
{
    gCity_Code = invCityField->text();
}

void PrefsWindow::invPhoneField_Open()
{
    setTextQuietly(invPhoneField, gPhone);
    invPhoneField_TextChange();
}

void PrefsWindow::invPhoneField_TextChange()
{
    gPhone = invPhoneField->text();
}

void PrefsWindow::invEmailField_Open()
{
    setTextQuietly(invEmailField, gEmail);
    invEmailField_TextChange();
}

void PrefsWindow::invEmailField_TextChange()
{
    gEmail = invEmailField->text();
}

void PrefsWindow::FooterTextField_Open()
{
    {
        const QSignalBlocker quiet(FooterTextField);
        m_footerShown.show(FooterTextField, gFooterText, gFooterText);
    }
    FooterTextField_TextChange();
}

void PrefsWindow::FooterTextField_TextChange()
{
    gFooterText = m_footerShown.unedited(FooterTextField) ? m_footerShown.kept() : Form::plainText(FooterTextField);
}

void PrefsWindow::invNumFiled_Open()
{
    // The number is turned into text and read back by the handler below, so gInvoiceNumber becomes
    // what the field's text says.
    setTextQuietly(invNumFiled, NewProjectText::invoiceNumberText(gInvoiceNumber));
    invNumFiled_TextChange();
}

void PrefsWindow::invNumFiled_TextChange()
{
    gInvoiceNumber = NewProjectText::invoiceCounterFromText(invNumFiled->text());
}

void PrefsWindow::CheckBox1_Open()
{
    setCheckedQuietly(CheckBox1, gOpenInvoice);
    CheckBox1_Action();
}

void PrefsWindow::CheckBox1_Action()
{
    gOpenInvoice = CheckBox1->isChecked();
}

void PrefsWindow::Canvas1_Open()
{
    // CheckBox2 is still unchecked when the dialog opens, so checking it is a real change and its
    // handler clears the stored name.
    if (!gInvoiceImage.isNull())
        showPreview(gInvoiceImage);
    else
        CheckBox2->setChecked(true);   // drops a name whose copy could not be read
}

void PrefsWindow::showPreview(const QImage &image)
{
    const int W = Canvas1->width();
    const int H = Canvas1->height();
    // A 300 by 300 picture in the 251 by 68 canvas gives min(0.837, 0.227), so it is drawn 68 by
    // 68 at the left edge and the rest stays transparent.
    const double f = HeaderImage::previewScale(image.width(), image.height(), W, H);
    QPixmap preview(W, H);
    // A new pixmap's contents are undefined, and the scaled picture may leave part of it
    // uncovered.
    preview.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // pixmap is copied.
        QPainter g(&preview);
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(QRectF(0, 0, image.width() * f, image.height() * f), image);
    }
    m_preview = preview;
    // The canvas is handed the address of m_preview, so the picture is kept in a member; the local
    // pixmap is gone when this method returns.
    Canvas1->setBackdrop(&m_preview);
    Canvas1->update();
}

void PrefsWindow::PushButton6_Action()
{
    // Any file may be chosen: what is no picture is told after the choice.
    const QString path = Dialogs::openFile(this, "Select an Image file", QString(), Folders::pictures());
    if (path.isEmpty())
        return;
    const HeaderImage::Choice choice = HeaderImage::choose(path, gDataFolder);
    if (choice.notAPicture) {
        Dialogs::message(this, "Open failed!");
        return;
    }
    if (!choice.ok) {
        Dialogs::warning(this, "The picture could not be kept for your invoices.", choice.error);
        return;
    }
    showPreview(choice.image);
    gInvoiceImageName = choice.name;
    gInvoiceImage = choice.image;
    CheckBox2->setChecked(false);
}

void PrefsWindow::CheckBox2_Action()
{
    if (!CheckBox2->isChecked())
        return;   // the former picture is not brought back
    // Forgets the picture and its name but deletes no file; the copy stays in the data folder.
    gInvoiceImage = QImage();
    gInvoiceImageName.clear();
    // The canvas lets go of the pixmap before m_preview is emptied.
    Canvas1->setBackdrop(nullptr);
    m_preview = QPixmap();
}

// ---- Style Options ------------------------------------------------------------------------

void PrefsWindow::PushButton1_Action()
{
    if (const std::optional<QColor> c = Dialogs::chooseColour(this, gInvoiceColour, "Select a Color");
        c && c->isValid())
        gInvoiceColour = QColor(c->red(), c->green(), c->blue());
    sampleCanvas->update();
}

void PrefsWindow::PushButton5_Action()
{
    if (const std::optional<QColor> c = Dialogs::chooseColour(this, gSessionWindowColour, "Select a Color");
        c && c->isValid())
        gSessionWindowColour = QColor(c->red(), c->green(), c->blue());
    windowColorCanvas->update();
}

void PrefsWindow::sampleCanvas_Paint(QPainter &g)
{
    // Fills the whole box first, since the widget has no background of its own, and then draws
    // white text on the header colour.
    g.fillRect(QRect(0, 0, sampleCanvas->width(), sampleCanvas->height()), gInvoiceColour);
    g.setPen(QColor(255, 255, 255));
    QFont f(gHeaderfont.isEmpty() ? QString::fromLatin1(kDefaultFont) : gHeaderfont);
    // Zero means no size was chosen and gives 24. Other values are held between 1 and 2000, so -5
    // gives 1 and 5000 gives 2000: setPixelSize needs a positive size, and the limit also makes
    // the narrowing to int exact.
    f.setPixelSize(int(qBound(qint64(1), gFSize == 0 ? qint64(24) : gFSize, qint64(2000))));
    g.setFont(f);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    g.drawText(QPointF(20, 40), gCompanyName.isEmpty() ? QStringLiteral("Invoice") : gCompanyName);
}

void PrefsWindow::windowColorCanvas_Paint(QPainter &g)
{
    g.fillRect(QRect(0, 0, windowColorCanvas->width(), windowColorCanvas->height()), gSessionWindowColour);
}

void PrefsWindow::Listbox1_Open()
{
    // With no stored font no row is selected, and fontLabel keeps the default name it was built
    // with.
    if (gHeaderfont.isEmpty())
        return;
    for (int i = 0; i < Listbox1->count(); ++i) {
        if (Listbox1->item(i)->text() == gHeaderfont) {
            // Selecting the row runs Listbox1_Change, which stores the same name again and puts it
            // into fontLabel.
            Listbox1->setCurrentRow(i);
            Listbox1->scrollToItem(Listbox1->item(i), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

void PrefsWindow::Listbox1_Change()
{
    const QList<QListWidgetItem *> selected = Listbox1->selectedItems();
    // Clearing the selection empties the setting, and the sample then falls back to the default
    // font.
    gHeaderfont = selected.isEmpty() ? QString() : selected.first()->text();
    sampleCanvas->update();
    fontLabel->setText(gHeaderfont);
}

void PrefsWindow::PopupMenu1_Open()
{
    {
        const QSignalBlocker quiet(PopupMenu1);
        PopupMenu1->clear();
        for (int size = 16; size <= 36; size += 2)
            PopupMenu1->addItem(QString::number(size));
        // Adding the first item to an empty box makes it current. Going back to -1 means that
        // choosing index 0, for a stored 16, is a change again and reaches PopupMenu1_Change.
        PopupMenu1->setCurrentIndex(-1);
    }
    // Signals are on again here. The list runs 16, 18, 20 and so on up to 36, so index 2 is 20,
    // and the handler stores 20 in place of the zero. A stored size not in the list, such as 17,
    // gives index -1: the box shows nothing and the setting is kept.
    if (gFSize == 0)
        PopupMenu1->setCurrentIndex(2);
    else
        PopupMenu1->setCurrentIndex(PopupMenu1->findText(QString::number(gFSize)));
}

void PrefsWindow::PopupMenu1_Change()
{
    // With no entry chosen the text is empty and would be read as 0, which would overwrite the
    // stored size.
    if (PopupMenu1->currentIndex() < 0)
        return;
    gFSize = PopupMenu1->currentText().toLongLong();
    sampleCanvas->update();
}
