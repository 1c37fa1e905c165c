#pragma once
// A fresh home folder for one test: HOME, XDG_DATA_HOME and the standard
// folders point into it while the object lives, and the shared state is put
// back to its start values. The program folder is not created; call
// makeProgramFolders() for a test that needs "Hourloom" and "Data".
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString appSupport() const;   // XDG_DATA_HOME
    // Creates <appSupport>/Hourloom/Data and points gRootFolder, gHRLFolder
    // and gDataFolder at them; gCurrency becomes "$".
    void makeProgramFolders();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldData;
};

namespace Fixture {
// Writes bytes to a file, creating its folder; returns the full path.
QString write(const QString &path, const QByteArray &bytes);
QByteArray read(const QString &path);
// lines joined with "\n" and ended with "\n" (the program's line end)
QByteArray lines(const QStringList &lines);
}
