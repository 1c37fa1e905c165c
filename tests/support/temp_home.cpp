/*
 * Points a test's home and data folders into a temporary directory through environment variables,
 * and writes and reads the files that tests use.
 */
#include "support/temp_home.h"

#include "app/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempHome::TempHome()
{
    m_oldHome = qgetenv("HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", appSupport().toUtf8());
    Globals::resetAll();
}

TempHome::~TempHome()
{
    // m_dir is destroyed only after this body ends, so the temporary folder still exists here.
    Globals::resetAll();
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QString TempHome::appSupport() const
{
    return m_dir.path() + "/.local/share";
}

void TempHome::makeProgramFolders()
{
    gRootFolder = appSupport();
    gHRLFolder = gRootFolder + "/Hourloom";
    gDataFolder = gHRLFolder + "/Data";
    // mkpath also creates missing parents, so one call makes both Hourloom and Data.
    QDir().mkpath(gDataFolder);
    gCurrency = "$";
}

QString Fixture::write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fixture: cannot write %s", qPrintable(path));
    f.write(bytes);
    return QFileInfo(path).absoluteFilePath();
}

QByteArray Fixture::read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray Fixture::lines(const QStringList &lines)
{
    QByteArray out;
    // "a", "b" gives "a\nb\n"; an empty list gives no bytes.
    for (const QString &l : lines)
        out += l.toUtf8() + '\n';
    return out;
}
