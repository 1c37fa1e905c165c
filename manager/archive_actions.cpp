// The manager window's File menu commands "Archive selected projects..." and
// "Reinstall archived projects...".
#include "app/dialogs.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "manager/archive.h"
#include "manager/archive_window.h"
#include "manager/manager_window.h"
#include "manager/project_list.h"
#include "project/session_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// One project chosen for archiving.
struct Chosen {
    QString key;                      // the row's file name when it was chosen: finds the row again
    QString name;                     // the file to move, inside the program folder
    QPointer<SessionWindow> window;   // its open window, if any
};

// The selected rows, ascending, read once from the selection's ranges.
QList<int> selectedRows(ListBox *list)
{
    QList<int> rows;
    const QItemSelection selection = list->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Removes the given rows (ascending, no repeats), bottom up, a run of
// neighbouring rows at a time.
void removeRows(ListBox *list, const QList<int> &rows)
{
    for (qsizetype i = rows.size() - 1; i >= 0;) {
        qsizetype first = i;
        while (first > 0 && rows.at(first - 1) == rows.at(first) - 1)
            --first;
        list->model()->removeRows(rows.at(first), int(i - first + 1));
        i = first - 1;
    }
}

}

bool managerWindow::_FileArchiveProjects_Action()
{
    gArchiveOn = true;
    auto done = qScopeGuard([this] {
        gArchiveOn = false;
        SelectedRowsBox->deleteAllRows();
    });

    // The projects are taken, by their files, before any dialog shows: the
    // list may be built anew while the folder dialog is up.
    SelectedRowsBox->deleteAllRows();
    const QList<int> rows = selectedRows(ProjectListBox);
    if (rows.isEmpty())
        return true;

    // The rows by the file each stands for, built once.
    const auto indexRows = [this] {
        QHash<QString, int> index;
        index.reserve(ProjectListBox->rowCount());
        for (int r = 0; r < ProjectListBox->rowCount(); ++r)
            index.insert(rowFileName(r), r);
        return index;
    };
    QHash<QString, int> rowOfFile = indexRows();

    QList<Chosen> chosen;
    chosen.reserve(rows.size());
    QHash<int, qsizetype> chosenOfRow;
    chosenOfRow.reserve(rows.size());
    for (int r : rows) {
        SelectedRowsBox->addRow({QString::number(r)});
        chosenOfRow.insert(r, chosen.size());
        chosen << Chosen{rowFileName(r), QFileInfo(projectFileOfRow(r)).fileName(), {}};
    }
    // The open project windows of the chosen rows. A window whose file is
    // no row's own (saved under a new status since the list was built)
    // finds its row itself.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *s = qobject_cast<SessionWindow *>(top);
        if (!s || !s->isVisible() || s->myFile.isEmpty())
            continue;
        int r = rowOfFile.value(QFileInfo(s->myFile).fileName(), -1);
        if (r < 0)
            r = s->managerRow();
        if (const auto it = chosenOfRow.constFind(r); it != chosenOfRow.cend() && !chosen[*it].window)
            chosen[*it].window = s;
    }

    const QString folder = Dialogs::chooseFolder(
        this, QStringLiteral("Archive Projects"),
        QStringLiteral("Select or create a folder where the selected projects should be archived."),
        Folders::documents(), QStringLiteral("Select"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    if (Archive::sameFolder(folder, gHRLFolder)) {
        Dialogs::message(this,
                         QStringLiteral("Projects cannot be archived into the program folder itself. "
                                        "Please choose another folder."));
        return true;
    }

    // An open window saves its project and closes first, so that the file
    // moved is complete and nothing writes it back afterwards.
    for (Chosen &c : chosen) {
        if (!c.window)
            continue;
        const QString title = c.window->Title();
        if (!c.window->close()) {
            Dialogs::warning(this, QStringLiteral("No project was archived."),
                             QStringLiteral("The window of the project \"%1\" stayed open, so its file could not "
                                            "be archived. Nothing was moved.")
                                 .arg(title));
            return true;
        }
        if (c.window && !c.window->myFile.isEmpty())
            c.name = QFileInfo(c.window->myFile).fileName();
    }

    // The list may have been built anew while a dialog was up.
    rowOfFile = indexRows();

    // From the bottom of the list upwards.
    Archive::MoveReport report;
    Archive::tidyCutOffCopies(gHRLFolder, folder, &report);
    QList<int> gone;
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        const QString &name = it->name;
        const Archive::MoveResult moved = Archive::moveItem(gHRLFolder, name, folder);
        switch (moved.outcome) {
        case Archive::MoveOutcome::Moved: {
            report.moved << name;
            int r = rowOfFile.value(it->key, -1);
            if (r < 0)
                r = rowOfFile.value(name, -1);
            if (r >= 0)
                gone << r;
            break;
        }
        case Archive::MoveOutcome::SourceMissing:
            // Not where its row says: the row stays, and the user is told.
            report.missing << name;
            break;
        case Archive::MoveOutcome::TargetExists:
            // The item already in the archive folder is left alone, and the
            // project stays where it is, listed.
            report.alreadyThere << name;
            break;
        case Archive::MoveOutcome::Failed:
            report.failed << name;
            report.errors << moved.error;
            break;
        }
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    {
        // One total at the end, not one per removed row.
        const QSignalBlocker quiet(ProjectListBox);
        removeRows(ProjectListBox, gone);
    }
    // The total and the delete button follow the rows that are left.
    ProjectListBox_Change();

    std::reverse(report.missing.begin(), report.missing.end());
    std::reverse(report.alreadyThere.begin(), report.alreadyThere.end());
    std::reverse(report.failed.begin(), report.failed.end());
    std::reverse(report.errors.begin(), report.errors.end());
    const Archive::Problem problem =
        Archive::problemOf(report, QStringLiteral("archived"), QStringLiteral("The chosen folder"), true);
    if (!problem.isEmpty())
        Dialogs::warning(this, problem.message, problem.explanation);
    return true;
}

bool managerWindow::_FileReinstallachivedprojects_Action()
{
    const QString folder = Dialogs::chooseFolder(this, QStringLiteral("Archived Projects"),
                                                 QStringLiteral("Select a folder containing archived project files."),
                                                 Folders::documents(), QStringLiteral("Select"));
    if (folder.isEmpty())
        return true;
    gArchiveFolder = folder;

    // An open window lists the newly chosen folder, so that what it shows is
    // what its "Reinstall" takes the files from.
    const bool wasOpen = exists<ArchiveWindow>();
    ArchiveWindow *w = single<ArchiveWindow>();
    if (wasOpen)
        w->listArchiveFolder();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}
