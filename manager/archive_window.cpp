#include "manager/archive_window.h"

#include "app/dialogs.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/main_menu_bar.h"
#include "manager/archive.h"
#include "manager/refused_names.h"
#include "project/session_window.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
// The positions in the constructor are laid out within this size: the list starts at 20 and is 560
// wide, so it ends at 580 and leaves a margin of 20 on the right.
const QSize kContentSize(600, 356);
}

ArchiveWindow::ArchiveWindow()
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(QStringLiteral("Archived Projects"));
    setMenuBar(MainMenuBar::create(this));

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    Form::setDesignSize(content, kContentSize);
    content->setFixedSize(kContentSize);
    // Not resizable: the window is its content and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ArchiveListbox =
        Form::place(new ListBox(content, Archive::ColumnCount), "ArchiveListbox", {20, 20, 560, 284}, Form::LT);
    ArchiveListbox->setHeadings({"Date", "Inv. #", "Client", "Project", "Total", ""});
    // The date gets room for all its ten digits and hyphens in the
    // system font here.
    ArchiveListbox->setColumnWidthsPercent({17, 10, 24, 34, 15, 0});
    ArchiveListbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ArchiveListbox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ArchiveListbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ArchiveListbox->setFrameShape(QFrame::StyledPanel);
    ArchiveListbox->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A selected row is one band of the highlight colour, the cell with the
    // keyboard focus included.
    ArchiveListbox->cellBackgroundPaint = [this](QPainter &g, int row, int, const QRect &rect) {
        if (!ArchiveListbox->isRowSelected(row))
            return false;
        g.fillRect(rect,
                   ArchiveListbox->palette().brush(ArchiveListbox->hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                   QPalette::Highlight));
        return true;
    };

    PushButton1 = Form::pushButton(content, "PushButton1", {488, 316, 80, 20}, Form::LT, QStringLiteral("Reinstall"));
    PushButton1->setEnabled(false);
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);

    Label1 =
        Form::label(content, "Label1", {32, 316, 282, 20}, Form::LT, QStringLiteral("Select projects to reinstall."));
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setWordWrap(false);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    setTabOrder(ArchiveListbox, PushButton1);

    connect(ArchiveListbox, &ListBox::change, this, &ArchiveWindow::ArchiveListbox_Change);
    connect(PushButton1, &QPushButton::clicked, this, &ArchiveWindow::PushButton1_Action);

    Event_Open();
}

void ArchiveWindow::Event_Open()
{
    listArchiveFolder();
}

void ArchiveWindow::listArchiveFolder()
{
    ArchiveListbox->deleteAllRows();
    m_folder = gArchiveFolder;
    QStringList refused;
    for (const QStringList &cells : Archive::folderRows(m_folder, &refused))
        ArchiveListbox->addRow(cells);
    tellRefusedNames(this, refused, m_refusedNamesTold,
                     QStringLiteral("Some files in the archive folder cannot be reinstalled."),
                     QStringLiteral("Their names are not valid text on this computer, so they could not be moved or "
                                    "opened under the same name. Rename them to reinstall them:\n"
                                    "%1\nThese files were not changed."));
    ArchiveListbox_Change();
}

void ArchiveWindow::ArchiveListbox_Change()
{
    PushButton1->setEnabled(ArchiveListbox->selectedRowCount() > 0);
}

void ArchiveWindow::PushButton1_Action()
{
    if (ArchiveListbox->selectedRowCount() == 0)
        return;
    if (Archive::sameFolder(m_folder, gHRLFolder)) {
        Dialogs::message(this, QStringLiteral("These projects are already in the program folder."));
        return;
    }

    // A project window still open on a file of that name in the program
    // folder saves and closes first, so that it never writes over the
    // project brought back.
    QHash<QString, SessionWindow *> windowOfFile;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(top); s && s->isVisible() && !s->myFile.isEmpty())
            windowOfFile.insert(QDir::cleanPath(s->myFile), s);
    for (int r = ArchiveListbox->rowCount() - 1; r >= 0 && !windowOfFile.isEmpty(); --r) {
        if (!ArchiveListbox->isRowSelected(r))
            continue;
        const QString file = QDir::cleanPath(QDir(gHRLFolder).filePath(ArchiveListbox->cell(r, Archive::FileName)));
        QPointer<SessionWindow> open = windowOfFile.take(file);
        if (!open)
            continue;
        const QString title = open->Title();
        if (!open->close()) {
            Dialogs::warning(
                this, QStringLiteral("No project was reinstalled."),
                QStringLiteral("The window of the project \"%1\" stayed open. Nothing was moved.").arg(title));
            return;
        }
    }

    // From the last row up, so that removing a row moves none still to come.
    Archive::MoveReport report;
    Archive::tidyCutOffCopies(m_folder, gHRLFolder, &report);
    for (int r = ArchiveListbox->rowCount() - 1; r >= 0; --r) {
        if (!ArchiveListbox->isRowSelected(r))
            continue;
        const QString name = ArchiveListbox->cell(r, Archive::FileName);
        const Archive::MoveResult moved = Archive::moveItem(m_folder, name, gHRLFolder);
        switch (moved.outcome) {
        case Archive::MoveOutcome::Moved:
            report.moved << name;
            ArchiveListbox->removeListRow(r);
            break;
        case Archive::MoveOutcome::SourceMissing:
            // Taken away since the list was made: the row stays as it is.
            report.missing << name;
            break;
        case Archive::MoveOutcome::TargetExists:
            report.alreadyThere << name;
            break;
        case Archive::MoveOutcome::Failed:
            report.failed << name;
            report.errors << moved.error;
            break;
        }
    }
    // Removing rows changed the selection; the toolkit does not always say so.
    ArchiveListbox_Change();

    std::reverse(report.alreadyThere.begin(), report.alreadyThere.end());
    std::reverse(report.failed.begin(), report.failed.end());
    std::reverse(report.errors.begin(), report.errors.end());
    const Archive::Problem problem =
        Archive::problemOf(report, QStringLiteral("reinstalled"), QStringLiteral("The program folder"));
    if (!problem.isEmpty())
        Dialogs::warning(this, problem.message, problem.explanation);
}
