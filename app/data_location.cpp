#include "app/data_location.h"

#include "app/folders.h"
#include "app/globals.h"

#include <QDir>
#include <QFileInfo>

namespace DataLocation {
namespace {
bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// The folder `name` inside `parent`, created when missing; empty when it is
// not there afterwards.
QString makeChild(const QString &parent, const char *name)
{
    const QString path = Folders::child(parent, QLatin1String(name));
    if (!isFolder(path))
        QDir(parent).mkdir(QLatin1String(name));
    return path;
}
}

QString chooseRoot()
{
    const QString appSupport = Folders::applicationSupport();
    QString root;
    if (isFolder(Folders::child(appSupport, QLatin1String(kProgramFolder))))
        root = appSupport;
    const QString dropbox = Folders::child(Folders::home(), QLatin1String(kDropboxFolder));
    if (isFolder(dropbox) && isFolder(Folders::child(dropbox, QLatin1String(kProgramFolder))))
        root = dropbox;
    if (root.isEmpty())
        root = appSupport;
    return root;
}

bool setUp()
{
    gRootFolder = chooseRoot();
    gHRLFolder.clear();
    gDataFolder.clear();
    if (isFolder(gRootFolder)) {
        gHRLFolder = makeChild(gRootFolder, kProgramFolder);
        gDataFolder = makeChild(gHRLFolder, kDataFolder);
    } else {
        // No root on disk: the program folder goes into Application Support,
        // and gRootFolder keeps the root chosen above.
        const QString appSupport = Folders::applicationSupport();
        QDir().mkpath(Folders::child(appSupport, QLatin1String(kProgramFolder)));
        gHRLFolder = Folders::child(appSupport, QLatin1String(kProgramFolder));
        if (isFolder(gHRLFolder))
            gDataFolder = makeChild(gHRLFolder, kDataFolder);
    }
    return isFolder(gHRLFolder) && isFolder(gDataFolder);
}

}
