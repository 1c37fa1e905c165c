// The Clients tab of the manager window: the client list with its in-place
// editing, the details panel that writes through to the selected row, adding
// and deleting clients, the "@" button, and the clients file.
#include "app/dialogs.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "manager/client_text.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "project/list_behaviours.h"

#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <functional>

namespace {
// Client row columns.
enum { kCompany = 0, kFirstName, kLastName, kEmail, kPhone, kAddress, kNotes };

// A click on the empty part of the client list, below its rows, leaves no
// client selected, as in every list of the system.
class EmptyAreaClick : public QObject {
public:
    explicit EmptyAreaClick(ListBox *list) : QObject(list), m_list(list) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (!m_list->indexAt(me->position().toPoint()).isValid() && m_list->firstSelectedRow() >= 0) {
                if (QLineEdit *editor = m_list->activeCellEditor())
                    editor->clearFocus();   // ends the edit, keeping what was typed
                m_list->setSelectedRow(-1);
                return true;
            }
        }
        return false;
    }

private:
    ListBox *m_list;
};

// Runs `done` when the watched field loses the keyboard focus: the end of
// an edit in a text area, which has no signal of its own for it.
class FocusLeft : public QObject {
public:
    FocusLeft(QWidget *field, std::function<void()> done) : QObject(field), m_done(std::move(done))
    {
        field->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_done();
        return false;
    }

private:
    std::function<void()> m_done;
};

QString clientsFile()
{
    return gDataFolder.isEmpty() ? QString() : QDir(gDataFolder).filePath("Clients");
}

}

// ---- the clients file ----------------------------------------------------------

// A clients file that exists but cannot be read leaves the list empty, is
// reported once, and is never written over afterwards (the list file keeps
// such a file protected for the rest of the run).
void managerWindow::loadClients()
{
    gLoadListbox(clientListbox, clientsFile(), m_clientsVersion);
}

bool managerWindow::saveClients()
{
    return gSaveListbox(clientListbox, clientsFile(), m_clientsVersion);
}

// ---- the list ----------------------------------------------------------------

void managerWindow::clientListbox_Open()
{
    for (int c = kCompany; c <= kAddress; ++c)
        clientListbox->setColumnEditable(c, true);
    clientListbox->setDefaultRowHeight(25);
    // Besides the list's own ways in (double-click, F2, Return, typing), a
    // click on a cell of the selected row starts editing the cell.
    clientListbox->setEditTriggers(clientListbox->editTriggers() | QAbstractItemView::SelectedClicked);
    clientListbox->viewport()->installEventFilter(new EmptyAreaClick(clientListbox));
    watchClientEdits();
}

// Every finished edit reaches the clients file at once, so that a client
// added or corrected is not lost when the program ends without quitting (a
// kill, a power cut): a cell's edit ends when its editor closes, a detail
// field's when the user presses Return in it or leaves it.
void managerWindow::watchClientEdits()
{
    const auto editEnded = [this] {
        if (!m_closed)
            saveClients();
    };
    connect(clientListbox, &ListBox::cellLostFocus, this, editEnded);
    connect(clientEmail, &QLineEdit::editingFinished, this, editEnded);
    connect(ClientPhone, &QLineEdit::editingFinished, this, editEnded);
    new FocusLeft(ClientAddress, editEnded);
    new FocusLeft(ClientNotes, editEnded);
}

void managerWindow::clientListbox_CellGotFocus(int row, int column)
{
    theRow = row;
    theCol = column;
}

