// The list file: its exact bytes, reading it back into lists and pop-ups,
// and the files it must never write over.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

using Rows = QList<QStringList>;
// Lets a QVariant carry the type, which addColumn and QFETCH need for the test tables. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Rows)

namespace {
// One row ends in an empty cell and the other has one in the middle, so lost or shifted columns
// show up.
const Rows kExample = {{"A", "B", ""}, {"D", "", "F"}};
// The mark @#@ follows each cell, the last one included, and a line end follows each row. An empty
// cell therefore shows as two marks in a row.
const QByteArray kExampleBytes = "A@#@B@#@@#@\nD@#@@#@F@#@\n";

Rows rowsOf(const ListBox &list)
{
    Rows rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows << list.rowCells(r);
    return rows;
}

// Replaces the contents: the old rows go before the new ones are added.
void fill(ListBox &list, const Rows &rows)
{
    list.deleteAllRows();
    for (const QStringList &r : rows)
        list.addRow(r);
}
}

class ListFileTest : public QObject {
    Q_OBJECT
private slots:
    // The protected paths are held by ListFile and not by this object, so they would outlast a
    // test. They are cleared on both sides of each one, and cleanup runs even after a failure.
    void init() { ListFile::clearProtection(); }
    void cleanup() { ListFile::clearProtection(); }

