#pragma once
// Shared state of the whole program: the user's settings, the three data
// folders and the flags by which the windows coordinate. Everything here is
// touched from the user-interface thread only.
//
// Folders are absolute paths; an empty path means "none".

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

class SessionWindow;

// ---- settings (preferences file) -------------------------------------------
extern qint64 gInvoiceNumber;
extern bool gOpenInvoice;
extern QString gInvoiceFolder;
extern QString gName;
extern QString gStreetAddress;
extern QString gCity_Code;
extern QString gPhone;
extern QString gEmail;
extern QString gCompanyName;
extern QColor gInvoiceColour;
extern QString gFooterText;
extern QString gCurrency;
extern QString gDefaultRate;
extern qint64 gMinTime;
extern qint64 gFSize;
extern QString gHeaderfont;
extern qint64 gSortCol;
extern QColor gSessionWindowColour;
extern QString gInvoiceImageName;
extern QImage gInvoiceImage;   // null: the default header

// ---- folders -----------------------------------------------------------------
extern QString gRootFolder;
extern QString gHRLFolder;
extern QString gDataFolder;

// ---- coordination flags and scratch values ----------------------------------
extern bool gQuiting;
extern bool gSplashOpen;
extern bool gManagerOpen;
extern QPointer<SessionWindow> gFrontWindow;
extern bool gNewProject;
extern bool gProjectOpening;
extern bool gDeleteOn;
extern bool gArchiveOn;
extern QString gBox;
extern QString gArchiveFolder;
extern QString gProjectName;
extern QString gStatusStr;

namespace Globals {
// Puts every property back to its start value (zero, empty, false, none,
// black). Start-up never needs it; tests do, between cases.
void resetAll();
}
