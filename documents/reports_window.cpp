// The manager's projects report and client list: drawn from its lists,
// saved where the user chooses and always opened afterwards.
#include "documents/reports_window.h"

#include "app/list_box.h"
#include "documents/document_face.h"
#include "documents/pdf_page.h"
#include "documents/save_document.h"
#include "manager/manager_window.h"

namespace {

// A column without a header item gives an empty string instead of being skipped, so a heading's
// index stays its column number, which the reports use to pick its x position.
QStringList headingsOf(const ListBox *list, int columns)
{
    QStringList headings;
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem *h = list->horizontalHeaderItem(c);
        headings.append(h ? h->text() : QString());
    }
    return headings;
}

// Takes every column, not just the six with headings: drawProjectsReport prints cell 6 in its
// first column.
QStringList rowOf(const ListBox *list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells.append(list->cell(row, c));
    return cells;
}

}

ProjectsReportData projectsReportDataOf(const managerWindow &w)
{
    ProjectsReportData r;
    const ListBox *list = w.ProjectListBox;
    r.headings = headingsOf(list, 6);
    bool anySelected = false;
    for (int row = 0; row < list->rowCount() && !anySelected; ++row)
        anySelected = list->isRowSelected(row);
    for (int row = 0; row < list->rowCount(); ++row) {
        // With rows 1 and 3 of five selected, only those two pass; with none selected, anySelected
        // is false and all five do.
        if (anySelected && !list->isRowSelected(row))
            continue;
        r.rows.append(rowOf(list, row));
    }
    r.settings = DocumentSettings::fromGlobals();
    return r;
}

ClientListData clientListDataOf(const managerWindow &w)
{
    ClientListData l;
    const ListBox *list = w.clientListbox;
    l.headings = headingsOf(list, 6);
    for (int row = 0; row < list->rowCount(); ++row)
        l.rows.append(rowOf(list, row));
    l.settings = DocumentSettings::fromGlobals();
    return l;
}

void managerWindow::CreateReport()
{
    if (!Documents::faceInstalled(this))
        return;
    PdfPage document;
    drawProjectsReport(document, projectsReportDataOf(*this));
    Documents::saveDocument(this, document, QStringLiteral("Save Report"), QStringLiteral("Projects Report.pdf"), true);
}

void managerWindow::CreateClientList()
{
    if (!Documents::faceInstalled(this))
        return;
    PdfPage document(PdfPage::Orientation::Landscape);
    drawClientList(document, clientListDataOf(*this));
    Documents::saveDocument(this, document, QStringLiteral("Save Report"), QStringLiteral("Client List.pdf"), true);
}
