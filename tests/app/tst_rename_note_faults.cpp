// The start-up step that finishes a project's rename cut off by a crash,
// where its note or its files are not what a save leaves: a note that is a
// link or a folder, or that names a file in another folder, is set aside and
// every file kept; a previous file that cannot be removed keeps the note for
// the next start. And a program folder whose "Data" is a file stops the
// start with its message.
#include "app/app.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "ledger/project_file.h"
#include "manager/archive_fixture.h"
#include "manager/manager_window.h"
#include "support/data_folder.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrevious = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QString kRenamed = QStringLiteral("2|2024-03-05|Acme|Website|100001");
const QString kNote = QStringLiteral(".hourloom-rename");
const QByteArray kOldBytes = "#####\n0\n100001\n$10.00\n#####\n\n#####\n50.00\n";
const QByteArray kNewBytes = "#####\n2\n100001\n$10.00\n2024-03-06@#@Invoice Sent@#@\n#####\n\n#####\n50.00\n";

QByteArray noteOf(const QString &previous, const QString &renamed)
{
    return (previous + "\n" + renamed + "\n").toUtf8();
}

}

class RenameNoteFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::resetAll();
    }

    // The note is what a save writes only as a plain file in the program
    // folder naming two files of that folder; the files it would remove
    // through a link, a folder or a path stay.
    void aNoteThatIsNoPlainFileOrNamesAPathIsSetAside_data()
    {
        QTest::addColumn<QString>("note");   // "link", "folder", or the file holding these bytes
        QTest::addColumn<QByteArray>("bytes");
        const QString nested = QStringLiteral("0|2024-03-05|Acme|in/Website|100001");
        const QString nestedRenamed = QStringLiteral("2|2024-03-05|Acme|in/Website|100001");
        QTest::newRow("a link to a sound note") << "link" << noteOf(kPrevious, kRenamed);
        QTest::newRow("a folder") << "folder" << noteOf(kPrevious, kRenamed);
        QTest::newRow("previous name a path into another folder") << "file" << noteOf(nested, kRenamed);
        QTest::newRow("new name a path into another folder") << "file" << noteOf(kPrevious, nestedRenamed);
    }
    void aNoteThatIsNoPlainFileOrNamesAPathIsSetAside()
    {
        QFETCH(QString, note);
        QFETCH(QByteArray, bytes);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kPrevious, kOldBytes);
        Fixture::write(gHRLFolder + "/" + kRenamed, kNewBytes);
        // Files under the names with a "/": in a folder of the program
        // folder, each a whole project.
        Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|in/Website|100001", kOldBytes);
        Fixture::write(gHRLFolder + "/2|2024-03-05|Acme|in/Website|100001", kNewBytes);
        const QString notePath = gHRLFolder + "/" + kNote;
        const QString elsewhere = Fixture::write(home.path() + "/elsewhere/note", bytes);
        if (note == "link")
            QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(notePath).constData()), 0);
        else if (note == "folder")
            Fixture::write(notePath + "/" + kNote, bytes);
        else
            Fixture::write(notePath, bytes);
        QMap<QString, QByteArray> before = snapshot(gHRLFolder);

        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::SetAside);

        // Only the note's name changed.
        QMap<QString, QByteArray> after = snapshot(gHRLFolder);
        QVERIFY(!after.contains(kNote));
        QStringList aside;
        for (const QString &name : after.keys())
            if (name.startsWith(kNote + " set aside ") && !name.contains('/'))
                aside << name;
        QCOMPARE(aside.size(), 1);
        for (auto it = before.begin(); it != before.end(); ++it) {
            QString name = it.key();
            if (name == kNote || name.startsWith(kNote + "/"))
                name.replace(0, kNote.size(), aside.at(0));
            QVERIFY2(after.contains(name), qPrintable(name));
            QCOMPARE(after.value(name), it.value());
        }
        QCOMPARE(after.size(), before.size());
        QCOMPARE(Fixture::read(elsewhere), bytes);
        // A note set aside is never acted on again.
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::NoNote);
        QCOMPARE(snapshot(gHRLFolder), after);
    }

    // The previous file cannot be removed: the note stays, both files stay,
    // and a later start, once it can, finishes the rename.
    void aPreviousFileThatCannotBeRemovedKeepsTheNote_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the file cannot be changed") << "locked file";
        QTest::newRow("the program folder is read-only") << "read-only folder";
    }
    void aPreviousFileThatCannotBeRemovedKeepsTheNote()
    {
        QFETCH(QString, fault);
        TempHome home;
        home.makeProgramFolders();
        const QString previous = Fixture::write(gHRLFolder + "/" + kPrevious, kOldBytes);
        Fixture::write(gHRLFolder + "/" + kRenamed, kNewBytes);
        Fixture::write(gHRLFolder + "/" + kNote, noteOf(kPrevious, kRenamed));
        const QMap<QString, QByteArray> before = snapshot(gHRLFolder);
        {
            const QByteArray folder = QFile::encodeName(gHRLFolder);
            ArchiveFixture::Locked lock(fault == "locked file" ? previous : QString());
            if (fault == "locked file" && !lock.locked())
                QSKIP("files cannot be locked here");
            if (fault == "read-only folder")
                QCOMPARE(::chmod(folder.constData(), 0555), 0);
            const auto writable = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
            if (fault == "read-only folder" && ::access(folder.constData(), W_OK) == 0)
                QSKIP("this user may write into a read-only folder");

            QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::Kept);
            QCOMPARE(snapshot(gHRLFolder), before);
        }
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::Finished);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList({kRenamed, QStringLiteral("Data")}));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kRenamed), kNewBytes);
    }

    // "Data" in the program folder is a file, so the data folder cannot be
    // made: the start ends with its message, a failing status and no
    // window, and the file stays as it was.
    void aFileNamedDataInTheProgramFolderStopsTheStart()
    {
        TempHome home;
        const QString data = Fixture::write(home.appSupport() + "/Hourloom/Data", "not a folder\n");
        Fixture::write(home.appSupport() + "/Hourloom/" + kPrevious, kOldBytes);
        const QMap<QString, QByteArray> before = snapshot(home.appSupport());
        ScriptedDialogs dialogs;
        dialogs.message("Hourloom cannot create its data folder.");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot create the data folder .*/Hourloom/Data$"));
        App app;
        QVERIFY(!app.Event_Open());
        QVERIFY(app.hasQuit());
        QCOMPARE(app.exitStatus(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().at(0).explanation, data + "\nHourloom will quit now.");
        QVERIFY(!exists<managerWindow>());
        QCOMPARE(snapshot(home.appSupport()), before);
    }
};

HL_TEST(RenameNoteFaultsTest)
#include "tst_rename_note_faults.moc"
