#pragma once
// The preferences window: every setting of the preferences file, on three
// tabs ("General", "Invoice", "Style Options"), and the data location.
//
// The window keeps no copy of any setting: each control shows its setting
// when the window opens and writes it into the shared state the moment it
// changes. "Cancel" and the close box only close the window; "Save" also
// writes the preferences file. A movable modal window reached with
// single<PrefsWindow>(); closing it destroys it.
#include "app/form.h"

#include <QDialog>
#include <QPixmap>

class Canvas;
class RectangleShape;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

class PrefsWindow : public QDialog {
    Q_OBJECT
public:
    PrefsWindow();

    // ---- the window itself -------------------------------------------------
    QTabWidget *TabPanel1 = nullptr;      // tabs "General", "Invoice", "Style Options"
    QPushButton *PushButton3 = nullptr;   // "Cancel"
    QPushButton *PushButton4 = nullptr;   // "Save"

    // ---- "General" --------------------------------------------------------------
    QLabel *Label23 = nullptr;              // "General Preferences"
    QLabel *Label12 = nullptr;              // "Optional: Click the Choose Folder button ..."
    QLabel *Label4 = nullptr;               // "Invoices Folder:"
    QLabel *Label24 = nullptr;              // the invoice folder
    QPushButton *PushButton2 = nullptr;     // "Choose Folder"
    QGroupBox *GroupBox1 = nullptr;         // frame of the data folder choice
    QLabel *Label13 = nullptr;              // "Optional: Select a folder to save your data to."
    QLabel *Label5 = nullptr;               // "Data Folder:"
    QRadioButton *RadioButton8 = nullptr;   // "Default"
    QRadioButton *RadioButton7 = nullptr;   // "Dropbox"
    QLabel *Label27 = nullptr;              // "Makes data available to Hourloom on all computers ..."
    QLabel *Label20 = nullptr;              // "Sort Projects List by:"
    QGroupBox *GroupBox2 = nullptr;         // frame of the sort choice
    QRadioButton *statusBtn = nullptr;
    QRadioButton *DateBtn = nullptr;
    QRadioButton *invoiceBtn = nullptr;
    QRadioButton *clientBtn = nullptr;
    QRadioButton *projectBtn = nullptr;
    QRadioButton *amountBtn = nullptr;
    QRadioButton *nosortBtn = nullptr;
    QLabel *Label30 = nullptr;   // "Currency Symbol:"
    QLineEdit *currencyField = nullptr;
    QLabel *Label25 = nullptr;         // "Default Rate:"
    QLineEdit *TextField1 = nullptr;   // the default rate
    QLabel *Label28 = nullptr;         // "Minimum Billing Time:"
    QLineEdit *MInTimeField = nullptr;
    QLabel *Label29 = nullptr;   // "mins."

    // ---- "Invoice" ---------------------------------------------------------------
    QLabel *Label22 = nullptr;   // "Invoice Text"
    QLabel *Label15 = nullptr;   // "Company Name:"
    QLineEdit *compnayNameField = nullptr;
    QLabel *Label9 = nullptr;   // "Phone:"
    QLineEdit *invPhoneField = nullptr;
    QLabel *Label1 = nullptr;   // "Name:"
    QLineEdit *invNameField = nullptr;
    QLabel *Label10 = nullptr;   // "Email:"
    QLineEdit *invEmailField = nullptr;
    QLabel *Label7 = nullptr;   // "Street Address:"
    QLineEdit *invAddressField = nullptr;
    QLabel *Label8 = nullptr;   // "City, Prov/State, Postal Code/ZIP:"
    QLineEdit *invCityField = nullptr;
    QLabel *Label18 = nullptr;   // "Footer Text:"
    QTextEdit *FooterTextField = nullptr;
    QLabel *Label2 = nullptr;   // "Start numbering invoices from:"
    QLineEdit *invNumFiled = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Open invoices after creating them."
    // the header image
    QLabel *Label38 = nullptr;              // "Invoice Header Image"
    RectangleShape *Rectangle2 = nullptr;   // grey frame around the preview
    Canvas *Canvas1 = nullptr;              // the preview
    QLabel *Label37 = nullptr;              // "Image Size: 1060 pixels x 270 pixels"
    QLabel *Label39 = nullptr;              // "Resolution: 150 dpi"
    QPushButton *PushButton6 = nullptr;     // "Select"
    QCheckBox *CheckBox2 = nullptr;         // "Use default header"

