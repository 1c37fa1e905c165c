// The project file and its name: the lines written, the lines read back
// from short and damaged files, and saving that never loses a file.
#include "app/globals.h"
#include "app/safe_file.h"
#include "ledger/project_file.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fourteen lines in the fixed order of a project file: the session, flat-rate and payment rows, a
// marker, then status, number and grand total, the status history, a marker, the notes and the
// resources, a marker, the rate. A separator follows each cell of a row, so the session line with
// its tag and six cells holds seven. The notes use it between their lines and have none at the
// end. The total agrees with the rows: 75 + 120 - 100 = 95.
const QStringList kExampleLines{
    "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@",
    "flatrate@#@2024-03-06@#@$120.00@#@Hosting@#@$120.00@#@",
    "payment@#@2024-03-10@#@$100.00@#@Deposit@#@$100.00@#@",
    "#####",
    "2",
    "100000",
    "$95.00",
    "2024-03-05@#@In Progress@#@",
    "2024-03-12@#@Invoice Sent@#@",
    "#####",
    "Call the client first@#@Then send the sketches",
    "Brief.pdf@#@/Volumes/Work/Brief.pdf@#@",
    "#####",
    "50.00",
};

// The same project as kExampleLines, held in memory. Tests compare the two in both directions, so
// a change to one needs the same change in the other.
ProjectData example()
{
    // The cells carry no tag: "session", "flatrate" and "payment" belong to the written line and
    // tell the reader which list a row goes to.
    ProjectData p;
    p.sessions << QStringList{"2024-03-05", "01:30", "50.00", "$75.00", "Logo design", "$75.00"};
    p.flatRates << QStringList{"2024-03-06", "$120.00", "Hosting", "$120.00"};
    p.payments << QStringList{"2024-03-10", "$100.00", "Deposit", "$100.00"};
    p.status = 2;
    p.number = "100000";
    p.grandTotal = "$95.00";
    p.statusHistory << QStringList{"2024-03-05", "In Progress"} << QStringList{"2024-03-12", "Invoice Sent"};
    p.notes = "Call the client first\nThen send the sketches";
    p.resources << QStringList{"Brief.pdf", "/Volumes/Work/Brief.pdf"};
    p.rate = "50.00";
    return p;
}

// What a window holds before it reads its file.
ProjectData callerSet()
{
    // The lists and the notes stay empty. A status of 1, the number 100007 and a total without a
    // currency symbol differ from what most of the damaged files hold, so a kept value can be told
    // from one that was read.
    ProjectData p;
    p.status = 1;
    p.number = "100007";
    p.grandTotal = "00.00";
    p.rate = "30.00";
    return p;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

}

// addColumn and QFETCH carry ProjectData inside a QVariant, which needs the type declared. The
// macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(ProjectData)

class ProjectFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each row of a data-driven one, so
    // globals set for one case do not reach the next.
    void cleanup() { Globals::resetAll(); }

    // ---- the name ----------------------------------------------------------
    void nameJoinsFiveFields()
    {
        // The order is status, start date, client, project, number. parseFileName answers with an
        // optional, so the expected value is wrapped to give QCOMPARE the same type on both sides.
        ProjectFileName n{2, "2024-03-05", "Acme", "Website", "100000"};
        QCOMPARE(toFileName(n), QString("2|2024-03-05|Acme|Website|100000"));
        QCOMPARE(parseFileName("2|2024-03-05|Acme|Website|100000"), std::optional<ProjectFileName>(n));
    }

    void nameNeverGetsAStatusOutsideTheCodes()
    {
        QCOMPARE(toFileName({-1, "2024-01-01", "A", "B", "1"}), QString("0|2024-01-01|A|B|1"));
        QCOMPARE(toFileName({7, "2024-01-01", "A", "B", "1"}), QString("0|2024-01-01|A|B|1"));
        QCOMPARE(toFileName({5, "2024-01-01", "A", "B", "1"}), QString("0|2024-01-01|A|B|1"));
        QCOMPARE(toFileName({4, "2024-01-01", "A", "B", "1"}), QString("4|2024-01-01|A|B|1"));
        QVERIFY(parseFileName("4|2024-01-01|A|B|1"));
        QVERIFY(!parseFileName("5|2024-01-01|A|B|1"));   // one past "Paid"
        QVERIFY(!parseFileName("7|2024-01-01|A|B|1"));
        QVERIFY(!parseFileName("x|2024-01-01|A|B|1"));
        QVERIFY(!parseFileName("03|2024-01-01|A|B|1"));   // the status is one digit
        QVERIFY(!parseFileName(" 3|2024-01-01|A|B|1"));
        QVERIFY(!parseFileName("0|2024-01-01|A|B|1|extra"));
        QVERIFY(!parseFileName("0|2024-01-01|A"));
    }

    void fieldProblems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fine");
        QTest::newRow("plain") << "Website redesign" << true;
        QTest::newRow("accents and symbols") << "Café & Co. (2024)" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        // A bar separates the fields of the name and a slash separates folders in a path, so
        // either one inside a client or project name would change what the name means.
        QTest::newRow("bar") << "A|B" << false;
        QTest::newRow("slash") << "A/B" << false;
        QTest::newRow("line break") << "A\nB" << false;
        QTest::newRow("tab") << "A\tB" << false;
        // U+2028 and U+2029 break lines in Unicode text although they are neither LF nor CR, so a
        // check for those two characters alone would let them through.
        QTest::newRow("line separator") << QString("A") + QChar(0x2028) + "B" << false;
        QTest::newRow("paragraph separator") << QString("A") + QChar(0x2029) + "B" << false;
    }
    void fieldProblems()
    {
        QFETCH(QString, text);
        QFETCH(bool, fine);
        // An empty answer means that the text may be used. The wording of a problem is left open
        // here; what counts is whether there is one.
        QCOMPARE(fileNameFieldProblem(text).isEmpty(), fine);
    }

    // ---- the content -------------------------------------------------------
    void exampleIsWrittenLineForLine()
    {
        // Both directions are held against fixed bytes. A mere round trip would still pass if
        // writer and reader shared the same mistake.
        QCOMPARE(serializeProject(example()), Fixture::lines(kExampleLines));
        QCOMPARE(parseProject(Fixture::lines(kExampleLines)), example());
    }

    // The eight lines are a marker, status, number, total, a marker, the notes, a marker and the
    // rate. The notes keep their line even when empty, because the reader finds them by position.
    void emptyProjectIsEightLines()
    {
        ProjectData p;
        p.status = 0;
        p.number = "100001";
        p.grandTotal = "$0.00";
        p.rate = "30.00";
        const QByteArray expected = Fixture::lines({"#####", "0", "100001", "$0.00", "#####", "", "#####", "30.00"});
        QCOMPARE(serializeProject(p), expected);
        // Parsing over callerSet() shows that status, number and total really come from the file:
        // 1, 100007 and "00.00" are all replaced. The rate is 30.00 on both sides.
        QCOMPARE(parseProject(expected, callerSet()), p);
    }

    void rowLinesHoldOneCellPerColumn()
    {
        ProjectData p;
        p.sessions << QStringList{"2024-01-01", "01:00"};   // short row
        p.flatRates << QStringList{"2024-01-02", "$1.00", "x", "$1.00", "surplus"};
        p.statusHistory << QStringList{"2024-01-01"};
        p.resources << QStringList{"a", "/a", "surplus"};
        const QStringList lines = QString::fromUtf8(serializeProject(p)).split('\n');
        QCOMPARE(lines.at(0), QString("session@#@2024-01-01@#@01:00@#@@#@@#@@#@@#@"));
        QCOMPARE(lines.at(0).count("@#@"), 7);
        QCOMPARE(lines.at(1).count("@#@"), 5);
        QCOMPARE(lines.at(6), QString("2024-01-01@#@@#@"));
        QCOMPARE(lines.at(9), QString("a@#@/a@#@"));
    }

    void readsShortAndDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProjectData>("expected");

        QTest::newRow("zero lines") << QByteArray() << callerSet();

        {
            ProjectData p = callerSet();
            p.sessions << QStringList{"2024-01-01", "01:00", "30.00", "$30.00", "Work", "$30.00"};
            QTest::newRow("no #####") << Fixture::lines(
                {"session@#@2024-01-01@#@01:00@#@30.00@#@$30.00@#@Work@#@$30.00@#@"})
                                      << p;
        }
        {
            ProjectData p = callerSet();
            p.payments << QStringList{"2024-01-03", "$5.00", "", ""};
            p.status = 3;
            p.number = "100002";
            p.grandTotal = "$-5.00";
            QTest::newRow("unknown tags and a bare row are skipped") << Fixture::lines(
                {"invoice@#@2024-01-01@#@$9.00@#@", "@#@2024-01-02@#@$1.00@#@", "Session@#@2024-01-01@#@01:00@#@",
                 "payment@#@2024-01-03@#@$5.00@#@", "#####", "3", "100002", "$-5.00", "#####", "", "#####", ""})
                                                                     << p;
        }
        {
            ProjectData p = callerSet();
            p.sessions << QStringList{"2024-01-01", "01:00", "30.00", "", "", ""};
            p.flatRates << QStringList{"2024-01-02", "$1.00", "x", "$1.00"};
            QTest::newRow("short and long rows")
                << Fixture::lines({"session@#@2024-01-01@#@01:00@#@30.00",
                                   "flatrate@#@2024-01-02@#@$1.00@#@x@#@$1.00@#@more@#@", "#####"})
                << p;
        }
        {
            ProjectData p = callerSet();
            p.status = 4;
            QTest::newRow("ends after the status line") << Fixture::lines({"#####", "4"}) << p;
        }
        {
            ProjectData p = callerSet();
            p.number = "100003";
            QTest::newRow("status that is no code keeps the caller's") << Fixture::lines({"#####", "9", "100003"}) << p;
        }
        {
            ProjectData p = callerSet();
            p.number = "100004";
            QTest::newRow("status that is no number keeps the caller's")
                << Fixture::lines({"#####", "Paid", "100004"}) << p;
        }
        {
            ProjectData p = callerSet();
            p.status = 0;
            p.number = "1";
            p.grandTotal = "$0.00";
            p.notes = "first\nsecond\n\nthird";
            p.rate = "45.00";
            QTest::newRow("notes with @#@")
                << Fixture::lines({"#####", "0", "1", "$0.00", "#####", "first@#@second@#@@#@third", "#####", "45.00"})
                << p;
        }
        {
            ProjectData p = callerSet();
            p.status = 0;
            p.number = "1";
            p.grandTotal = "$0.00";
            p.notes = "#####";
            p.resources << QStringList{"a.txt", "/tmp/a.txt"};
            p.rate = "45.00";
            QTest::newRow("notes that are #####") << Fixture::lines(
                {"#####", "0", "1", "$0.00", "#####", "#####", "a.txt@#@/tmp/a.txt@#@", "#####", "45.00"})
                                                  << p;
        }
        {
            ProjectData p = callerSet();
            p.status = 2;
            p.number = "7";
            p.grandTotal = "$1.00";
            p.statusHistory << QStringList{"2024-01-01", "In Progress"};
            p.rate = "60.00";
            QTest::newRow("windows line ends") << QByteArray(
                "#####\r\n2\r\n7\r\n$1.00\r\n2024-01-01@#@In Progress@#@\r\n#####\r\n\r\n#####\r\n60.00\r\n")
                                               << p;
        }
        {
            ProjectData p = callerSet();
            p.status = 0;
            p.number = "1";
            p.grandTotal = "$0.00";
            QTest::newRow("empty rate keeps the caller's")
                << Fixture::lines({"#####", "0", "1", "$0.00", "#####", "", "#####", ""}) << p;
        }
        {
            ProjectData p = callerSet();
            p.rate = "50.00";
            p.notes = "n";
            QTest::newRow("no last line end") << QByteArray("#####\n1\n100007\n00.00\n#####\nn\n#####\n50.00") << p;
        }
    }
    void readsShortAndDamagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(ProjectData, expected);
        QCOMPARE(parseProject(content, callerSet()), expected);
    }

    void notesRoundTrip_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("back");
        QTest::newRow("two lines") << "one\ntwo"
                                   << "one\ntwo";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("the token itself becomes a break") << "a@#@b"
                                                          << "a\nb";
        QTest::newRow("exactly #####") << "#####"
                                       << "#####";
        QTest::newRow("other line breaks") << "a\r\nb\rc"
                                           << "a\nb\nc";
        QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"
                                                       << "a\nb\nc";
    }
    void notesRoundTrip()
    {
        QFETCH(QString, notes);
        QFETCH(QString, back);
        ProjectData p = example();
        p.notes = notes;
        const QByteArray bytes = serializeProject(p);
        QCOMPARE(bytes.count('\n'), 14);
        ProjectData expected = example();
        expected.notes = back;
        QCOMPARE(parseProject(bytes), expected);
    }

    // What the user types into any cell comes back in its place, however it
    // plays with the separator "@#@".
    void cellTextReadsBackAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("separator inside") << "Hosting @#@ yearly";
        QTest::newRow("separator alone") << "@#@";
        QTest::newRow("ends in @#") << "jane@acme.com@#";
        QTest::newRow("ends in @") << "jane@acme.com@";
        QTest::newRow("starts with #@") << "#@555";
        QTest::newRow("marks with blanks") << "@# @ and @#  @";
        QTest::newRow("run of marks") << "@#@#@#@";
        QTest::newRow("ends in a blank after @#") << "x@# ";
    }
    void cellTextReadsBackAsTyped()
    {
        QFETCH(QString, text);
        const QList<QPair<QList<QStringList> ProjectData::*, int>> lists = {
            {&ProjectData::sessions, kSessionColumns},   {&ProjectData::flatRates, kMoneyListColumns},
            {&ProjectData::payments, kMoneyListColumns}, {&ProjectData::statusHistory, kPairColumns},
            {&ProjectData::resources, kPairColumns},
        };
        for (const auto &[list, columns] : lists) {
            for (int column = 0; column < columns; ++column) {
                ProjectData p = example();
                (p.*list)[0][column] = text;
                const QByteArray bytes = serializeProject(p);
                QCOMPARE(bytes.count('\n'), 14);
                QCOMPARE(parseProject(bytes), p);
            }
        }
    }

    // A file whose lines end in a lone CR (an old Mac editor, a sync tool)
    // reads like one with LF line ends: every row, nothing lost.
    void lineEndsOfEveryKindReadAlike_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("lone CR") << QByteArray("\r");
    }
    void lineEndsOfEveryKindReadAlike()
    {
        QFETCH(QByteArray, lineEnd);
        QByteArray bytes = Fixture::lines(kExampleLines);
        // The same lines with other line ends, so a difference in the result can come from nothing
        // else.
        bytes.replace("\n", lineEnd);
        QCOMPARE(parseProject(bytes), example());
        // Reading accepts all three kinds but writing uses LF, so a file with foreign line ends
        // gets the usual ones at its next save.
        QCOMPARE(serializeProject(parseProject(bytes)), Fixture::lines(kExampleLines));
    }

    void lineBreakInACellDoesNotSplitTheRecord()
    {
        ProjectData p = example();
        // A cell has no mark for a line break as the notes do. The break becomes a blank, the one
        // change to cell text these tests expect.
        p.flatRates[0][2] = "two\nlines";
        const QByteArray bytes = serializeProject(p);
        QCOMPARE(bytes.count('\n'), 14);
        QCOMPARE(parseProject(bytes).flatRates.at(0).at(2), QString("two lines"));
    }

    // ---- the manager's amount -----------------------------------------------
    void amountIsTheThirdLineAfterTheFirstMarker_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("amount");
        QTest::newRow("example") << Fixture::lines(kExampleLines) << "$95.00";
        QTest::newRow("zero lines") << QByteArray() << "";
        QTest::newRow("no marker") << Fixture::lines({"session@#@a@#@"}) << "";
        QTest::newRow("ends early") << Fixture::lines({"#####", "0", "1"}) << "";
        // A file whose total line is missing: the third line is its first
        // status change, which is never a grand total.
        QTest::newRow("status change where the total is missing")
            << Fixture::lines({"#####", "0", "1", "2024-01-01@#@Active@#@", "#####"}) << "";
        // An empty line ends the money lists as loading does: the grand total
        // is the third line after it, the one the project window reads.
        QTest::newRow("empty line before the marker")
            << Fixture::lines({"session@#@a@#@", "", "0", "1", "$4.00", "#####", "0", "1", "$9.00"}) << "$4.00";
        QTest::newRow("windows line ends") << QByteArray("#####\r\n0\r\n1\r\n$2.00\r\n") << "$2.00";
        QTest::newRow("lone CR line ends") << QByteArray("session@#@a@#@\r#####\r0\r1\r$2.00\r#####\r") << "$2.00";
        QTest::newRow("windows line end, none after the total") << QByteArray("#####\r\n0\r\n1\r\n$2.00\r") << "$2.00";
        QTest::newRow("long first section")
            << Fixture::lines(QStringList(QList<QString>(50, "session@#@" + QString(900, 'x') + "@#@"))
                              + QStringList{"#####", "0", "1", "$1,234.50"})
            << "$1,234.50";
    }
    void amountIsTheThirdLineAfterTheFirstMarker()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, amount);
        TempHome home;
        const QString path = Fixture::write(home.path() + "/0|2024-01-01|A|B|1", content);
        ListFile::ReadResult status = ListFile::ReadResult::Missing;
        QCOMPARE(readProjectAmount(path, &status), amount);
        QCOMPARE(status, ListFile::ReadResult::Read);
        // The list shows what the project window loads as its grand total.
        QCOMPARE(parseProject(content).grandTotal, amount);
    }

    void amountOfMissingAndUnreadableFiles()
    {
        TempHome home;
        ListFile::ReadResult status = ListFile::ReadResult::Read;
        QCOMPARE(readProjectAmount(home.path() + "/nothing", &status), QString());
        QCOMPARE(status, ListFile::ReadResult::Missing);
        QDir().mkpath(home.path() + "/folder");
        QCOMPARE(readProjectAmount(home.path() + "/folder", &status), QString());
        QCOMPARE(status, ListFile::ReadResult::Unreadable);
    }

    void readingTellsMissingFromUnreadable()
    {
        TempHome home;
        QByteArray bytes;
        QString why;
        QCOMPARE(readProjectFile(home.path() + "/none", &bytes, &why), ListFile::ReadResult::Missing);
        QDir().mkpath(home.path() + "/dir");
        QCOMPARE(readProjectFile(home.path() + "/dir", &bytes, &why), ListFile::ReadResult::Unreadable);
        QVERIFY(!why.isEmpty());
        const QString path = Fixture::write(home.path() + "/file", "abc\n");
        QCOMPARE(readProjectFile(path, &bytes, &why), ListFile::ReadResult::Read);
        QCOMPARE(bytes, QByteArray("abc\n"));
        if (!runningAsRoot()) {
            QFile::setPermissions(path, QFileDevice::Permissions());
            QCOMPARE(readProjectFile(path, &bytes, &why), ListFile::ReadResult::Unreadable);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    // ---- saving ------------------------------------------------------------
    void savesAndRenamesLeavingOneFile()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString first = "0|2024-01-01|Acme|Site|1";
        // The last argument is the path of the project's previous file, empty for one not saved
        // yet. Each later call passes on r.path, as a window has to between saves.
        SaveResult r = saveProjectFile(gHRLFolder, first, "one\n", {});
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + first), QByteArray("one\n"));

        r = saveProjectFile(gHRLFolder, first, "two\n", r.path);   // same name: written anew
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + first), QByteArray("two\n"));

        const QString second = "2|2024-01-01|Acme|Site|1";
        r = saveProjectFile(gHRLFolder, second, "three\n", r.path);
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The status is part of the name, so changing it from 0 to 2 is a rename. The file under
        // the old name must be gone, or the project would be listed twice.
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{second});
        QCOMPARE(Fixture::read(r.path), QByteArray("three\n"));
    }

    // A save of exactly the bytes the file holds (a Save with nothing
    // changed) writes nothing: the file is the same file, untouched.
    void savingTheBytesTheFileHoldsWritesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString name = "0|2024-01-01|Acme|Site|1";
        const SaveResult first = saveProjectFile(gHRLFolder, name, "one\n", {});
        QVERIFY2(first.ok(), qPrintable(first.error));
        struct stat before {
        }, after{};
        QCOMPARE(::stat(QFile::encodeName(first.path).constData(), &before), 0);
        QStringList written;
        SafeFile::Testing::setObserver([&](const QString &path) { written << path; });
        const SaveResult again = saveProjectFile(gHRLFolder, name, "one\n", first.path);
        SafeFile::Testing::setObserver({});
        QCOMPARE(again.outcome, SaveResult::Unchanged);
        QVERIFY(again.ok());
        QCOMPARE(again.path, first.path);
        QCOMPARE(written, QStringList());
        QCOMPARE(::stat(QFile::encodeName(first.path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(Fixture::read(first.path), QByteArray("one\n"));
    }

    void previousFileGoneMeanwhileIsNoFailure()
    {
        TempHome home;
        home.makeProgramFolders();
        // The previous path names a file that does not exist. Removing it has nothing left to do,
        // so there is neither an error nor a warning.
        const SaveResult r = saveProjectFile(gHRLFolder, "0|a|b|c|1", "x\n", gHRLFolder + "/0|a|b|old|1");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.warning.isEmpty());
    }

    void previousFileThatCannotBeRemovedIsToldAndKept()
    {
        TempHome home;
        home.makeProgramFolders();
        // The previous file lives in a folder that cannot be changed (the
        // data location moved meanwhile, say).
        const QString locked = home.path() + "/locked";
        const QString previous = Fixture::write(locked + "/0|2024-01-01|Acme|Site|1", "old\n");
        // Removing a file takes write permission on its folder, not on the file. Read and execute
        // still let the file be found and read.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const SaveResult r = saveProjectFile(gHRLFolder, "1|2024-01-01|Acme|Site|1", "new\n", previous);
        // Noted before the rights return, and the rights return before the first check: a failed
        // check leaves the function at once and would leave the folder locked.
        const bool removed = !QFileInfo::exists(previous);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(Fixture::read(r.path), QByteArray("new\n"));
        if (removed)
            QSKIP("permissions do not stop this user from removing files");
        // The new data is stored, so the save counts as done. The old file that stays behind is
        // reported as a warning, not as an error.
        QVERIFY(!r.warning.isEmpty());
        QCOMPARE(Fixture::read(previous), QByteArray("old\n"));
    }

    void nameTakenByAnotherProjectIsNotWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString mine = Fixture::write(gHRLFolder + "/0|2024-01-01|Acme|Site|1", "mine\n");
        const QString other = Fixture::write(gHRLFolder + "/0|2024-01-01|Acme|Shop|2", "other\n");
        // The wanted name exists and is not the previous file, so it belongs to another project.
        // Saving under the project's own name, as in the tests above, is allowed although that
        // file exists too.
        const SaveResult r = saveProjectFile(gHRLFolder, "0|2024-01-01|Acme|Shop|2", "renamed\n", mine);
        QCOMPARE(r.outcome, SaveResult::NameTaken);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(Fixture::read(other), QByteArray("other\n"));
        QCOMPARE(Fixture::read(mine), QByteArray("mine\n"));
    }

    void unreadableFileIsNotWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = gHRLFolder + "/0|2024-01-01|Acme|Site|1";
        QDir().mkpath(path + "/inside");   // a folder stands in place of the file
        // Target and previous file are the same path, so the name is not taken. The save is
        // refused because what stands there cannot be read, and the inner folder shows that it was
        // left in place.
        const SaveResult r = saveProjectFile(gHRLFolder, "0|2024-01-01|Acme|Site|1", "x\n", path);
        QCOMPARE(r.outcome, SaveResult::Unreadable);
        QVERIFY(QFileInfo(path + "/inside").isDir());
    }

    void failedWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("program folder is a file") << "file";
        QTest::newRow("program folder missing") << "missing";
        QTest::newRow("read-only program folder") << "readonly";
        QTest::newRow("name with a slash") << "slash";
        QTest::newRow("invoice number with a bar") << "bar";
        QTest::newRow("name too long") << "long";
        QTest::newRow("no program folder") << "none";
    }
    void failedWriteKeepsThePreviousFile()
    {
        QFETCH(QString, how);
        TempHome home;
        home.makeProgramFolders();
        const QString previous = Fixture::write(gHRLFolder + "/0|2024-01-01|Acme|Site|1", "previous\n");
        QString folder = gHRLFolder;
        QString name = "1|2024-01-01|Acme|Site|1";
        if (how == "file")
            folder = Fixture::write(home.path() + "/not-a-folder", "x");
        else if (how == "missing")
            folder = home.path() + "/gone";
        else if (how == "none")
            folder.clear();
        else if (how == "slash")
            name = "1|2024-01-01|Acme|../../escape|1";
        else if (how == "bar")
            name = "1|2024-01-01|Acme|Site|7|8";
        else if (how == "long")
            name = "1|2024-01-01|Acme|" + QString(300, 'x') + "|1";
        else if (how == "readonly")
            QFile::setPermissions(gHRLFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else
            QFAIL(qPrintable("unknown fault " + how));

        const SaveResult r = saveProjectFile(folder, name, "new\n", previous);
        if (how == "readonly") {
            QFile::setPermissions(gHRLFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (r.ok())
                QSKIP("permissions do not stop writing for this user");
        }
        QCOMPARE(r.outcome, SaveResult::Failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(Fixture::read(previous), QByteArray("previous\n"));
        QVERIFY(!QFileInfo::exists(home.path() + "/escape|1"));
    }

    void amountReaderIsFastEnoughForAThousandFiles()
    {
        // The manager reads this line of every project file at each rebuild.
        TempHome home;
        home.makeProgramFolders();
        QStringList rows;
        for (int i = 0; i < 40; ++i)
            rows << "session@#@2024-01-01@#@01:00@#@30.00@#@$30.00@#@Work on the thing@#@$30.00@#@";
        const QByteArray content =
            Fixture::lines(rows + QStringList{"#####", "0", "1", "$1,200.00", "#####", "", "#####", "30.00"});
        for (int i = 0; i < 1000; ++i)
            Fixture::write(gHRLFolder + QString("/0|2024-01-01|C|P%1|%1").arg(i), content);
        QElapsedTimer t;
        t.start();
        const QStringList names = QDir(gHRLFolder).entryList(QDir::Files);
        for (const QString &n : names)
            QCOMPARE(readProjectAmount(gHRLFolder + "/" + n), QString("$1,200.00"));
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    }

    // A version changed elsewhere is kept under the project's name and the
    // time; a long name of letters that take two or four bytes each is
    // shortened by bytes (the system's limit is 255 of them), and only at
    // the end of a letter.
    void aKeptVersionOfALongNameFitsInBytes_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("two-byte letters") << QString::fromUtf8("\xC3\xA9");            // é
        QTest::newRow("three-byte letters") << QString::fromUtf8("\xE2\x82\xAC");      // €
        QTest::newRow("four-byte letters") << QString::fromUtf8("\xF0\x9F\x98\x80");   // an emoji
    }
    void aKeptVersionOfALongNameFitsInBytes()
    {
        QFETCH(QString, letter);
        TempHome home;
        home.makeProgramFolders();
        QString project;
        const QString head = "0|2024-01-01|Acme|";
        const QString tail = "|100001";
        while ((head + project + letter + tail).toUtf8().size() <= 255)
            project += letter;
        const QString name = head + project + tail;
        QVERIFY(name.toUtf8().size() > 240);
        const QString path = Fixture::write(gHRLFolder + "/" + name, "theirs\n");
        SaveBasis basis;
        basis.known = true;
        basis.read = "mine before\n";
        basis.saved = "mine before\n";
        basis.otherVersionsFolder = gDataFolder + "/Other versions";

        const SaveResult r = saveProjectFile(gHRLFolder, name, "mine now\n", path, basis);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(Fixture::read(path), QByteArray("mine now\n"));
        QVERIFY(!r.otherVersion.isEmpty());
        QCOMPARE(Fixture::read(r.otherVersion), QByteArray("theirs\n"));
        const QString kept = QFileInfo(r.otherVersion).fileName();
        QVERIFY(QFile::encodeName(kept).size() <= 255);
        // Its name on the disk is the name given back: no letter cut in two.
        QCOMPARE(QDir(gDataFolder + "/Other versions").entryList(QDir::Files), QStringList{kept});
        QVERIFY2(!kept.contains(QChar::ReplacementCharacter), qPrintable(kept));
        const QString start = kept.section(" (changed elsewhere", 0, 0);
        QVERIFY2(start.size() > 20 && name.startsWith(start), qPrintable(kept));
    }
};

// QTest finds the slots through the meta-object. As the class stands in a source file and not in a
// header, its generated .moc has to be included at the end.
HL_TEST(ProjectFileTest)
#include "tst_project_file.moc"
