// The manager window's File menu commands "Archive selected projects..." and
// "Reinstall achived projects...".
#include "manager/manager_window.h"

#include "app/dialogs.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "manager/archive.h"
#include "manager/archive_window.h"
#include "manager/project_list.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

// The row of the project list that stands for a project file, -1 for none.
int rowOfFile(ListBox *list, const QString &fileName)
{
    for (int r = list->rowCount() - 1; r >= 0; --r)
        if (ProjectList::fileNameOfRow(list->rowCells(r)) == fileName)
            return r;
    return -1;
}

}

bool managerWindow::_FileArchiveProjects_Action()
{
    gArchiveOn = true;
    auto done = qScopeGuard([this] {
        gArchiveOn = false;
        SelectedRowsBox->deleteAllRows();
    });

    // The projects are taken, by their file names, before any dialog shows:
    // the list may be built anew while the folder dialog is up.
    SelectedRowsBox->deleteAllRows();
    QStringList names;
    for (int i = 0; i < ProjectListBox->rowCount(); ++i) {
        if (!ProjectListBox->isRowSelected(i))
            continue;
        SelectedRowsBox->addRow({QString::number(i)});
        names << ProjectList::fileNameOfRow(ProjectListBox->rowCells(i));
    }
    if (names.isEmpty())
        return true;

    const QString folder = Dialogs::chooseFolder(
        this, QStringLiteral("Archive Projects"),
        QStringLiteral("Select or create an folder where the selected projects should be archived."),
        Folders::documents(), QStringLiteral("Select"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    if (Archive::sameFolder(folder, gHRLFolder)) {
        Dialogs::message(this, QStringLiteral("Projects cannot be archived into the program folder itself. "
                                              "Please choose another folder."));
        return true;
    }

    // From the bottom of the list upwards.
    Archive::MoveReport report;
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString &name = *it;
        const Archive::MoveResult moved = Archive::moveItem(gHRLFolder, name, folder);
        switch (moved.outcome) {
        case Archive::MoveOutcome::Moved:
        case Archive::MoveOutcome::SourceMissing:
            // Archived, or no file under that name: either way the row goes.
            if (const int r = rowOfFile(ProjectListBox, name); r >= 0)
                ProjectListBox->removeListRow(r);
            (moved.outcome == Archive::MoveOutcome::Moved ? report.moved : report.missing) << name;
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
    // The total and the delete button follow the rows that are left.
    ProjectListBox_Change();

    std::reverse(report.alreadyThere.begin(), report.alreadyThere.end());
    std::reverse(report.failed.begin(), report.failed.end());
    std::reverse(report.errors.begin(), report.errors.end());
    const Archive::Problem problem =
        Archive::problemOf(report, QStringLiteral("archived"), QStringLiteral("The chosen folder"));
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
