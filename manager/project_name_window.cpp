#include "manager/project_name_window.h"

#include "app/dialogs.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/pictures.h"
#include "app/prefs_file.h"
#include "app/single_window.h"
#include "ledger/money.h"
#include "ledger/project_file.h"
#include "manager/client_text.h"
#include "manager/manager_window.h"
#include "manager/project_list.h"
#include "project/session_window.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>

ProjectNameWindow::ProjectNameWindow() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("ProjectNameWindow");
    setWindowTitle("New Project");
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(556, 229);
    Form::setDesignSize(this, {556, 229});

    Label2 = Form::label(this, "Label2", {214, 20, 100, 20}, Form::LT, "Select Client:");
    PopupMenu1 = Form::popupMenu(this, "PopupMenu1", {214, 44, 285, 20}, Form::LT);
    Label1 = Form::label(this, "Label1", {214, 82, 178, 20}, Form::LT, "New Project Name:");
    projectNameField = Form::textField(this, "projectNameField", {214, 105, 285, 22}, Form::LT);
    Label5 = Form::label(this, "Label5", {214, 146, 110, 20}, Form::LT, "Invoice Number: ");
    newProjNumberField = Form::textField(this, "newProjNumberField", {374, 144, 125, 22}, Form::LT);
    newProjNumberField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Canvas1 = Form::place(new QLabel(this), "Canvas1", {57, 54, 131, 100}, Form::LT);
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setAttribute(Qt::WA_TranslucentBackground);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    if (const QPixmap *picture = Pictures::FolderIconPlus128())
        Canvas1->setPixmap(*picture);
    PushButton2 = Form::pushButton(this, "PushButton2", {326, 189, 80, 20}, Form::LT, "Cancel");
    PushButton1 = Form::pushButton(this, "PushButton1", {419, 189, 80, 20}, Form::LT, "Create");
    PushButton1->setDefault(true);
    PushButton1->setEnabled(false);
    PushButton2->setAutoDefault(false);

    // Keyboard order follows the form's tab indexes: the name field first.
    setTabOrder(projectNameField, PushButton1);
    setTabOrder(PushButton1, PopupMenu1);
    setTabOrder(PopupMenu1, newProjNumberField);
    setTabOrder(newProjNumberField, PushButton2);
    projectNameField->setFocus();

    connect(projectNameField, &QLineEdit::textChanged, this, &ProjectNameWindow::projectNameField_TextChange);
    connect(newProjNumberField, &QLineEdit::textChanged, this, &ProjectNameWindow::newProjNumberField_TextChange);
    connect(PushButton1, &QPushButton::clicked, this, &ProjectNameWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &ProjectNameWindow::PushButton2_Action);

    PopupMenu1_Open();
    newProjNumberField_Open();
}

void ProjectNameWindow::PopupMenu1_Open()
{
    // Without a data folder the popup stays empty with index -1, and PushButton1_Action then
    // returns at its first test.
    if (gDataFolder.isEmpty())
        return;
    gLoadPopup(PopupMenu1, QDir(gDataFolder).filePath("Clients"));
    if (PopupMenu1->count() > 0)
        PopupMenu1->setCurrentIndex(0);
}

void ProjectNameWindow::newProjNumberField_Open()
{
    // Never a number a project already bears, even when the counter fell
    // behind the files (an older preferences file, another computer).
    QStringList files;
    if (!gHRLFolder.isEmpty())
        files = QDir(gHRLFolder).entryList(QDir::Files);
    gInvoiceNumber = NewProjectText::nextFreeInvoiceNumber(gInvoiceNumber, NewProjectText::takenInvoiceNumbers(files));
    m_proposed = gInvoiceNumber;
    newProjNumberField->setText(NewProjectText::invoiceNumberText(gInvoiceNumber));
}

void ProjectNameWindow::projectNameField_TextChange()
{
    PushButton1->setEnabled(NewProjectText::createEnabled(PopupMenu1->currentIndex(), projectNameField->text()));
}

