// The data folder's lock file: whatever bytes a lock file holds (left by a
// crash, a full disk, junk), the real lock step takes it over when no running
// program holds it, writes this run's content into it (nothing of the former
// bytes is left), and letting it go removes it. The content judge never
// takes this very run for another copy.
#include "app/folders.h"
#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray content = Fuzz::bytes(data, size);
    const QString path = QDir(folder.path()).filePath(Folders::lockFileName());
    {
        QFile f(path);
        Fuzz::expect(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the lock file can be written");
        f.write(content);
    }
    const Folders::LockResult result = Folders::lockDataFolder(folder.path());
    // Nothing else holds it here: content alone never stops a start where
    // the file system has locks.
    Fuzz::expect(result == Folders::LockResult::Taken, "a lock no one holds is taken over");
    QFile f(path);
    Fuzz::expect(f.open(QIODevice::ReadOnly), "the lock file is there");
    Fuzz::expectSame(f.readAll(), Folders::lockFileContent(), "the lock file holds this run's content");
    f.close();
    Fuzz::expect(Folders::holdsDataFolderLock(), "the lock is held");
    Folders::unlockDataFolder();
    Fuzz::expect(!QFileInfo::exists(path), "letting the lock go removes its file");
    Fuzz::expect(!Folders::namesLiveCopy(Folders::lockFileContent()), "this run is not another copy");
    return 0;
}