void managerWindow::clientListbox_Change()
{
    const int row = clientListbox->firstSelectedRow();
    if (row >= 0) {
        deleteUserCanvas->showNormal();
        clientEmail->setReadOnly(false);
        ClientPhone->setReadOnly(false);
        ClientAddress->setReadOnly(false);
        ClientNotes->setReadOnly(false);
        // Each of these runs its field's write-through, which puts the same
        // value back into the row.
        clientEmail->setText(clientListbox->cell(row, kEmail));
        ClientPhone->setText(clientListbox->cell(row, kPhone));
        const QString address = clientListbox->cell(row, kAddress);
        m_addressShown.show(ClientAddress, ClientText::fieldFromCell(address), address);
        const QString notes = clientListbox->cell(row, kNotes);
        m_notesShown.show(ClientNotes, ClientText::fieldFromCell(notes), notes);
    } else {
        deleteUserCanvas->showPressed();   // its disabled look
        saveClients();
        clientEmail->clear();
        clientEmail->setReadOnly(true);
        ClientPhone->clear();
        ClientPhone->setReadOnly(true);
        ClientAddress->clear();
        ClientAddress->setReadOnly(true);
        ClientNotes->clear();
        ClientNotes->setReadOnly(true);
    }
    deleteUserCanvas->update();
}

bool managerWindow::clientListbox_CellKeyDown(int row, int column, QChar key)
{
    // Up and down move the editor between rows; Tab leads from Company to
    // First Name to Last Name and on into the e-mail field.
    return ListBehaviours::cellKeyDown(clientListbox, row, column, key, ListBehaviours::clientKeys(clientEmail));
}

bool managerWindow::clientListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(clientListbox, g, row, column, rect, ListBehaviours::Shading::Alternating);
}

// ---- the details panel ---------------------------------------------------------

void managerWindow::clientEmail_TextChange()
{
    const int row = clientListbox->firstSelectedRow();
    if (row >= 0)
        clientListbox->setCell(row, kEmail, clientEmail->text());
}

void managerWindow::ClientPhone_TextChange()
{
    const int row = clientListbox->firstSelectedRow();
    if (row >= 0)
        clientListbox->setCell(row, kPhone, ClientPhone->text());
}

void managerWindow::ClientAddress_TextChange()
{
    const int row = clientListbox->firstSelectedRow();
    if (row >= 0)
        clientListbox->setCell(row, kAddress,
                               m_addressShown.unedited(ClientAddress)
                                   ? m_addressShown.kept()
                                   : ClientText::cellFromField(Form::plainText(ClientAddress)));
}

void managerWindow::ClientNotes_TextChange()
{
    const int row = clientListbox->firstSelectedRow();
    if (row >= 0)
        clientListbox->setCell(row, kNotes,
                               m_notesShown.unedited(ClientNotes)
                                   ? m_notesShown.kept()
                                   : ClientText::cellFromField(Form::plainText(ClientNotes)));
}

void managerWindow::PushButton3_Action()
{
    const QString text = clientEmail->text();
    if (!ClientText::looksLikeEmail(text)) {
        Dialogs::message(this, "Invalid email address");
        return;
    }
    ClientText::openUrl(ClientText::mailtoUrl(text));
}

// ---- adding and deleting ---------------------------------------------------------

void managerWindow::addUserCanvas_MouseUp(int, int)
{
    addUserCanvas->plainRelease([this] {
        const int row = clientListbox->addRow(QStringList(7, QString()));
        saveClients();
        clientListbox->editCell(row, kCompany);
    });
}

void managerWindow::deleteUserCanvas_MouseUp(int, int)
{
    // Nothing when the pointer left the button after the press.
    deleteUserCanvas->deleteRelease([this] {
        const int row = clientListbox->firstSelectedRow();
        if (row < 0)
            return;
        if (!Dialogs::confirm(nullptr, "Are you sure you want to delete the selected client?", QString(), "Delete"))
            return;
        {
            // The list would move the selection to the next row; the client
            // list is left with none selected instead.
            const QSignalBlocker quiet(clientListbox);
            clientListbox->removeListRow(row);
        }
        // No row is selected now: that selection change writes the clients
        // file without the client and empties the fields.
        if (clientListbox->selectedRowCount() > 0)
            clientListbox->setSelectedRow(-1);
        else
            clientListbox_Change();
        deleteUserCanvas->showPressed();
        deleteButtonPressed = false;
    });
}