    // ---- "Style Options" ----------------------------------------------------------
    QLabel *Label34 = nullptr;   // "Style Options"
    QLabel *Label31 = nullptr;   // "Invoice Header and Highlight Color"
    QWidget *sampleCanvas = nullptr;
    QPushButton *PushButton1 = nullptr;   // invoice colour
    QLabel *Label33 = nullptr;            // "Select a colour. Then close the colour picker."
    QLabel *Label32 = nullptr;            // "Company Name Font:"
    QLabel *fontLabel = nullptr;
    QLabel *Label19 = nullptr;              // "Font Size:"
    QComboBox *PopupMenu1 = nullptr;        // the company name's size
    RectangleShape *Rectangle1 = nullptr;   // grey band behind Label21
    QLabel *Label21 = nullptr;              // "Select Header Font"
    QListWidget *Listbox1 = nullptr;        // the company name's font
    QLabel *Label17 = nullptr;              // "Adjust the font size to fit ..."
    QLabel *Label35 = nullptr;              // "Project Window Header:"
    QPushButton *PushButton5 = nullptr;     // project window colour
    QLabel *Label36 = nullptr;              // "Select a colour. Then close the colour picker."
    QWidget *windowColorCanvas = nullptr;

    // ---- handlers -------------------------------------------------------------------
    void Event_Open();
    void Event_Close();
    void PushButton3_Action();
    void PushButton4_Action();

    void Label24_Open();
    void PushButton2_Action();
    void RadioButton8_Action();
    void RadioButton7_Action();
    void currencyField_Open();
    void currencyField_TextChange();
    void TextField1_Open();
    void TextField1_TextChange();
    void MInTimeField_Open();
    void MInTimeField_TextChange();
    void statusBtn_Action();
    void DateBtn_Action();
    void invoiceBtn_Action();
    void clientBtn_Action();
    void projectBtn_Action();
    void amountBtn_Action();
    void nosortBtn_Action();

    void compnayNameField_Open();
    void compnayNameField_TextChange();
    void invNameField_Open();
    void invNameField_TextChange();
    void invAddressField_Open();
    void invAddressField_TextChange();
    void invCityField_Open();
    void invCityField_TextChange();
    void invPhoneField_Open();
    void invPhoneField_TextChange();
    void invEmailField_Open();
    void invEmailField_TextChange();
    void FooterTextField_Open();
    void FooterTextField_TextChange();
    void invNumFiled_Open();
    void invNumFiled_TextChange();
    void CheckBox1_Open();
    void CheckBox1_Action();
    void Canvas1_Open();
    void PushButton6_Action();
    void CheckBox2_Action();

    void PushButton1_Action();
    void PushButton5_Action();
    void sampleCanvas_Paint(class QPainter &g);
    void windowColorCanvas_Paint(QPainter &g);
    void Listbox1_Open();
    void Listbox1_Change();
    void PopupMenu1_Open();
    void PopupMenu1_Change();

    // The rows of the font list: the header fonts offered, whether installed
    // or not.
    static QStringList fontRows();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildGeneral(QWidget *tab);
    void buildInvoice(QWidget *tab);
    void buildStyle(QWidget *tab);
    void connectHandlers();
    void fitPages(QPoint origin);
    // Moves the program folder into the root of the button just checked.
    void moveDataTo(const QString &root, const QString &where);
    // After a switch to a program folder that was already there: the header
    // picture's copy goes into its data folder too, or the default header
    // is used, and the user is told.
    void carryHeaderImage(const QString &formerDataFolder);
    void checkLocationButton();
    void showPreview(const QImage &image);

    QPixmap m_preview;   // the preview's backdrop
    // The footer as the field was given it: kept while the field is unedited.
    Form::KeptText m_footerShown;
    QPoint m_pageOrigin;   // where the tab pages start in the window
};
