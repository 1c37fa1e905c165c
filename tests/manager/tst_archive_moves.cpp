// Moving project files between the program folder and an archive folder,
// and the rows an archive folder gives.
#include "app/globals.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace ArchiveFixture;

namespace {

// The total is the third line after the first marker, here with a comma for the thousands. The
// tests of the rows expect it back exactly as written, while the tests of the moves only compare
// the bytes.
const QByteArray kProject = "session@#@2024-03-01@#@01:30@#@50.00@#@$75.00@#@Design@#@$75.00@#@\n"
                            "#####\n2\n100004\n$1,275.50\n2024-03-01@#@Invoice Sent@#@\n#####\n\n#####\n50.00\n";

// Hidden and system entries are included so that a temporary copy left behind by a move cannot go
// unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The rows of a folder, by file name, whatever the order the system gives.
QMap<QString, QStringList> rowsByName(const QString &folder)
{
    // The map sorts by file name, which gives the tests a fixed order. Two rows with the same name
    // would fall together, but one folder cannot hold two such files.
    QMap<QString, QStringList> out;
    for (const QStringList &row : Archive::folderRows(folder))
        out.insert(row.at(Archive::FileName), row);
    return out;
}

}

class ArchiveMovesTest : public QObject {
    Q_OBJECT

private slots:
    void moveKeepsNameAndBytes()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        const QString name = "2|2024-03-01|Acme|Web site|100004";
        Fixture::write(from + "/" + name, kProject);
        QDir().mkpath(to);
        const Archive::MoveResult r = Archive::moveItem(from, name, to);
        QCOMPARE(r.outcome, Archive::MoveOutcome::Moved);
        QCOMPARE(entries(from), QStringList());
        QCOMPARE(entries(to), QStringList{name});
        QCOMPARE(Fixture::read(to + "/" + name), kProject);
    }

    void itemOfTheSameNameIsNeverReplaced()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        const QString name = "0|2024-01-01|Acme|Logo|7";
        Fixture::write(from + "/" + name, kProject);
        Fixture::write(to + "/" + name, "the user's own file\n");
        const Archive::MoveResult r = Archive::moveItem(from, name, to);
        // The clash has an outcome of its own, apart from Failed, so the caller can tell the user
        // about the name instead of showing a system error.
        QCOMPARE(r.outcome, Archive::MoveOutcome::TargetExists);
        QCOMPARE(Fixture::read(from + "/" + name), kProject);
        QCOMPARE(Fixture::read(to + "/" + name), QByteArray("the user's own file\n"));
    }

    void folderOfTheSameNameIsNeverReplaced()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        const QString name = "0|2024-01-01|Acme|Logo|7";
        Fixture::write(from + "/" + name, kProject);
        QDir().mkpath(to + "/" + name);
        // A folder blocks the name just as a file does, and the project must not slip inside it.
        QCOMPARE(Archive::moveItem(from, name, to).outcome, Archive::MoveOutcome::TargetExists);
        QCOMPARE(Fixture::read(from + "/" + name), kProject);
        QVERIFY(QFileInfo(to + "/" + name).isDir());
    }

    void missingSourceDoesNothing()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        // Both folders exist, so the missing file is the only reason for the outcome.
        QDir().mkpath(from);
        QDir().mkpath(to);
        QCOMPARE(Archive::moveItem(from, "0|a|b|c|d", to).outcome, Archive::MoveOutcome::SourceMissing);
        QCOMPARE(entries(to), QStringList());
    }

    void missingTargetFolderFailsAndKeepsTheFile()
    {
        TempHome home;
        const QString from = home.path() + "/from";
        Fixture::write(from + "/p", kProject);
        const Archive::MoveResult r = Archive::moveItem(from, "p", home.path() + "/gone");
        QCOMPARE(r.outcome, Archive::MoveOutcome::Failed);
        // A real failure carries a text for the user, and the source stays as it was.
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(Fixture::read(from + "/p"), kProject);
    }

    void namesThatPointElsewhereAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // The file sub/p really exists, so the refusal must come from the form of the name. A mere
        // lookup would find the file and move it.
        QTest::newRow("into a sub-folder") << "sub/p";
        QTest::newRow("parent") << "..";
        QTest::newRow("itself") << ".";
        QTest::newRow("empty") << "";
    }
    void namesThatPointElsewhereAreRefused()
    {
        QFETCH(QString, name);
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        Fixture::write(from + "/sub/p", kProject);
        QDir().mkpath(to);
        QCOMPARE(Archive::moveItem(from, name, to).outcome, Archive::MoveOutcome::Failed);
        QCOMPARE(Fixture::read(from + "/sub/p"), kProject);
        // Folders are listed here as well, since moving "." or ".." would bring a folder across
        // and not a file.
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void refusedMoveLeavesTheFileWhole()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        const QString file = Fixture::write(from + "/p", kProject);
        QDir().mkpath(to);
        Locked lock(file);
        if (!lock.locked())
            QSKIP("files cannot be locked here");
        // The target folder is fine and the name is free, so only the lock can make this move
        // fail.
        const Archive::MoveResult r = Archive::moveItem(from, "p", to);
        QCOMPARE(r.outcome, Archive::MoveOutcome::Failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(Fixture::read(file), kProject);
        QCOMPARE(entries(to), QStringList());
    }

    void moveToAnotherFileSystemCopiesThenRemoves()
    {
        TempHome home;
        QTemporaryDir other(otherFileSystemBase() + "/hl-archive-XXXXXX");
        // The device numbers tell whether the two folders really lie on different file systems. On
        // the same one a plain rename would do and the copying would go untested.
        if (!other.isValid() || deviceOf(other.path()) == deviceOf(home.path()))
            QSKIP("no second file system here");
        const QString from = home.path() + "/from";
        const QString name = "1|2024-02-02|Beta|Flyer|9";
        const QString file = Fixture::write(from + "/" + name, kProject);
        // Read before the move, because a copy gets a new time unless the old one is set on it.
        const QDateTime modified = QFileInfo(file).lastModified();

        QCOMPARE(Archive::moveItem(from, name, other.path()).outcome, Archive::MoveOutcome::Moved);
        QCOMPARE(entries(from), QStringList());
        QCOMPARE(Fixture::read(other.path() + "/" + name), kProject);
        QCOMPARE(QFileInfo(other.path() + "/" + name).lastModified(), modified);

        // And back again.
        QCOMPARE(Archive::moveItem(other.path(), name, from).outcome, Archive::MoveOutcome::Moved);
        QCOMPARE(Fixture::read(file), kProject);
        QCOMPARE(entries(other.path()), QStringList());
    }

    void failedMoveToAnotherFileSystemLeavesNoCopy()
    {
        TempHome home;
        QTemporaryDir other(otherFileSystemBase() + "/hl-archive-XXXXXX");
        if (!other.isValid() || deviceOf(other.path()) == deviceOf(home.path()))
            QSKIP("no second file system here");
        const QString from = home.path() + "/from";
        const QString file = Fixture::write(from + "/p", kProject);
        Locked lock(file);   // it can be read, but not removed
        if (!lock.locked())
            QSKIP("files cannot be locked here");
        const Archive::MoveResult r = Archive::moveItem(from, "p", other.path());
        QCOMPARE(r.outcome, Archive::MoveOutcome::Failed);
        QCOMPARE(Fixture::read(file), kProject);
        // The copy can be written, but the original cannot be removed. The new copy then has to go
        // again, or the project would exist twice.
        QCOMPARE(entries(other.path()), QStringList());
    }

    void batchGoesOnPastItemsThatStay()
    {
        TempHome home;
        const QString from = home.path() + "/from", to = home.path() + "/to";
        Fixture::write(from + "/a", "A\n");
        Fixture::write(from + "/b", "B\n");
        Fixture::write(from + "/c", "C\n");
        Fixture::write(to + "/b", "other B\n");
        // One free name, one clash, one missing file and another free name, so that an item
        // follows each kind of trouble and shows that the batch went on.
        const Archive::MoveReport r = Archive::moveItems({"c", "b", "gone", "a"}, from, to);
        // The moved names keep the order in which they were asked for, c before a, and are not
        // sorted.
        QCOMPARE(r.moved, QStringList({"c", "a"}));
        QCOMPARE(r.alreadyThere, QStringList{"b"});
        QCOMPARE(r.missing, QStringList{"gone"});
        QVERIFY(r.failed.isEmpty());
        // A clash or a missing file is no failure in the failed list, yet the batch does not count
        // as all done.
        QVERIFY(!r.allDone());
        QCOMPARE(entries(from), QStringList{"b"});
        QCOMPARE(Fixture::read(to + "/b"), QByteArray("other B\n"));

        const Archive::Problem p = Archive::problemOf(r, "archived", "The chosen folder");
        // Only b is counted. The missing item is in the report but does not add to this message.
        QCOMPARE(p.message, QString("One project was not archived."));
        QVERIFY(p.explanation.contains("The chosen folder already holds a file of the same name"));
        QVERIFY(p.explanation.contains(": b."));
    }

    void nothingToTellWhenEverythingMovedOrWasMissing()
    {
        Archive::MoveReport r;
        r.moved << "a";
        r.missing << "b";
        // A report with nothing but moved and missing items gives an empty problem, so a caller
        // that wants to mention missing files has to read them from the report.
        QVERIFY(Archive::problemOf(r, "archived", "The chosen folder").isEmpty());
    }

    // ---- rows of an archive folder ---------------------------------------------

    void rowCellsTakeTheNameFieldsByPosition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("cells");
        // The name holds status, date, client, project and invoice, while the cells run date,
        // invoice, client, project, total and full name. The status gets no cell.
        QTest::newRow("project file name")
            << "2|2024-03-01|Acme|Web site|100004"
            << QStringList({"2024-03-01", "100004", "Acme", "Web site", "$9.00", "2|2024-03-01|Acme|Web site|100004"});
        // Without a bar there are no fields to take, so only the total and the name are filled.
        // With three fields, as in the next row, the cells for project and invoice stay empty.
        QTest::newRow("no bar") << "notes.txt" << QStringList({"", "", "", "", "$9.00", "notes.txt"});
        QTest::newRow("three fields") << "0|2024-01-01|Acme"
                                      << QStringList({"2024-01-01", "", "Acme", "", "$9.00", "0|2024-01-01|Acme"});
        // The fields are counted from the left, so a bar inside the project name shifts the rest:
        // A becomes the project, B the invoice, and 12 appears only in the full name.
        QTest::newRow("project name holding a bar")
            << "0|2024-01-01|Acme|A|B|12"
            << QStringList({"2024-01-01", "B", "Acme", "A", "$9.00", "0|2024-01-01|Acme|A|B|12"});
    }
    void rowCellsTakeTheNameFieldsByPosition()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, cells);
        QCOMPARE(Archive::rowCells(name, "$9.00"), cells);
    }

    void folderRowsListFilesWithTheirTotals()
    {
        TempHome home;
        const QString folder = home.path() + "/archive";
        Fixture::write(folder + "/2|2024-03-01|Acme|Web site|100004", kProject);
        // Saved while the currency symbol was another: shown as stored.
        Fixture::write(folder + "/0|2024-01-05|Beta|Logo|100001",
                       "#####\n0\n100001\n\u20AC12.00\n#####\n\n#####\n30\n");
        Fixture::write(folder + "/0|2024-02-01|Beta|Never saved|100002", "");
        Fixture::write(folder + "/readme.txt", "some words\nand more\n");
        Fixture::write(folder + "/.hidden", kProject);
        Fixture::write(folder + "/sub folder/0|2024-01-01|X|Y|1", kProject);
        QFile::link(folder + "/nowhere", folder + "/broken link");

        const QMap<QString, QStringList> rows = rowsByName(folder);
        QCOMPARE(rows.keys(),
                 QStringList({"0|2024-01-05|Beta|Logo|100001", "0|2024-02-01|Beta|Never saved|100002",
                              "2|2024-03-01|Acme|Web site|100004", "readme.txt"}));
        QCOMPARE(rows.value("2|2024-03-01|Acme|Web site|100004"),
                 QStringList(
                     {"2024-03-01", "100004", "Acme", "Web site", "$1,275.50", "2|2024-03-01|Acme|Web site|100004"}));
        QCOMPARE(rows.value("0|2024-01-05|Beta|Logo|100001").at(Archive::Total), QString("\u20AC12.00"));
        QCOMPARE(rows.value("0|2024-02-01|Beta|Never saved|100002").at(Archive::Total), QString());
        QCOMPARE(rows.value("readme.txt"), QStringList({"", "", "", "", "", "readme.txt"}));
    }

    void folderRowsOfNoFolder()
    {
        TempHome home;
        // No folder chosen, a folder that does not exist and an empty folder all give no rows, so
        // callers need no check beforehand.
        QVERIFY(Archive::folderRows(QString()).isEmpty());
        QVERIFY(Archive::folderRows(home.path() + "/not there").isEmpty());
        QDir().mkpath(home.path() + "/empty");
        QVERIFY(Archive::folderRows(home.path() + "/empty").isEmpty());
    }

    void sameFolderResolvesLinks()
    {
        TempHome home;
        QDir().mkpath(home.path() + "/real");
        QFile::link(home.path() + "/real", home.path() + "/link");
        // The link and its closing slash must both be seen through. Comparing the paths as text
        // would take these for two folders.
        QVERIFY(Archive::sameFolder(home.path() + "/real", home.path() + "/link/"));
        QVERIFY(Archive::sameFolder(home.path() + "/real", home.path() + "/real/../real"));
        QVERIFY(!Archive::sameFolder(home.path() + "/real", home.path()));
        // An empty path is no folder at all and must not match, although QDir takes an empty path
        // for the current folder.
        QVERIFY(!Archive::sameFolder(QString(), home.path()));
    }
};

HL_TEST(ArchiveMovesTest)
#include "tst_archive_moves.moc"