void ProjectNameWindow::newProjNumberField_TextChange()
{
    gInvoiceNumber = NewProjectText::invoiceCounterFromText(newProjNumberField->text());
}

void ProjectNameWindow::PushButton1_Action()
{
    if (PopupMenu1->currentIndex() < 0 || projectNameField->text().isEmpty())
        return;
    const QString client = PopupMenu1->currentText();
    const QString name = projectNameField->text();
    const QString number = newProjNumberField->text();

    // Each of the three goes into the project file name, which has no escape.
    if (name.trimmed().isEmpty()) {
        Dialogs::message(this, "Please type a name for the project.");
        return;
    }
    if (const QString problem = fileNameFieldProblem(name); !problem.isEmpty()) {
        Dialogs::warning(this, "This project name cannot be used.", problem);
        return;
    }
    if (const QString problem = fileNameFieldProblem(client); !problem.isEmpty()) {
        Dialogs::warning(this, QStringLiteral("The client \u201C%1\u201D cannot be used for a project.").arg(client),
                         problem + " Change the company on the Clients tab first.");
        return;
    }
    // An empty number is allowed; the number may not break the name either.
    if (!number.isEmpty() && !fileNameFieldProblem(number).isEmpty()) {
        Dialogs::warning(this, "This invoice number cannot be used.",
                         "The invoice number cannot contain \"|\", \"/\", line breaks or tabs.");
        return;
    }
    if (gHRLFolder.isEmpty() || !QFileInfo(gHRLFolder).isDir()) {
        Dialogs::warning(this, "The project could not be created.", "The program folder is missing.");
        return;
    }

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString fileName = toFileName(ProjectFileName{0, today, client, name, number});
    const QString file = QDir(gHRLFolder).filePath(fileName);
    if (QFileInfo::exists(file)) {
        Dialogs::message(this, "A project with this name, client, date and invoice number already exists.");
        return;
    }

    gNewProject = true;
    auto clearFlag = qScopeGuard([] { gNewProject = false; });

    auto *w = new SessionWindow();
    w->myFile = file;
    w->loadProject(file);
    w->setTitle(name);
    w->clientNameLabel->setText(client);
    w->startDateField->setText(today);
    w->projectNumberLabel->setText(number);
    w->StatusPopup->setCurrentIndex(0);
    w->rateField->setText(gDefaultRate);
    if (gManagerOpen)
        single<managerWindow>()->giveClientDetails(w, client);

    // The first project file has no lines; the window fills it when it first
    // saves. It is made only where no file is, so no other project's file is
    // ever emptied. When it cannot be made, nothing of the project is kept.
    if (!QFileInfo::exists(w->myFile)) {
        QFile f(w->myFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QString why = f.errorString();
            delete w;   // never shown, nothing saved
            gNewProject = false;
            Dialogs::warning(this, "The project could not be created.",
                             QStringLiteral("Its file could not be made in the program folder: %1.").arg(why));
            return;
        }
    }
    // The project has taken its number: the counter is on disk at once, so
    // a program killed from here on never hands the number out again.
    m_created = true;
    if (gSavePrefs())
        gTellKept(Prefs::filePath(), Prefs::lastWrite());
    else if (!gQuiting)
        Dialogs::warning(this, "The invoice number counter could not be saved.",
                         QStringLiteral("%1 It is saved again when Hourloom quits.").arg(Prefs::lastError()));
    w->show();

    if (gManagerOpen) {
        ListBox *list = single<managerWindow>()->ProjectListBox;
        const int row = list->addRow(ProjectList::rowCells(fileName, formatMoney(0), list->rowCount()));
        list->setRowPicture(row, Pictures::clockIcon());
    }

    gNewProject = false;
    close();
}

void ProjectNameWindow::PushButton2_Action()
{
    close();
}

void ProjectNameWindow::done(int result)
{
    if (!m_created)
        gInvoiceNumber = m_proposed;
    QDialog::done(result);
}

void ProjectNameWindow::keyPressEvent(QKeyEvent *event)
{
    // No button answers the Escape key.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape by rejecting the dialog. Other keys go on to it, among them
        // Return, which it turns into a click on the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
