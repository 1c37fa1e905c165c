// Two computers sharing one data folder, and reads that fail part-way: a
// version another computer puts in place at the moment of a save is kept,
// a project renamed elsewhere is never written twice, and a file that
// cannot be read to its end is neither opened in part nor written over.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/prefs_file.h"
#include "app/safe_file.h"
#include "app/ticks.h"
#include "app/versioned_file.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <utility>

namespace {

const QString kName = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QByteArray kProject = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@\n"
                            "session@#@2024-03-06@#@00:30@#@50.00@#@$25.00@#@Call@#@$25.00@#@\n"
                            "#####\n0\n100001\n$100.00\n2024-03-05@#@In Progress@#@\n#####\nCall first\n#####\n50.00\n";
const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555@#@1 Main St@#@Pays late@#@\n"
                            "Beta@#@Bob@#@Jones@#@@#@@#@@#@@#@\n";

QString otherVersionsFolder()
{
    return gDataFolder + "/Other versions";
}

QStringList otherVersions()
{
    return QDir(otherVersionsFolder()).entryList(QDir::Files | QDir::Hidden);
}

QStringList programFolder()
{
    return QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Puts `bytes` at the path being saved, once, after every check of the save
// and before its new file is swapped in: another computer saving at the
// same moment.
// (`at`, when given, is the file it saves instead.)
struct OtherComputer {
    explicit OtherComputer(const QByteArray &bytes, const QString &at = {})
    {
        SafeFile::Testing::setBeforeSwap([bytes, at, done = false](const QString &path) mutable {
            if (!std::exchange(done, true))
                SafeFile::replace(at.isEmpty() ? path : at, bytes);
        });
    }
    ~OtherComputer() { SafeFile::Testing::setBeforeSwap({}); }
};

}

class TwoComputersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Ticks::useManualClock(true); }
    void cleanup()
    {
        SafeFile::Testing::clearReadFault();
        SafeFile::Testing::setBeforeSwap({});
        SafeFile::Testing::setSwapUnsupported(false);
        ListFile::clearProtection();
        Prefs::forgetVersion();
        gFrontWindow = nullptr;
    }

    // Another computer saves the same file between this save's check and
    // its rename. Where the file system can swap names, its version is kept
    // in Other versions and the user is told, as for any version changed
    // elsewhere; where it cannot, this program's version is written as
    // before and no hidden file is left.
    void aVersionSavedElsewhereDuringTheSaveIsKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("canSwap");
        for (const char *file : {"project", "clients", "preferences"}) {
            QTest::newRow(QByteArray(file) + ", names swapped") << QString(file) << true;
            QTest::newRow(QByteArray(file) + ", cannot swap") << QString(file) << false;
        }
    }
    void aVersionSavedElsewhereDuringTheSaveIsKept()
    {
        QFETCH(QString, file);
        QFETCH(bool, canSwap);
        TempHome home;
        home.makeProgramFolders();
        SafeFile::Testing::setSwapUnsupported(!canSwap);

        QString path;
        QByteArray theirs, ours;
        ScriptedDialogs dialogs;
        if (canSwap)
            dialogs.message("was changed by another program");
        if (file == "project") {
            path = Fixture::write(gHRLFolder + "/" + kName, kProject);
            QPointer<SessionWindow> w = openProjectWindow(path);
            theirs = QByteArray(kProject).replace("\n50.00\n", "\n65.00\n");
            w->rateField->setText("80.00");
            OtherComputer other(theirs);
            QVERIFY(w->close());
            flushDeletes();
            QCOMPARE(programFolder(), QStringList{kName});
            ours = Fixture::read(path);
            QVERIFY(ours.endsWith("\n80.00\n"));
        } else if (file == "clients") {
            path = Fixture::write(gDataFolder + "/Clients", kClients);
            ListBox list(nullptr, 7);
            FileVersion version;
            gLoadListbox(&list, path, version);
            list.setCell(1, 3, "bob@beta.com");
            theirs = kClients + "Gamma@#@Cy@#@Young@#@@#@@#@@#@@#@\n";
            OtherComputer other(theirs);
            QVERIFY(gSaveListbox(&list, path, version));
            ours = Fixture::read(path);
            QVERIFY(ours.contains("bob@beta.com"));
        } else {
            path = Prefs::filePath();
            gName = "Ann Lee";
            QVERIFY(gSavePrefs(true));
            gOpenPrefs();
            gName = "Ann Lee-Smith";
            theirs = Fixture::read(path).replace("Ann Lee\n", "Ann Lee\n").replace("\n$\n", "\n\u20ac\n");
            OtherComputer other(theirs);
            QVERIFY(gSavePrefs(true));
            gTellOtherVersion(path, Prefs::lastOtherVersion());
            ours = Fixture::read(path);
            QVERIFY(ours.contains("Ann Lee-Smith\n"));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(ours != theirs);
        const QStringList hidden = QDir(QFileInfo(path).absolutePath()).entryList({".*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(hidden, QStringList());   // nothing half done is left
        if (!canSwap) {
            QCOMPARE(otherVersions(), QStringList());
            return;
        }
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(others.first().startsWith(QFileInfo(path).fileName() + " (changed elsewhere "));
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), theirs);
        QVERIFY(dialogs.seen().first().explanation.contains(others.first()));
    }

    // The window gives the project a new status, and another computer saves
    // the file of the previous name between the check and its removal: that
    // version is kept, not removed with the previous name.
    void aVersionSavedUnderThePreviousNameDuringARenameIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(path);
        const QByteArray theirs = QByteArray(kProject).replace("\n50.00\n", "\n65.00\n");
        ScriptedDialogs dialogs;
        dialogs.message("was changed by another program");
        w->StatusPopup->setCurrentIndex(1);
        OtherComputer other(theirs, path);
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString renamed = "1|2024-03-05|Acme|Website|100001";
        QCOMPARE(programFolder(), QStringList{renamed});
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(others.first().startsWith(kName + " (changed elsewhere "));
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), theirs);
    }

    // Missing when the save checked, made by another computer before the
    // new file took the name: that file is kept too.
    void aFileMadeElsewhereDuringTheSaveIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = gDataFolder + "/Clients";
        ListBox list(nullptr, 7);
        FileVersion version;
        gLoadListbox(&list, path, version);
        list.addRow({"Delta", "Dee"});
        ScriptedDialogs dialogs;
        dialogs.message("was changed by another program");
        OtherComputer other(kClients);
        QVERIFY(gSaveListbox(&list, path, version));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(path), QByteArray("Delta@#@Dee@#@@#@@#@@#@@#@@#@\n"));
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), kClients);
    }

    // The clients file or the preferences became unreadable after they were
    // read: the write that compares versions refuses, with the system's
    // reason, and never calls it a change by another program.
    void aDataFileThatBecameUnreadableIsNotSavedOver_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("clients") << "clients";
        QTest::newRow("preferences") << "preferences";
    }
    void aDataFileThatBecameUnreadableIsNotSavedOver()
    {
        QFETCH(QString, file);
        TempHome home;
        home.makeProgramFolders();
        QString path, said;
        QByteArray before;
        if (file == "clients") {
            path = Fixture::write(gDataFolder + "/Clients", kClients);
            ListBox list(nullptr, 7);
            FileVersion version;
            gLoadListbox(&list, path, version);
            list.setCell(1, 3, "bob@beta.com");
            SafeFile::Testing::setReadFault({kClients.size() / 2, EIO, "Clients"});
            ScriptedDialogs dialogs;
            dialogs.message("could not be saved");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
            QVERIFY(!gSaveListbox(&list, path, version));
            QVERIFY2(dialogs.ok(), dialogs.failures());
            said = dialogs.seen().first().explanation;
            before = kClients;
        } else {
            path = Prefs::filePath();
            gName = "Ann Lee";
            QVERIFY(gSavePrefs(true));
            before = Fixture::read(path);
            gOpenPrefs();
            gName = "Ann Lee-Smith";
            SafeFile::Testing::setReadFault({before.size() / 2, EIO, Prefs::kFileName});
            QVERIFY(!gSavePrefs(true));
            said = Prefs::lastError();
        }
        QVERIFY2(said.contains("Input/output error"), qPrintable(said));
        QVERIFY(!said.contains("another program"));
        SafeFile::Testing::clearReadFault();
        QCOMPARE(Fixture::read(path), before);
        QCOMPARE(otherVersions(), QStringList());
    }

    // The version read is what the swap takes out: nothing is kept aside
    // and nothing is told.
    void aSaveWithNoOtherComputerKeepsNothingAside()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(path);
        ScriptedDialogs dialogs;
        w->rateField->setText("80.00");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(Fixture::read(path).endsWith("\n80.00\n"));
        QCOMPARE(programFolder(), QStringList{kName});
        QCOMPARE(otherVersions(), QStringList());
    }

    // A project file that cannot be read to its end is not opened in
    // part: the user is told why, and closing the window writes nothing.
    void aProjectThatCannotBeReadToItsEndIsNotOpened_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::newRow("first read") << qint64(0);
        QTest::newRow("part-way") << qint64(kProject.size() / 2);
        QTest::newRow("last byte") << qint64(kProject.size() - 1);
    }
    void aProjectThatCannotBeReadToItsEndIsNotOpened()
    {
        QFETCH(qint64, failAt);
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        SafeFile::Testing::setReadFault({failAt, EIO, kName});
        QPointer<SessionWindow> w;
        {
            ScriptedDialogs dialogs;
            dialogs.message("could not be read");
            QTest::ignoreMessage(QtWarningMsg, "project not loaded");
            w = openProjectWindow(path);
            QVERIFY2(dialogs.ok(), dialogs.failures());
            QVERIFY(dialogs.seen().first().explanation.contains("Input/output error"));
            QVERIFY(!dialogs.seen().first().explanation.contains("another program"));
        }
        QCOMPARE(w->sessionBox->rowCount(), 0);
        SafeFile::Testing::clearReadFault();
        ScriptedDialogs quiet;
        w->rateField->setText("80.00");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(path), kProject);
        QCOMPARE(programFolder(), QStringList{kName});
        QCOMPARE(otherVersions(), QStringList());
    }

    // The file became unreadable after the window read it: the save that
    // compares versions refuses, with the system's reason, and never calls
    // it a change by another program.
    void aFileThatBecameUnreadableIsNotSavedOver_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("same name") << 0;
        QTest::newRow("new status") << 1;
    }
    void aFileThatBecameUnreadableIsNotSavedOver()
    {
        QFETCH(int, status);
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(path);
        SafeFile::Testing::setReadFault({kProject.size() / 2, EIO, kName});
        ScriptedDialogs dialogs;
        dialogs.confirm("could not be saved", true);
        w->rateField->setText("80.00");
        w->StatusPopup->setCurrentIndex(status);
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString said = dialogs.seen().last().explanation;
        QVERIFY2(said.contains("Input/output error"), qPrintable(said));
        QVERIFY(!said.contains("another program"));
        SafeFile::Testing::clearReadFault();
        QCOMPARE(Fixture::read(path), kProject);
        QCOMPARE(programFolder(), QStringList{kName});
        QCOMPARE(otherVersions(), QStringList());
    }

    // Another computer gave the project a new status while its window was
    // open here: its file went and the file of the new name came. This
    // window keeps its version in Other versions and says so, and never
    // writes the project a second time into the program folder.
    void aProjectRenamedElsewhereIsNotWrittenTwice_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("status");
        QTest::newRow("closed unchanged") << false << 0;
        QTest::newRow("edited, then closed") << true << 0;
        QTest::newRow("given the same new status here") << true << 2;
    }
    void aProjectRenamedElsewhereIsNotWrittenTwice()
    {
        QFETCH(bool, edited);
        QFETCH(int, status);
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(path);

        const QString renamed = "2|2024-03-05|Acme|Website|100001";
        const QByteArray theirs = QByteArray(kProject).replace("#####\n0\n", "#####\n2\n");
        Fixture::write(gHRLFolder + "/" + renamed, theirs);
        QVERIFY(QFile::remove(path));

        ScriptedDialogs dialogs;
        dialogs.message("was changed on another computer");
        if (edited)
            w->rateField->setText("80.00");
        if (status)
            w->StatusPopup->setCurrentIndex(status);
        w->getTotal();   // a save while the window stays open
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().first().explanation.contains(renamed));
        QCOMPARE(programFolder(), QStringList{renamed});
        QCOMPARE(Fixture::read(gHRLFolder + "/" + renamed), theirs);
        QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(dialogs.seen().first().explanation.contains(others.first()));

        // Later saves keep this window's version up to date there, quietly.
        ScriptedDialogs quiet;
        w->rateField->setText("90.00");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(programFolder(), QStringList{renamed});
        QCOMPARE(Fixture::read(gHRLFolder + "/" + renamed), theirs);
        QCOMPARE(otherVersions(), others);
        const QByteArray kept = Fixture::read(otherVersionsFolder() + "/" + others.first());
        QVERIFY(kept.endsWith("\n90.00\n"));
        QVERIFY(kept.contains("session@#@2024-03-06@#@00:30"));
    }

    // Removed elsewhere, with no other file of the project: the window
    // writes its file again under its name, as before.
    void aProjectRemovedElsewhereIsWrittenAgain()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, kProject);
        Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Other|100002", kProject);
        QPointer<SessionWindow> w = openProjectWindow(path);
        QVERIFY(QFile::remove(path));
        ScriptedDialogs quiet;
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(path), kProject);
        QCOMPARE(otherVersions(), QStringList());
    }
};

HL_TEST(TwoComputersTest)

#include "tst_two_computers.moc"
