/*
 * Asks for a new project name and hands it to one project window as its title. openFor brings up
 * the single rename window and points it at the project window that asked. The Rename button then
 * checks the typed name, first its characters and then whether its file would collide with another
 * project's, and either reports the problem and stays open or sets the title and closes. The
 * project window is held by a guarded pointer and its destruction closes this window, so a handler
 * must test m_window before using it.
 */
#include "project/rename_window.h"

#include "app/dialogs.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/single_window.h"
#include "ledger/project_file.h"
#include "project/session_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RenameWindow::RenameWindow()
{
    setObjectName("RenameWindow");
    setWindowTitle("Rename Project");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName("content");
    setCentralWidget(content);
    Form::setDesignSize(content, {446, 130});
    resize(446, 130);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    TextField1 = Form::textField(content, "TextField1", {123, 31, 287, 22}, Form::LT);
    TextField1->setFrame(true);
    PushButton1 = Form::pushButton(content, "PushButton1", {330, 73, 80, 20}, Form::LT, "Rename");
    Label1 = Form::label(content, "Label1", {20, 31, 100, 20}, Form::LT, "Project Name:");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PushButton2 = Form::pushButton(content, "PushButton2", {238, 73, 80, 20}, Form::LT, "Cancel");
    for (QPushButton *b : {PushButton1, PushButton2}) {
        b->setAutoDefault(false);   // Return presses neither button
        b->setDefault(false);
    }
    setTabOrder(TextField1, PushButton2);
    setTabOrder(PushButton2, PushButton1);

    connect(PushButton1, &QPushButton::clicked, this, &RenameWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &RenameWindow::PushButton2_Action);
}

RenameWindow *RenameWindow::openFor(SessionWindow *window)
{
    if (!window)
        return nullptr;
    RenameWindow *w = single<RenameWindow>();
    w->setProjectWindow(window);
    w->show();
    w->raise();
    w->activateWindow();
    w->TextField1->setFocus();
    return w;
}

void RenameWindow::setProjectWindow(SessionWindow *window)
{
    if (m_window == window)
        return;
    // The connection to the former project window has to go, or the end of that project would
    // close this window while it serves another.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    // With its project gone there is nothing left to rename.
    connect(window, &QObject::destroyed, this, [this] {
        m_window = nullptr;
        close();
    });
}

QString RenameWindow::nameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please type a name for the project.");
    if (!fileNameFieldProblem(name).isEmpty())
        return QStringLiteral("A project name cannot contain \"|\", \"/\" or control characters. "
                              "Please choose another name.");
    return {};
}

void RenameWindow::PushButton1_Action()
{
    SessionWindow *window = m_window.data();
    // A closed project window is hidden before its deferred deletion, so a pointer that is still
    // set does not prove that the project is open.
    if (!window || !window->isVisible()) {
        close();   // the project window has gone: nothing to rename
        return;
    }
    const QString name = TextField1->text();
    QString problem = nameProblem(name);
    // The file the project would be saved under may belong to another
    // project; the window then keeps its name.
    const QString file = toFileName({window->StatusPopup->currentIndex(), window->startDateField->text(),
                                     window->clientNameLabel->text(), name, window->projectNumberLabel->text()});
    // The file name is built from the project window's present status, date, client and number
    // with the new name put in, so a clash means a project that agrees in these parts too.
    const QFileInfo taken(gHRLFolder + QLatin1Char('/') + file);
    // The project's own file does not count as taken, so keeping the old name is accepted. With
    // myFile empty there is no own file to except, and an existing file of that name is treated as
    // another project's.
    if (problem.isEmpty() && taken.exists()
        && (window->myFile.isEmpty() || taken.absoluteFilePath() != QFileInfo(window->myFile).absoluteFilePath()))
        problem = QStringLiteral("Another project of this client with this start date and invoice number is "
                                 "already named \"%1\". Please choose another name.")
                      .arg(name);
    if (!problem.isEmpty()) {
        Dialogs::warning(this, problem);
        TextField1->setFocus();
        return;
    }
    window->setTitle(name);
    close();
}

void RenameWindow::PushButton2_Action()
{
    close();
}

void RenameWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();   // Escape presses neither button
        return;
    }
    QMainWindow::keyPressEvent(event);
}
