#pragma once
// The client import dialog "Data Import": the user says which field of a
// comma-separated file holds each client detail, and "Import" appends one
// client row per record to the manager's client list. It writes no file;
// the rows reach the clients file with the manager's next save. A movable
// modal window reached with single<CustomImportWindow>(); closing it
// destroys it, so every opening starts from the defaults.
#include "manager/csv_import.h"

#include <QDialog>

class ListBox;
class QFile;
class QLabel;
class QLineEdit;
class QPushButton;

class CustomImportWindow : public QDialog {
    Q_OBJECT
public:
    CustomImportWindow();

    QLabel *StaticText8 = nullptr;
    QLabel *StaticText12 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText5 = nullptr;
    QLabel *StaticText6 = nullptr;
    QLabel *StaticText7 = nullptr;
    QLineEdit *EditField1 = nullptr;      // Company
    QLineEdit *EditField2 = nullptr;      // First Name
    QLineEdit *EditField3 = nullptr;      // Last Name
    QLineEdit *EditField4 = nullptr;      // Email
    QLineEdit *EditField5 = nullptr;      // Phone
    QLineEdit *EditField6 = nullptr;      // Address
    QPushButton *PushButton2 = nullptr;   // "Cancel"
    QPushButton *PushButton1 = nullptr;   // "Import"

    void PushButton1_Action();
    void PushButton2_Action();

    // How long an import runs before its progress dialog shows (Qt's own
    // estimate decides within it); tests set 0 to have it show at once.
    static inline int progressShowsAfterMs = 500;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Appends a client row per record of the open file to the list; closes
    // the dialog when it is done, or tells why no client was added.
    void importFile(QFile &file, const CsvImport::Columns &columns, ListBox *list);
};
