#pragma once
// What the manager's reports are drawn from, read from the manager window.
#include "documents/reports.h"

class managerWindow;

// The selected project rows, or every row when none is selected, in list
// order, with the headings and the settings as they are now.
ProjectsReportData projectsReportDataOf(const managerWindow &window);
// Every row of the client list.
ClientListData clientListDataOf(const managerWindow &window);