    void writesRowsAsLines_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two rows, three columns") << kExample << kExampleBytes;
        QTest::newRow("no rows: empty file") << Rows{} << QByteArray();
        QTest::newRow("first cell empty") << Rows{{"", "x"}} << QByteArray("@#@x@#@\n");
        QTest::newRow("text as it is, UTF-8")
            << Rows{{"Caf\u00e9 #&# 3", "$1,250.50"}} << QByteArray("Caf\xc3\xa9 #&# 3@#@$1,250.50@#@\n");
        QTest::newRow("line end in a cell stays one line") << Rows{{"a\nb", "c\r\nd"}} << QByteArray("a b@#@c d@#@\n");
        QTest::newRow("separator in a cell keeps the columns") << Rows{{"x@#@y", "z"}} << QByteArray("x@# @y@#@z@#@\n");
        QTest::newRow("a mark before other text stays as it is") << Rows{{"a@# b"}} << QByteArray("a@# b@#@\n");
    }
    void writesRowsAsLines()
    {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ListFile::serialize(rows), bytes);
    }

    void readsLinesAsRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("three columns") << kExampleBytes << 3 << kExample;
        QTest::newRow("two columns") << kExampleBytes << 2 << Rows{{"A", "B"}, {"D", ""}};
        QTest::newRow("four columns") << kExampleBytes << 4 << Rows{{"A", "B", "", ""}, {"D", "", "F", ""}};
        QTest::newRow("empty file") << QByteArray() << 3 << Rows{};
        QTest::newRow("one empty line") << QByteArray("\n") << 3 << Rows{};
        QTest::newRow("line without separator") << QByteArray("whole line\n") << 3 << Rows{{"whole line", "", ""}};
        QTest::newRow("first cell empty is kept") << QByteArray("@#@Smith@#@\n") << 2 << Rows{{"", "Smith"}};
        QTest::newRow("every field empty is dropped") << QByteArray("@#@@#@@#@\nA@#@\n") << 2 << Rows{{"A", ""}};
        // Such a row would be written as a line of empty cells and not read back.
        QTest::newRow("cells empty, text beyond the columns")
            << QByteArray("@#@@#@x@#@\nA@#@\n") << 2 << Rows{{"A", ""}};
        QTest::newRow("empty lines between rows") << QByteArray("A@#@\n\nB@#@\n") << 1 << Rows{{"A"}, {"B"}};
        QTest::newRow("no line end after the last line") << QByteArray("A@#@1@#@") << 2 << Rows{{"A", "1"}};
        QTest::newRow("CR LF line ends") << QByteArray("A@#@1@#@\r\nB@#@2@#@\r\n") << 2 << Rows{{"A", "1"}, {"B", "2"}};
        QTest::newRow("a mark before other text") << QByteArray("a@# b@#@\n") << 1 << Rows{{"a@# b"}};
        QTest::newRow("CR LF right after the last cell")
            << QByteArray("A@#@1\r\nB@#@2\r\n") << 2 << Rows{{"A", "1"}, {"B", "2"}};
    }
    void readsLinesAsRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        QFETCH(Rows, rows);
        QCOMPARE(ListFile::parse(bytes, columns), rows);
    }

    // Every cell, whatever it ends or starts with, reads back as written.
    void cellsReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        // Written plainly, this text and the mark after it would join to @#@#@. A reader taking
        // the first match would end the cell two characters early and leave #@ in front of the
        // next.
        QTest::newRow("ends in @#") << "jane@acme.com@#";
        QTest::newRow("ends in @") << "jane@acme.com@";
        QTest::newRow("separator inside") << "a@#@b";
        QTest::newRow("starts with #@") << "#@555";
        QTest::newRow("marks with blanks") << "@# @ @#  @";
        QTest::newRow("ends in a blank after @#") << "x@# ";
        QTest::newRow("run of marks") << "@#@#@#";
    }
    void cellsReadBackAsWritten()
    {
        QFETCH(QString, text);
        // The text takes the first, middle and last place in turn, so it meets the start of the
        // line, a mark on either side and the line end.
        for (int column = 0; column < 3; ++column) {
            Rows rows = {{"Acme", "jane@acme.com", "555"}};
            rows[0][column] = text;
            const QByteArray bytes = ListFile::serialize(rows);
            // Whatever the text holds, the row must stay a single line.
            QCOMPARE(bytes.count('\n'), 1);
            QCOMPARE(ListFile::parse(bytes, 3), rows);
            // The pop-up reader looks at first cells only, and it has to undo the changes made in
            // writing just as parse does.
            if (column == 0)
                QCOMPARE(ListFile::parseFirstCells(bytes), QStringList{text});
        }
    }

    void popupTakesNonEmptyFirstCells()
    {
        QCOMPARE(ListFile::parseFirstCells(kExampleBytes), QStringList({"A", "D"}));
        // Neither the row with an empty first cell nor the empty line gives an entry.
        QCOMPARE(ListFile::parseFirstCells("@#@Smith@#@\nZed@#@\n\n"), QStringList({"Zed"}));
    }

    void listRoundTripThroughTheFile()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = gDataFolder + "/Clients";
        ListBox list(nullptr, 3);
        fill(list, kExample);
        QVERIFY(gSaveListbox(&list, file));
        QCOMPARE(Fixture::read(file), kExampleBytes);

        ListBox back(nullptr, 3);
        // The old row must be gone after loading, which shows that a load replaces the rows and
        // does not append to them.
        fill(back, {{"old", "row", "here"}});
        gLoadListbox(&back, file);
        QCOMPARE(rowsOf(back), kExample);

        // A list with more columns than the file was written from gets empty cells for the rest.
        ListBox wide(nullptr, 4);
        gLoadListbox(&wide, file);
        QCOMPARE(rowsOf(wide), Rows({{"A", "B", "", ""}, {"D", "", "F", ""}}));

        QComboBox popup;
        popup.addItems({"stale"});
        gLoadPopup(&popup, file);
        QCOMPARE(popup.count(), 2);
        QCOMPARE(popup.itemText(0), QString("A"));
        QCOMPARE(popup.itemText(1), QString("D"));
    }

    void clientWithoutCompanySurvivesARestart()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = gDataFolder + "/Clients";
        ListBox list(nullptr, 7);
        // The first and last cells are empty, but the row must be kept because others are filled.
        // The text #&# has no special meaning and is stored as it is.
        fill(list, {{"", "Ann", "Lee", "ann@example.com", "555", "1 Road#&#Town", ""}});
        QVERIFY(gSaveListbox(&list, file));
        QCOMPARE(Fixture::read(file), QByteArray("@#@Ann@#@Lee@#@ann@example.com@#@555@#@1 Road#&#Town@#@@#@\n"));
        ListBox back(nullptr, 7);
        gLoadListbox(&back, file);
        QCOMPARE(rowsOf(back), rowsOf(list));
        QComboBox popup;
        gLoadPopup(&popup, file);
        // The pop-up is filled from first cells, so this client gives it nothing to offer.
        QCOMPARE(popup.count(), 0);
    }

    void emptyListWritesAnEmptyFile()
    {
        TempHome home;
        home.makeProgramFolders();
        // The file starts with content, so finding it empty later proves that it was written and
        // not just skipped.
        const QString file = Fixture::write(gHRLFolder + "/0|2024-01-01|Acme|Site|7", "old\n");
        ListBox sessions(nullptr, 6);
        // Saving no rows counts as a success, and the file stays in place with no bytes.
        QVERIFY(gSaveListbox(&sessions, file));
        QVERIFY(QFile::exists(file));
        QCOMPARE(Fixture::read(file), QByteArray());
    }

    void missingFileLeavesTheListAlone()
    {
        TempHome home;
        home.makeProgramFolders();
        ListBox list(nullptr, 3);
        fill(list, kExample);
        // A path without a file and an empty path both leave the rows alone when loading. Saving
        // to an empty path is refused further down.
        gLoadListbox(&list, gDataFolder + "/Nothing");
        gLoadListbox(&list, QString());
        QCOMPARE(rowsOf(list), kExample);
        QComboBox popup;
        popup.addItems({"keep"});
        gLoadPopup(&popup, gDataFolder + "/Nothing");
        QCOMPARE(popup.count(), 1);
        QVERIFY(!gSaveListbox(&list, QString()));
    }

    void emptyFileEmptiesTheList()
    {
        TempHome home;
        home.makeProgramFolders();
        // Unlike a missing file, an existing empty one is a valid list without rows, so loading it
        // clears what was there.
        const QString file = Fixture::write(gDataFolder + "/Clients", "");
        ListBox list(nullptr, 3);
        fill(list, kExample);
        gLoadListbox(&list, file);
        QCOMPARE(list.rowCount(), 0);
    }

    void nothingIsWrittenWhileQuitting()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gDataFolder + "/Clients", "Keep@#@me@#@\n");
        ListBox list(nullptr, 2);
        fill(list, {{"new", "rows"}});
        gQuiting = true;
        // Both cases are checked: an existing file keeps its bytes, and a new one is not created.
        QVERIFY(!gSaveListbox(&list, file));
        QCOMPARE(Fixture::read(file), QByteArray("Keep@#@me@#@\n"));
        QVERIFY(!gSaveListbox(&list, gDataFolder + "/Fresh"));
        QVERIFY(!QFile::exists(gDataFolder + "/Fresh"));
    }

    // The file is there but cannot be read (here: a folder stands in its
    // place). The list stays as it was, the user is told once, and when a
    // readable file is later found at that path it is still not written over.
    void unreadableFileIsNeverWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = gDataFolder + "/Clients";
        // A folder cannot be read as a file whatever rights the user has, so this test needs no
        // skip, unlike the one based on permissions.
        QVERIFY(QDir().mkpath(file));
        ScriptedDialogs dialogs;
        dialogs.message("could not be read");
        // The test also fails if this warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read .*/Data/Clients"));
        ListBox list(nullptr, 2);
        fill(list, {{"typed", "earlier"}});
        gLoadListbox(&list, file);
        QComboBox popup;
        gLoadPopup(&popup, file);   // told only once
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(rowsOf(list), Rows({{"typed", "earlier"}}));
        QVERIFY(ListFile::isProtected(file));

        QVERIFY(QDir().rmdir(file));
        Fixture::write(file, "Precious@#@data@#@\n");
        // The file is now readable and its folder writable, so only the protection left by the
        // failed load can refuse the save. It goes by path and does not look at the file again.
        QVERIFY(!gSaveListbox(&list, file));
        QCOMPARE(Fixture::read(file), QByteArray("Precious@#@data@#@\n"));
        // Other paths in the same folder can still be saved.
        QVERIFY(gSaveListbox(&list, gDataFolder + "/Other"));
    }

    void fileWithoutReadPermissionIsNeverWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gDataFolder + "/Clients", "Precious@#@data@#@\n");
        QFile::setPermissions(file, QFileDevice::Permissions());
        // Some users, such as root, can read the file despite its permissions. The load would then
        // succeed and the test would prove nothing.
        if (::access(QFile::encodeName(file).constData(), R_OK) == 0) {
            // QSKIP leaves the function at once, so the permissions are put back before it.
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QSKIP("running as a user whom file permissions do not stop");
        }
        ScriptedDialogs dialogs;
        dialogs.message("could not be read");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
        ListBox list(nullptr, 2);
        gLoadListbox(&list, file);
        // With access restored before the save, a refusal can only come from the failed load, and
        // the bytes can be read for the comparison.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        fill(list, {{"new", "rows"}});
        QVERIFY(!gSaveListbox(&list, file));
        QCOMPARE(Fixture::read(file), QByteArray("Precious@#@data@#@\n"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void failedWriteKeepsTheOldFile()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gDataFolder + "/Clients", "Old@#@file@#@\n");
        // Only the folder is locked: no entry can be created or renamed in it, while the file's
        // own permissions stay as they were.
        QFile::setPermissions(gDataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Asked while the lock is in place and kept, because the answer is needed after the folder
        // has been unlocked.
        const bool folderLocked = ::access(QFile::encodeName(gDataFolder).constData(), W_OK) != 0;
        ListBox list(nullptr, 2);
        fill(list, {{"New", "rows"}});
        ScriptedDialogs dialogs;
        dialogs.message("could not be saved");
        // The result is stored and the folder unlocked before anything is checked, since a failing
        // check returns at once and would leave the folder locked.
        const bool written = gSaveListbox(&list, file);
        QFile::setPermissions(gDataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!folderLocked)
            QSKIP("running as a user whom folder permissions do not stop");
        QVERIFY(!written);
        QCOMPARE(Fixture::read(file), QByteArray("Old@#@file@#@\n"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(ListFileTest)
#include "tst_list_file.moc"
