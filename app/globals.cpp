#include "app/globals.h"

#include "app/prefs_file.h"

qint64 gInvoiceNumber = 0;
bool gOpenInvoice = false;
QString gInvoiceFolder;
QString gName;
QString gStreetAddress;
QString gCity_Code;
QString gPhone;
QString gEmail;
QString gCompanyName;
// Black needs its three zeros: a default-made QColor is an invalid colour, not black.
QColor gInvoiceColour(0, 0, 0);
QString gFooterText;
QString gCurrency;
QString gDefaultRate;
qint64 gMinTime = 0;
qint64 gFSize = 0;
QString gHeaderfont;
qint64 gSortCol = 0;
QColor gSessionWindowColour(0, 0, 0);
QString gInvoiceImageName;
QImage gInvoiceImage;

QString gRootFolder;
QString gHRLFolder;
QString gDataFolder;

bool gQuiting = false;
bool gSplashOpen = false;
bool gManagerOpen = false;
// Does not own the window: the pointer turns null by itself when the window is destroyed, and
// clearing it in resetAll() leaves the window open.
QPointer<SessionWindow> gFrontWindow;
bool gNewProject = false;
bool gProjectOpening = false;
bool gDeleteOn = false;
bool gArchiveOn = false;
QString gBox;
QString gArchiveFolder;
QString gProjectName;
QString gStatusStr;

void Globals::resetAll()
{
    gInvoiceNumber = 0;
    gOpenInvoice = false;
    gInvoiceFolder.clear();
    gName.clear();
    gStreetAddress.clear();
    gCity_Code.clear();
    gPhone.clear();
    gEmail.clear();
    gCompanyName.clear();
    gInvoiceColour = QColor(0, 0, 0);
    gFooterText.clear();
    gCurrency.clear();
    gDefaultRate.clear();
    gMinTime = 0;
    gFSize = 0;
    gHeaderfont.clear();
    gSortCol = 0;
    gSessionWindowColour = QColor(0, 0, 0);
    gInvoiceImageName.clear();
    gInvoiceImage = QImage();
    gRootFolder.clear();
    gHRLFolder.clear();
    gDataFolder.clear();
    gQuiting = false;
    gSplashOpen = false;
    gManagerOpen = false;
    gFrontWindow.clear();
    gNewProject = false;
    gProjectOpening = false;
    gDeleteOn = false;
    gArchiveOn = false;
    gBox.clear();
    gArchiveFolder.clear();
    gProjectName.clear();
    gStatusStr.clear();
    Prefs::forgetVersion();
}
