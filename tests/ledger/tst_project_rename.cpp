// A project saved under a new name: the note the save leaves, the start-up
// step that finishes the rename it describes (it removes the file of the
// previous name only when the new name holds that project whole as a file
// of its own; any other note is set aside and every file kept), and saves
// whose last steps fail.
#include "app/globals.h"
#include "app/safe_file.h"
#include "ledger/project_file.h"
#include "manager/archive_fixture.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <unistd.h>

namespace {

const QString kPrevious = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QString kRenamed = QStringLiteral("2|2024-03-05|Acme|Website|100001");
const QString kNote = QStringLiteral(".hourloom-rename");
const QByteArray kOldBytes = "#####\n0\n100001\n$10.00\n#####\n\n#####\n50.00\n";
const QByteArray kNewBytes = "session@#@2024-03-05@#@01:00@#@50.00@#@$50.00@#@@#@$50.00@#@\n"
                             "#####\n2\n100001\n$60.00\n2024-03-05@#@In Progress@#@\n2024-03-06@#@Invoice Sent@#@\n"
                             "#####\nCall first\nBrief.pdf@#@/tmp/Brief.pdf@#@\n#####\n50.00\n";

// Every item in a folder, hidden ones too: links as "-> target", folders
// as "<folder>", files with their bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        if (f.isSymLink())
            items.insert(f.fileName(), "-> " + QFile::encodeName(f.symLinkTarget()));
        else if (f.isDir())
            items.insert(f.fileName(), "<folder>");
        else
            items.insert(f.fileName(), Fixture::read(f.filePath()));
    }
    return items;
}

// Puts an item of the given kind under `name` in the program folder.
void make(const QString &name, const QString &kind, const QString &other)
{
    const QString path = gHRLFolder + "/" + name;
    const QByteArray target = QFile::encodeName(gHRLFolder + "/" + other);
    if (kind == "old")
        Fixture::write(path, kOldBytes);
    else if (kind == "new")
        Fixture::write(path, kNewBytes);
    else if (kind == "cut off")
        Fixture::write(path, kNewBytes.left(kNewBytes.size() - 4));
    else if (kind == "cut after a marker")
        Fixture::write(path, kNewBytes.left(kNewBytes.lastIndexOf("#####") + 6));
    else if (kind == "longer")
        Fixture::write(path, kNewBytes + "50.00\n");
    else if (kind == "empty")
        Fixture::write(path, "");
    else if (kind == "text")
        Fixture::write(path, "Remember the milk\n");
    else if (kind == "empty project")
        Fixture::write(path, "#####\n0\n\n\n#####\n\n#####\n\n");
    else if (kind == "link to other")
        QVERIFY(::symlink(target.constData(), QFile::encodeName(path).constData()) == 0);
    else if (kind == "link elsewhere")
        QVERIFY(::symlink(QFile::encodeName(Fixture::write(gHRLFolder + "/sub/" + name, kOldBytes)).constData(),
                          QFile::encodeName(path).constData())
                == 0);
    else if (kind == "hard link")
        QVERIFY(::link(target.constData(), QFile::encodeName(path).constData()) == 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path + "/inside"));
    else
        QVERIFY2(kind == "none", qPrintable(kind));
}

}

class ProjectRenameTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SafeFile::Testing::clearFault();
        SafeFile::Testing::setObserver({});
        Globals::resetAll();
    }

    void startUpActsOnlyOnAFinishedRename_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QString>("previous");   // item under the previous name: "old", "link", ...
        QTest::addColumn<QString>("renamed");    // item under the new name
        QTest::addColumn<QString>("previousName");
        QTest::addColumn<QString>("renamedName");
        QTest::addColumn<int>("outcome");

        const QByteArray note = (kPrevious + "\n" + kRenamed + "\n").toUtf8();
        const int finished = int(RenameNoteOutcome::Finished);
        const int aside = int(RenameNoteOutcome::SetAside);
        const auto row = [&](const char *name, const QByteArray &n, const QString &previous, const QString &renamed,
                             int outcome, const QString &previousName = kPrevious,
                             const QString &renamedName = kRenamed) {
            QTest::newRow(name) << n << previous << renamed << previousName << renamedName << outcome;
        };
        // Cut off between putting the new file in place and removing the old.
        row("new file in place", note, "old", "new", finished);
        row("new file in place, an empty project", note, "old", "empty project", finished);
        row("previous file a link to another file", note, "link elsewhere", "new", finished);
        // Cut off before the new file was in place, or after the old one went.
        row("new file not yet in place", note, "old", "none", int(RenameNoteOutcome::NotNeeded));
        row("old file already removed", note, "none", "new", finished);
        // The new name is no whole project of its own.
        row("new name a link to the old file", note, "old", "link to other", aside);
        row("new name a second name of the old file", note, "old", "hard link", aside);
        row("old name a link to the new file", note, "link to other", "new", aside);
        row("new file cut off", note, "old", "cut off", aside);
        row("new file cut off after a marker", note, "old", "cut after a marker", aside);
        row("new file longer than a project", note, "old", "longer", aside);
        row("new file empty", note, "old", "empty", aside);
        row("new file no project", note, "old", "text", aside);
        row("new name a folder", note, "old", "folder", aside);
        row("old name a folder", note, "folder", "new", aside);
        // The names are no project files.
        const QString leftover = "." + kRenamed + ".Ab3xY9.hourloom-save";
        row("new name a leftover of a save", (kPrevious + "\n" + leftover + "\n").toUtf8(), "old", "new", aside,
            kPrevious, leftover);
        row("old name not a project", ("notes.txt\n" + kRenamed + "\n").toUtf8(), "text", "new", aside, "notes.txt");
        row("new name not a project", (kPrevious + "\nnotes.txt\n").toUtf8(), "old", "new", aside, kPrevious,
            "notes.txt");
        row("hidden old name", ("." + kPrevious + "\n" + kRenamed + "\n").toUtf8(), "old", "new", aside,
            "." + kPrevious);
        row("one name twice", (kRenamed + "\n" + kRenamed + "\n").toUtf8(), "none", "new", aside, kPrevious);
        // The note itself is not what a save writes.
        row("one line", (kPrevious + "\n").toUtf8(), "old", "new", aside);
        row("no last line end", (kPrevious + "\n" + kRenamed).toUtf8(), "old", "new", aside);
        row("a third line", note + "0|2024-03-05|Acme|Shop|2\n", "old", "new", aside);
        row("a path", ("../" + kPrevious + "\n" + kRenamed + "\n").toUtf8(), "old", "new", aside);
        row("not UTF-8", QByteArray("0|2024-03-05|Acme|Caf\xe9|1\n") + kRenamed.toUtf8() + "\n", "old", "new", aside,
            QString::fromUtf8("0|2024-03-05|Acme|Caf\xef\xbf\xbd|1"));
        row("empty note", "", "old", "new", aside);
        row("no note", QByteArray(), "old", "new", int(RenameNoteOutcome::NoNote));
    }
    void startUpActsOnlyOnAFinishedRename()
    {
        QFETCH(QByteArray, note);
        QFETCH(QString, previous);
        QFETCH(QString, renamed);
        QFETCH(QString, previousName);
        QFETCH(QString, renamedName);
        QFETCH(int, outcome);
        TempHome home;
        home.makeProgramFolders();
        make(previousName, previous, renamedName);
        make(renamedName, renamed, previousName);
        if (!note.isNull() || outcome != int(RenameNoteOutcome::NoNote))
            Fixture::write(gHRLFolder + "/" + kNote, note);
        QMap<QString, QByteArray> before = snapshot(gHRLFolder);
        before.remove(kNote);

        QCOMPARE(int(finishInterruptedRename(gHRLFolder)), outcome);

        QMap<QString, QByteArray> after = snapshot(gHRLFolder);
        QVERIFY(!after.contains(kNote));
        QStringList setAside;
        for (auto it = after.begin(); it != after.end();) {
            if (it.key().startsWith(kNote + " set aside ")) {
                QCOMPARE(it.value(), note);
                setAside << it.key();
                it = after.erase(it);
            } else {
                ++it;
            }
        }
        QCOMPARE(setAside.size(), outcome == int(RenameNoteOutcome::SetAside) ? 1 : 0);
        if (outcome == int(RenameNoteOutcome::Finished))
            before.remove(previousName);
        QCOMPARE(after, before);
        if (outcome == int(RenameNoteOutcome::Finished))
            QCOMPARE(Fixture::read(gHRLFolder + "/" + renamedName).isEmpty(), false);

        // A note set aside is never acted on again.
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::NoNote);
        QCOMPARE(snapshot(gHRLFolder).size(), after.size() + setAside.size());
    }

    // ---- saves whose last steps fail --------------------------------------
    // The new file is in place, but the previous one can be neither checked
    // nor removed: the save says why and keeps its note, and the next start
    // finishes the rename.
    void aPreviousFileLeftBehindIsToldAndRemovedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        QTest::newRow("cannot be removed") << "locked"
                                           << "could not be removed: Operation not permitted.";
        QTest::newRow("cannot be checked") << "loop"
                                           << "could not be checked: Too many levels of symbolic links.";
    }
    void aPreviousFileLeftBehindIsToldAndRemovedAtTheNextStart()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        TempHome home;
        home.makeProgramFolders();
        const QString previous = Fixture::write(gHRLFolder + "/" + kPrevious, kOldBytes);
        const QByteArray previousName = QFile::encodeName(previous);
        SaveResult r;
        {
            ArchiveFixture::Locked lock(fault == "locked" ? previous : QString());
            if (fault == "locked" && !lock.locked())
                QSKIP("files cannot be locked here");
            // Once the new file is in place, the previous name turns into a
            // link to itself, which no system call can look through.
            SafeFile::Testing::setObserver([&](const QString &path) {
                if (fault == "loop" && QFileInfo(path).fileName() == kRenamed) {
                    QVERIFY(::unlink(previousName.constData()) == 0);
                    QVERIFY(::symlink(previousName.constData(), previousName.constData()) == 0);
                }
            });
            r = saveProjectFile(gHRLFolder, kRenamed, kNewBytes, previous);
            SafeFile::Testing::setObserver({});
        }
        QCOMPARE(r.outcome, SaveResult::Saved);
        QVERIFY2(r.warning.contains("\"" + kPrevious + "\" " + told), qPrintable(r.warning));
        QVERIFY2(r.warning.contains("when it next starts"), qPrintable(r.warning));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kRenamed), kNewBytes);
        // The two names, then the mark of the previous file as it was read.
        QVERIFY(Fixture::read(gHRLFolder + "/" + kNote).startsWith((kPrevious + "\n" + kRenamed + "\n").toUtf8()));
        if (fault == "loop") {   // the file is back by the next start
            QVERIFY(::unlink(previousName.constData()) == 0);
            Fixture::write(previous, kOldBytes);
        }
        QCOMPARE(Fixture::read(previous), kOldBytes);

        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::Finished);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{kRenamed});
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kRenamed), kNewBytes);
    }

    // The checked writer fails: the save says why and the folder is as it
    // was, the note and every temporary file gone.
    void aRenameThatFailsInTheWriterChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::newRow("program folder cannot be changed") << "locked folder" << kRenamed << "Operation not permitted.";
        QTest::newRow("same name, file cannot be replaced") << "locked file" << kPrevious << "Operation not permitted.";
        QTest::newRow("disk full at the project's own write") << "full" << kRenamed << "The disk is full";
        QTest::newRow("sync fails at the project's own write") << "sync" << kRenamed << "Input/output error.";
    }
    void aRenameThatFailsInTheWriterChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, name);
        QFETCH(QString, told);
        TempHome home;
        home.makeProgramFolders();
        const QString previous = Fixture::write(gHRLFolder + "/" + kPrevious, kOldBytes);
        const QMap<QString, QByteArray> before = snapshot(gHRLFolder);
        SaveResult r;
        {
            ArchiveFixture::Locked lock(fault == "locked folder"     ? gHRLFolder
                                            : fault == "locked file" ? previous
                                                                     : QString());
            if (fault.startsWith("locked") && !lock.locked())
                QSKIP("files cannot be locked here");
            if (fault == "full")
                SafeFile::Testing::setFault(
                    {0, 0, false, SafeFile::Testing::Stop::Never, 1});   // the note goes through
            else if (fault == "sync")
                SafeFile::Testing::setFault({-1, EIO, true, SafeFile::Testing::Stop::Never, 1});
            r = saveProjectFile(gHRLFolder, name, kNewBytes, previous);
            SafeFile::Testing::clearFault();
        }
        QCOMPARE(r.outcome, SaveResult::Failed);
        QVERIFY2(r.error.startsWith(told), qPrintable(r.error));
        QCOMPARE(snapshot(gHRLFolder), before);
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::NoNote);
    }

    void aSecondNoteSetAsideKeepsTheFirst()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kNote, "first\n");
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::SetAside);
        Fixture::write(gHRLFolder + "/" + kNote, "second\n");
        QCOMPARE(finishInterruptedRename(gHRLFolder), RenameNoteOutcome::SetAside);
        QStringList kept;
        for (const QString &name : QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden))
            kept << QString::fromUtf8(Fixture::read(gHRLFolder + "/" + name));
        kept.sort();
        QCOMPARE(kept, (QStringList{"first\n", "second\n"}));
    }
};

HL_TEST(ProjectRenameTest)

#include "tst_project_rename.moc"
