#include "app/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString firstOr(QStandardPaths::StandardLocation loc, const QString &fallback)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return p.isEmpty() ? fallback : p;
}
}

QString Folders::applicationSupport()
{
    const QString p = firstOr(QStandardPaths::GenericDataLocation, QDir::homePath() + "/.local/share");
    QDir().mkpath(p);
    return p;
}

QString Folders::home() { return firstOr(QStandardPaths::HomeLocation, QDir::homePath()); }
QString Folders::desktop() { return firstOr(QStandardPaths::DesktopLocation, home()); }
QString Folders::documents() { return firstOr(QStandardPaths::DocumentsLocation, home()); }

QString Folders::child(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}
