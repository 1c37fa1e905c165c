#pragma once
// The program's folders as a test sees them: every item under a folder,
// the data folder's lock file, a data folder that a first copy of the
// program has been using, and a process that is gone.
#include "app/folders.h"
#include "app/globals.h"
#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/wait.h>
#include <unistd.h>

// Every item under a folder, hidden ones too, by its path inside the
// folder: links as "-> target", folders as "<folder>", files with their
// bytes.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        const QString name = QDir(folder).relativeFilePath(f.filePath());
        if (f.isSymLink())
            items.insert(name, "-> " + QFile::encodeName(f.symLinkTarget()));
        else if (f.isDir())
            items.insert(name, "<folder>");
        else
            items.insert(name, Fixture::read(f.filePath()));
    }
    return items;
}

inline QString lockPath()
{
    return QDir(gDataFolder).filePath(Folders::lockFileName());
}

// A data folder that a first copy of the program has been using.
inline void makeData(TempHome &home)
{
    home.makeProgramFolders();
    Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|100001",
                   "#####\n0\n100001\n$0.00\n#####\n\n#####\n50.00\n");
    Fixture::write(gDataFolder + "/Clients", "Acme@#@Jane@#@\n");
    Fixture::write(gDataFolder + "/Preferences", "Acme Design\n");
}

// A process that is gone: a child that has ended and been waited for.
inline pid_t endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
