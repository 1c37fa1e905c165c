// Copies and names where the disk does not behave: the rename that never
// replaces on a system without the call for it, a copy whose source changes
// size while it is read, and a change made elsewhere that is the very change
// made here (no other version to keep, nothing to tell).
#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What stands under a name: "file <bytes>", "folder <its entries>",
// "link <target>" or "none".
QByteArray itemAt(const QString &path)
{
    const QFileInfo f(path);
    if (f.isSymLink()) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        return "link " + QByteArray(target, n < 0 ? 0 : int(n));
    }
    if (f.isDir())
        return "folder " + entries(path).join(',').toUtf8();
    if (f.exists())
        return "file " + Fixture::read(path);
    return "none";
}

// Puts an item of this kind under the path.
void make(const QString &path, const QString &kind, const QByteArray &bytes)
{
    if (kind == "file")
        Fixture::write(path, bytes);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "folder with a file")
        Fixture::write(path + "/inside", bytes);
    else if (kind == "link")
        QCOMPARE(::symlink(bytes.constData(), QFile::encodeName(path).constData()), 0);
    else
        QVERIFY2(kind == "none", qPrintable(kind));
}

const QString kName = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QByteArray kProject = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@\n"
                            "#####\n0\n100001\n$75.00\n2024-03-05@#@In Progress@#@\n"
                            "#####\nCall the client first\n#####\n50.00\n";

}

class CopyFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        SafeFile::Testing::setRenameNoReplaceError(0);
        SafeFile::Testing::setTrace({});
        SafeFile::Testing::clearFault();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Where the system has no rename that refuses to replace, renameNew
    // gives the name another way, and still never in place of an item.
    void renameNewWithoutTheSystemsCallNeverReplaces_data()
    {
        QTest::addColumn<int>("missing");   // the errno of the call that is not there
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("result");
        const std::pair<const char *, int> systems[] = {{"no such flag", EINVAL}, {"no such call", ENOSYS}};
        const char *const kinds[] = {"file", "folder", "folder with a file", "link"};
        for (const auto &[system, error] : systems) {
            for (const char *from : {"file", "folder with a file", "link"}) {
                QTest::addRow("%s: %s to a free name", system, from) << error << from << "none" << 0;
                for (const char *to : kinds)
                    QTest::addRow("%s: %s onto a %s", system, from, to) << error << from << to << EEXIST;
            }
        }
    }
    void renameNewWithoutTheSystemsCallNeverReplaces()
    {
        QFETCH(int, missing);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, result);
        TempHome home;
        const QString source = home.path() + "/a/source", target = home.path() + "/b/target";
        QDir().mkpath(home.path() + "/a");
        QDir().mkpath(home.path() + "/b");
        make(source, from, "source's bytes\n");
        make(target, to, "target's bytes\n");
        const QByteArray sourceItem = itemAt(source), targetItem = itemAt(target);
        const struct stat sourceBefore = [&] {
            struct stat st {};
            ::lstat(QFile::encodeName(source).constData(), &st);
            return st;
        }();

        SafeFile::Testing::setRenameNoReplaceError(missing);
        QCOMPARE(SafeFile::renameNew(source, target), result);
        SafeFile::Testing::setRenameNoReplaceError(0);

        if (result == 0) {
            QCOMPARE(itemAt(source), QByteArray("none"));
            QCOMPARE(itemAt(target), sourceItem);
            struct stat after {};
            QCOMPARE(::lstat(QFile::encodeName(target).constData(), &after), 0);
            QCOMPARE(after.st_ino, sourceBefore.st_ino);   // the item itself, not a copy
        } else {
            QCOMPARE(itemAt(source), sourceItem);
            QCOMPARE(itemAt(target), targetItem);
        }
        QCOMPARE(entries(home.path() + "/a").size() + entries(home.path() + "/b").size(), 1 + (result ? 1 : 0));
    }

    // A source that grows or shrinks while it is copied is no whole copy:
    // the copy fails with the system's word for it and leaves nothing.
    void aSourceThatChangesSizeWhileCopiedIsRefused_data()
    {
        QTest::addColumn<bool>("grows");
        QTest::newRow("grows") << true;
        QTest::newRow("shrinks") << false;
    }
    void aSourceThatChangesSizeWhileCopiedIsRefused()
    {
        QFETCH(bool, grows);
        TempHome home;
        const QString source = Fixture::write(home.path() + "/from/" + kName, kProject);
        QDir().mkpath(home.path() + "/to");
        const QString target = home.path() + "/to/" + kName;
        QByteArray now = kProject;
        SafeFile::Testing::setTrace([&](const char *step, const QString &) {
            if (QByteArray(step) != "write")
                return;
            now = grows ? kProject + "payment@#@2024-03-10@#@$10.00@#@@#@$10.00@#@\n" : kProject.left(20);
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(now), now.size());
        });
        const SafeFile::CopyResult r = SafeFile::copyNew(source, target);
        SafeFile::Testing::setTrace({});
        QVERIFY(!r.ok);
        QVERIFY(!r.exists);
        QCOMPARE(r.error, SafeFile::errorText(EIO));
        QCOMPARE(entries(home.path() + "/to"), QStringList());
        QCOMPARE(Fixture::read(source), now);
    }

    // Another computer made the very change this one makes: the file holds
    // this program's bytes already, so nothing is kept aside, nothing
    // written and nothing told; later changes here go over it as over this
    // program's own.
    void theSameChangeMadeElsewhereIsNoOtherVersion()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = gDataFolder + "/Clients";
        const QByteArray ours = "Acme@#@Jane@#@\n", both = ours + "Bloom@#@Ann@#@\n";
        Fixture::write(path, ours);
        FileVersion version;
        version.remember(ours, ours);
        Fixture::write(path, both);   // the other computer
        for (VersionedFile::Unchanged mode :
             {VersionedFile::Unchanged::KeepTheirs, VersionedFile::Unchanged::WriteMine}) {
            FileVersion v = version;
            const VersionedWrite r = VersionedFile::write(path, both, v, mode);
            QCOMPARE(r.outcome, VersionedWrite::Unchanged);
            QVERIFY(r.otherVersion.isEmpty());
            QCOMPARE(entries(VersionedFile::otherVersionsFolder()), QStringList());
            // A later change of this program's is written, nothing kept aside.
            const QByteArray later = both + "Cedar@#@Bob@#@\n";
            const VersionedWrite next = VersionedFile::write(path, later, v, mode);
            QCOMPARE(next.outcome, VersionedWrite::Written);
            QVERIFY(next.otherVersion.isEmpty());
            QCOMPARE(Fixture::read(path), later);
            QCOMPARE(entries(VersionedFile::otherVersionsFolder()), QStringList());
            Fixture::write(path, both);
        }
    }

    // The same for a project: another computer added the same words to the
    // notes that the user types here; closing the window writes nothing and
    // tells of no other version.
    void theSameProjectChangeMadeElsewhereIsNotTold()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(file);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QByteArray theirs = kProject;
        theirs.replace("Call the client first", "Call the client first, then send");
        Fixture::write(file, theirs);   // the other computer

        ScriptedDialogs dialogs;   // nothing to tell
        w->notesField->setFocus();
        QTest::keyClick(w->notesField, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->notesField, ", then send");
        QCOMPARE(w->notesField->toPlainText(), QString("Call the client first, then send"));
        int writes = 0;
        SafeFile::Testing::setObserver([&](const QString &) { ++writes; });
        QVERIFY(w->close());
        SafeFile::Testing::setObserver({});
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(writes, 0);
        QCOMPARE(entries(gHRLFolder), QStringList({kName, QStringLiteral("Data")}));
        QCOMPARE(Fixture::read(file), theirs);
        QCOMPARE(entries(VersionedFile::otherVersionsFolder()), QStringList());
    }
};

HL_TEST(CopyFaultsTest)
#include "tst_copy_faults.moc"
