// Saving that survives faults: every writer of a data file checks every
// step, keeps the old file whole when one fails and says why; a save cut
// off by a kill leaves one complete project behind once the program starts
// again.
#include "app/app.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/prefs_file.h"
#include "app/safe_file.h"
#include "documents/pdf_page.h"
#include "ledger/project_file.h"
#include "manager/archive_fixture.h"
#include "manager/project_list.h"
#include "preferences/header_image.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace SafeFile;

namespace {

// The content before a save. Tests compare with it byte for byte, and new contents are made by
// adding to it, so old and new can always be told apart.
const QByteArray kOld = "#####\n0\n100001\n$10.00\n#####\n\n#####\n50.00\n";
// The file name itself carries data between the bars. Its first field is the status, so a change
// of status renames the file.
const QString kProject = QStringLiteral("0|2024-03-05|Acme|Website|100001");

// Every item in a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> items;
    // Temporary files of a save start with a dot, so without QDir::Hidden a leftover would go
    // unnoticed. Folders are not recorded, only the files in them.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        items.insert(QDir(folder).relativeFilePath(it.filePath()), Fixture::read(it.filePath()));
    }
    return items;
}

// A real encoded picture, made in memory, for the writer that takes a picture file chosen by the
// user.
QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One writer of the program: writes its file inside `folder`, where that
// file already holds kOld (the header image copy: where no copy is yet).
// Gives the reason it reports, empty when it says it succeeded.
struct Writer {
    // Relative to the folder given to write. It also names the test row, and "logo.png" marks the
    // one writer that starts without an old file.
    QString file;
    std::function<QString(const QString &folder)> write;
};

// Brings five different ways of reporting a failure into one form, a text that is empty on
// success, so the same tests can run on all of them. Test rows hold a position in this list; a new
// writer added here is tested without further changes.
QList<Writer> writers()
{
    return {
        {kProject,
         [](const QString &folder) {
             // The old and the new path are the same, so this is a save in place without a rename.
             // The added line makes the result differ from kOld.
             const SaveResult r = saveProjectFile(folder, kProject, kOld + "more\n", folder + "/" + kProject);
             return r.ok() ? QString() : r.error;
         }},
        {"Clients",
         [](const QString &folder) {
             ListBox list(nullptr, 3);
             list.addRow({"Acme", "Jane", "jane@acme.com"});
             ScriptedDialogs dialogs;
             dialogs.message("could not be saved");
             const bool saved = gSaveListbox(&list, folder + "/Clients");
             // gSaveListbox() returns only yes or no and gives its reason in a dialog, so the
             // reason is taken from there. A failure without a dialog becomes "not told", which
             // fails the check for the disk-full text.
             const QString told = dialogs.seen().isEmpty() ? QString() : dialogs.seen().first().explanation;
             return saved ? QString() : told.isEmpty() ? QStringLiteral("not told") : told;
         }},
        {"Preferences",
         [](const QString &folder) {
             // gSavePrefs() takes no folder and writes to gDataFolder, so the global is pointed at
             // the folder under test.
             gDataFolder = folder;
             return gSavePrefs() ? QString() : Prefs::lastError();
         }},
        {"logo.png",
         [](const QString &folder) {
             // Lies outside `folder`, so it neither shows up in a snapshot nor needs room on the
             // filled disk.
             const QString chosen = Fixture::write(QDir::tempPath() + "/hl-safe-file-logo.png", png());
             const HeaderImage::Choice c = HeaderImage::choose(chosen, folder);
             QFile::remove(chosen);
             return c.ok ? QString() : c.error;
         }},
        {"Invoice.pdf",
         [](const QString &folder) {
             PdfPage page;
             page.drawText(QStringLiteral("Invoice"), 72, 72);
             QString error;
             return page.save(folder + "/Invoice.pdf", &error) ? QString() : error;
         }},
    };
}

// Rows carry a position and not the Writer itself, since a test column needs a type known to Qt's
// meta-type system. The test calls writers() again and picks the same position.
void addWriterRows()
{
    QTest::addColumn<int>("writer");
    const QList<Writer> all = writers();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all.at(i).file)) << i;
}

// The old file in place (none for the header image, whose copy is new).
void putOldFile(const QString &folder, const Writer &w)
{
    if (w.file != QLatin1String("logo.png"))
        Fixture::write(folder + "/" + w.file, kOld);
}

// Comparing whole snapshots also catches a temporary file left behind or a change to a
// neighbouring file. A failed check here leaves only this function; the calling test is marked as
// failed but runs on.
void checkKept(const QString &folder, const Writer &w, const QMap<QString, QByteArray> &before)
{
    QCOMPARE(snapshot(folder), before);
    if (w.file == QLatin1String("logo.png"))
        QVERIFY(!QFileInfo::exists(folder + "/logo.png"));
    else
        QCOMPARE(Fixture::read(folder + "/" + w.file), kOld);
}

}

class SafeFileTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ListFile::clearProtection();
        Testing::clearFault();
    }
    void cleanup()
    {
        Testing::clearFault();
        Testing::setObserver({});
    }

    void replacesTheFileWithHiddenTemporaryFile()
    {
        TempHome home;
        const QString path = Fixture::write(home.path() + "/f", "old");
        QStringList seenDuringWrite;
        // The values are the byte at which writing fails, the error number, whether the sync
        // fails, and where to stop. With -1 no byte fails, so this save goes well up to the stop.
        Testing::setFault({-1, 0, false, Testing::Stop::BeforeRename});
        QVERIFY(replace(path, "new bytes").stopped);
        // Cut off before the rename: the old file as it was, the new bytes
        // complete in a hidden file the manager never lists.
        QCOMPARE(Fixture::read(path), QByteArray("old"));
        const QStringList hidden = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(hidden.size(), 2);
        // There are just two files, so the one that is not "f" is the temporary one, whatever
        // order they are listed in.
        const QString temp = hidden.at(0) == "f" ? hidden.at(1) : hidden.at(0);
        QVERIFY2(temp.startsWith(".f.") && isLeftover(temp), qPrintable(temp));
        QCOMPARE(Fixture::read(home.path() + "/" + temp), QByteArray("new bytes"));
        QVERIFY(ProjectList::projectFileNames(home.path()) == QStringList{"f"});

        // The fault is not cleared in between, so the test counts on a stop working once. It also
        // shows that an old leftover does not get in the way of the next save.
        QVERIFY(replace(path, "new bytes").ok);
        QCOMPARE(Fixture::read(path), QByteArray("new bytes"));
        // One leftover, from the save that was stopped; the one that succeeded renamed its
        // temporary file and left nothing.
        QCOMPARE(removeLeftovers(home.path()), 1);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    }

    void keepsPermissionsOfTheFileItReplaces()
    {
        TempHome home;
        const QString path = Fixture::write(home.path() + "/f", "old");
        // Owner may read and write, group may read, others nothing (0640). The new bytes arrive in
        // a different file, so these permissions have to be carried over or a save could open the
        // file to others.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions before = QFile::permissions(path);
        QVERIFY(replace(path, "new").ok);
        QCOMPARE(QFile::permissions(path), before);
        // Makes sure the comparison above means something: the file really was closed to others at
        // the start.
        QVERIFY(!(before & QFile::ReadOther));
    }

    // Under the usual umask: a file replaced keeps its own permissions (a
    // group-writable 0664 among them), a new one gets what the umask gives.
    void permissionsUnderTheUsualUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("existing");   // -1: no file yet
        QTest::addColumn<int>("expected");
        QTest::newRow("0664 kept under 022") << 022 << 0664 << 0664;
        QTest::newRow("0600 kept under 002") << 002 << 0600 << 0600;
        QTest::newRow("0444 kept") << 022 << 0444 << 0444;
        QTest::newRow("new under 022") << 022 << -1 << 0644;
        QTest::newRow("new under 002") << 002 << -1 << 0664;
    }
    void permissionsUnderTheUsualUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, existing);
        QFETCH(int, expected);
        TempHome home;
        const QString path = home.path() + "/f";
        if (existing >= 0) {
            Fixture::write(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
        }
        const mode_t before = ::umask(mode_t(mask));
        const Result r = replace(path, "new");
        ::umask(before);
        QVERIFY2(r.ok, qPrintable(r.error));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), expected);
        QCOMPARE(Fixture::read(path), QByteArray("new"));
    }

    // A name of two-byte letters near the limit of 255 bytes: the hidden
    // file's name is shortened by bytes, at the end of a letter.
    void aLongNameOfTwoByteLetters()
    {
        TempHome home;
        QString name = "0|2024-01-01|";
        while ((name + QString::fromUtf8("\xC3\xA9")).toUtf8().size() <= 255)
            name += QString::fromUtf8("\xC3\xA9");
        const QString path = Fixture::write(home.path() + "/" + name, "old");
        Testing::setFault({-1, 0, false, Testing::Stop::AfterTempWritten});
        QVERIFY(replace(path, "new").stopped);
        Testing::clearFault();
        const QStringList items = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(items.size(), 2);
        const QString temp = items.at(0) == name ? items.at(1) : items.at(0);
        const QByteArray raw = QFile::encodeName(temp);
        QVERIFY(raw.size() <= 255);
        QCOMPARE(QFile::encodeName(QFile::decodeName(raw)), raw);
        QVERIFY(isLeftover(temp));
        QCOMPARE(removeLeftovers(home.path()), 1);
        QVERIFY(replace(path, "new").ok);
        QCOMPARE(Fixture::read(path), QByteArray("new"));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // The rename itself refused (the file is held in place by the system):
    // the save fails with the system's reason, the old bytes stay and no
    // hidden file is left.
    void aRefusedRenameKeepsTheOldFile()
    {
        TempHome home;
        const QString path = Fixture::write(home.path() + "/f", "old bytes");
        ArchiveFixture::Locked lock(path);
        if (!lock.locked())
            QSKIP("files cannot be held in place here");
        const Result r = replace(path, "new bytes");
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QString::fromLocal8Bit(std::strerror(EPERM))), qPrintable(r.error));
        QCOMPARE(Fixture::read(path), QByteArray("old bytes"));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    }

    void aFolderInThePlaceIsNeverReplaced()
    {
        TempHome home;
        QVERIFY(QDir().mkpath(home.path() + "/f"));
        const Result r = replace(home.path() + "/f", "x");
        QVERIFY(!r.ok);
        QVERIFY2(!r.error.isEmpty() && !r.error.contains("Unknown"), qPrintable(r.error));
        QVERIFY(QFileInfo(home.path() + "/f").isDir());
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"f"});
    }

    void aFailedWriteKeepsTheOldBytes_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<QString>("reason");
        // The content is 10000 bytes long, so the positions cover a failure before any byte,
        // halfway, with one byte to go, and once all bytes are counted. Error 0 stands for a full
        // disk. The casts matter: a value must have exactly the type of its column.
        QTest::newRow("full at the first byte") << qint64(0) << 0 << false << "The disk is full";
        QTest::newRow("full halfway") << qint64(5000) << 0 << false << "The disk is full";
        QTest::newRow("full at the last byte") << qint64(9999) << 0 << false << "The disk is full";
        QTest::newRow("full with the last byte") << qint64(10000) << 0 << false << "The disk is full";
        // A used-up quota is told to the user as a full disk; other errors keep the system's own
        // text.
        QTest::newRow("quota exceeded") << qint64(10) << int(EDQUOT) << false << "The disk is full";
        QTest::newRow("input/output error") << qint64(100) << int(EIO) << false << "Input/output error";
        // All bytes are written, but the sync that should bring them to the disk fails. That must
        // count as a failed save too, or the old file would be given up for bytes that may not
        // last.
        QTest::newRow("sync fails") << qint64(-1) << int(EIO) << true << "Input/output error";
    }
    void aFailedWriteKeepsTheOldBytes()
    {
        QFETCH(qint64, failAt);
        QFETCH(int, error);
        QFETCH(bool, failSync);
        QFETCH(QString, reason);
        TempHome home;
        const QString path = Fixture::write(home.path() + "/f", "old bytes");
        Testing::setFault({failAt, error, failSync});
        const Result r = replace(path, QByteArray(10000, 'x'));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(reason), qPrintable(r.error));
        // Callers can ask the flag instead of reading the text, so the two have to agree in every
        // row.
        QCOMPARE(r.diskFull, reason.startsWith("The disk is full"));
        QCOMPARE(Fixture::read(path), QByteArray("old bytes"));
        // A save that fails while the program lives on removes its own temporary file; only one
        // that is cut off leaves it to the next start.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    }

    void startUpRemovesOnlyTheLeftoversOfSaves()
    {
        TempHome home;
        home.makeProgramFolders();
        // Named as before the computer's name was in them: taken for cut
        // off once nothing can still be writing them.
        for (const QString &left : {Fixture::write(gHRLFolder + "/." + kProject + ".Ab3xY9" + kTempSuffix, kOld),
                                    Fixture::write(gDataFolder + "/.Clients.Zz0000" + kTempSuffix, "x")}) {
            QFile f(left);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        Fixture::write(gHRLFolder + "/.hidden-by-someone-else", "keep");
        Fixture::write(gHRLFolder + "/" + kProject, kOld);
        App::cleanUpAfterCrash(gHRLFolder, gDataFolder);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".hidden-by-someone-else", kProject}));
        QVERIFY(QDir(gDataFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A project renamed (its status changed) by a save that was killed at
    // each step: after the next start exactly one project is listed, whole
    // in its old or its new form.
    void aKilledSaveLeavesOneListedProject_data()
    {
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<int>("skip");   // writes let through first: a rename writes its note, then the project
        QTest::addColumn<QStringList>("inPlace");   // files the save put in place before it was killed
        QTest::addColumn<bool>("newForm");
        const QString note = ".hourloom-rename";
        const QString renamedName = "2|2024-03-05|Acme|Website|100001";
        for (bool renamed : {false, true}) {
            const char *how = renamed ? "new name, " : "same name, ";
            QTest::newRow((QByteArray(how) + "temporary file written").constData())
                << int(Testing::Stop::AfterTempWritten) << renamed << 0 << QStringList{} << false;
            QTest::newRow((QByteArray(how) + "before the rename").constData())
                << int(Testing::Stop::BeforeRename) << renamed << 0 << QStringList{} << false;
            QTest::newRow((QByteArray(how) + "after the rename").constData())
                << int(Testing::Stop::AfterRename) << renamed << 0
                << (renamed ? QStringList{note, renamedName} : QStringList{kProject}) << true;
        }
        QTest::newRow("new name, project's own temporary file written")
            << int(Testing::Stop::AfterTempWritten) << true << 1 << QStringList{note} << false;
        QTest::newRow("new name, before the project's own rename")
            << int(Testing::Stop::BeforeRename) << true << 1 << QStringList{note} << false;
    }
    void aKilledSaveLeavesOneListedProject()
    {
        QFETCH(int, stop);
        QFETCH(bool, renamed);
        QFETCH(int, skip);
        QFETCH(QStringList, inPlace);
        QFETCH(bool, newForm);
        TempHome home;
        home.makeProgramFolders();
        const QString old = Fixture::write(gHRLFolder + "/" + kProject, kOld);
        const QString name = renamed ? QStringLiteral("2|2024-03-05|Acme|Website|100001") : kProject;
        const QByteArray content = "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@@#@$50.00@#@\n" + kOld;
        QStringList written;
        Testing::setObserver([&](const QString &path) { written << QFileInfo(path).fileName(); });
        Testing::setFault({-1, 0, false, Testing::Stop(stop), skip});
        QVERIFY(!saveProjectFile(gHRLFolder, name, content, old).ok());
        Testing::setObserver({});
        QCOMPARE(written, inPlace);   // the kill came where the row says

        App::cleanUpAfterCrash(gHRLFolder, gDataFolder);
        const QStringList listed = ProjectList::projectFileNames(gHRLFolder);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first(), newForm ? name : kProject);
        QCOMPARE(Fixture::read(gHRLFolder + "/" + listed.first()), newForm ? content : kOld);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), listed);
    }

    void eachWriterReportsAFullDiskAndKeepsTheFile_data() { addWriterRows(); }
    void eachWriterReportsAFullDiskAndKeepsTheFile()
    {
        QFETCH(int, writer);
        const Writer w = writers().at(writer);
        // At 0 nothing gets written; at 7 a part of the new file is already on disk and has to be
        // thrown away. Each round has its own TempHome, so the first cannot affect the second.
        for (qint64 failAt : {qint64(0), qint64(7)}) {
            TempHome home;
            home.makeProgramFolders();
            putOldFile(gDataFolder, w);
            // Taken after the old file is in place and before the fault is set, so it shows
            // exactly what the failed save must leave.
            const auto before = snapshot(gDataFolder);
            Testing::setFault({failAt});
            const QString reason = w.write(gDataFolder);
            QVERIFY2(reason.contains("The disk is full"), qPrintable(w.file + ": " + reason));
            checkKept(gDataFolder, w, before);
            Testing::clearFault();
            // The same save works once there is room again, so the failure came from the fault
            // alone and left nothing behind that blocks a second try.
            QCOMPARE(w.write(gDataFolder), QString());
            QVERIFY(Fixture::read(gDataFolder + "/" + w.file) != kOld);
        }
    }

    // On a real small file system, filled up (the test script mounts one
    // and names it in HOURLOOM_TEST_SMALL_FS).
    void eachWriterOnARealFullDisk_data() { addWriterRows(); }
    void eachWriterOnARealFullDisk()
    {
        const QString smallFs = qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS");
        if (smallFs.isEmpty())
            QSKIP("HOURLOOM_TEST_SMALL_FS names no small file system");
        QFETCH(int, writer);
        const Writer w = writers().at(writer);
        TempHome home;
        home.makeProgramFolders();
        const QString folder = smallFs + "/hourloom-full-disk-test";
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        putOldFile(folder, w);
        {
            // Fill the file system to the last byte.
            QFile filler(folder + "/.filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {}
            filler.close();
            QFile more(folder + "/.filler2");
            if (more.open(QIODevice::WriteOnly)) {
                while (more.write("f", 1) == 1 && more.flush()) {}
            }
        }
        const auto before = snapshot(folder);
        const QString reason = w.write(folder);
        QVERIFY2(reason.contains("The disk is full"), qPrintable(w.file + ": " + reason));
        checkKept(folder, w, before);
        QDir(folder).removeRecursively();
    }
};

HL_TEST(SafeFileTest)
#include "tst_safe_file.moc"
