#pragma once
// The manager's two reports: the projects report (a portrait list of
// projects with their total) and the client list (a landscape list of
// clients), each drawn from the rows of the manager's list it comes from.
#include "documents/document_settings.h"

#include <QList>
#include <QStringList>

class PdfPage;

struct ProjectsReportData {
    QStringList headings;      // the project list's headings, columns 0 to 5
    QList<QStringList> rows;   // the printed rows, every column of the list
    DocumentSettings settings;
};

struct ClientListData {
    QStringList headings;      // the client list's headings, columns 0 to 5
    QList<QStringList> rows;   // every client row, every column of the list
    DocumentSettings settings;
};

// Portrait; the rows continue on further pages. The total is the exact sum
// of the printed amounts, in the settings' currency.
void drawProjectsReport(PdfPage &page, const ProjectsReportData &report);
// Landscape (the page must be made so); Notes are never printed.
void drawClientList(PdfPage &page, const ClientListData &list);

namespace ReportText {
// Where an amount of the projects report starts, so that amounts end near
// the same place: page width - 100 - size / 2 x characters + 30.
int amountX(qreal pageWidth, qreal fontSize, const QString &amount);
// The printed address of a client: line breaks shown as ", ", then cut to
// 40 characters, ending in "..." when cut.
QString clientAddress(const QString &cell);
}
