// The project list: rows from the program folder, amounts, totals, sorting.
#include "app/list_box.h"
#include "app/pictures.h"
#include "app/ticks.h"
#include "ledger/project_file.h"
#include "manager/picture_button.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/list_behaviours.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The visible files of a folder (links followed, broken ones left out) in
// the order the system reads the folder, listed without the program's help.
QStringList readingOrder(const QString &folder)
{
    QStringList names;
    if (DIR *dir = opendir(QFile::encodeName(folder).constData())) {
        // readdir returns the entries unsorted, which is what is wanted: this order is compared
        // with the position column and with lists shown without a sort.
        while (dirent *e = readdir(dir)) {
            const QString name = QFile::decodeName(e->d_name);
            struct stat st;
            // The leading dot also takes out "." and "..". stat follows a link to its target and
            // fails when the target is gone, so a link counts as the file it leads to; S_ISREG
            // then drops folders.
            if (name.startsWith('.') || stat(QFile::encodeName(folder + "/" + name).constData(), &st) != 0
                || !S_ISREG(st.st_mode))
                continue;
            names << name;
        }
        closedir(dir);
    }
    return names;
}
}

using namespace ManagerFixture;

class ManagerListTest : public QObject {
    Q_OBJECT

    // Four projects with distinct keys in every column.
    void fourProjects()
    {
        // Sorted by date, invoice, client, project, amount or status, these four come out in six
        // different orders, so a sort by the wrong column cannot pass.
        addProject("4", "2024-02-10", "Beta Corp", "Logo", "100003", "$99.00");
        addProject("0", "2023-11-05", "acme", "Website", "100001", "$1,234.56");
        addProject("2", "2024-06-30", "Zeta", "Brochure", "100002", "$5.00");
        addProject("1", "2022-01-15", "Acme Ltd", "Audit", "100000", "$320.10");
    }

    QStringList projects(managerWindow *w) { return column(w->ProjectListBox, ProjectList::Project); }

    void clickHeading(managerWindow *w, int column)
    {
        QHeaderView *h = w->ProjectListBox->horizontalHeader();
        // Aims at the middle of the heading, away from the edges where the mouse would resize a
        // column. The position is relative to the header's viewport, which is the widget that gets
        // the mouse events.
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }

private slots:
    void cleanup() { closeManager(); }

    void rowsComeFromVisibleFilesOnly()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString acme = Fixture::write(gHRLFolder + "/2|2024-03-01|Acme Ltd|Website|100000",
                                            projectContent("2", "100000", "$1,250.00"));
        Fixture::write(gHRLFolder + "/.hidden", projectContent("0", "1", "$5.00"));
        Fixture::write(gHRLFolder + "/Data/Clients", "Acme Ltd@#@@#@@#@@#@@#@@#@@#@\n");
        QDir().mkpath(gHRLFolder + "/Other folder");
        Fixture::write(gHRLFolder + "/Other folder/0|2024-01-01|X|Y|1", projectContent("0", "1", "$5.00"));
        Fixture::write(gHRLFolder + "/Just a name", projectContent("3", "7", "$10.00"));
        Fixture::write(gHRLFolder + "/0|2024-05-05|Newco|Fresh|100001", "");
        // A link to a project file counts as that file; a link whose target is gone gives nothing.
        QFile::link(acme, gHRLFolder + "/1|2024-04-04|Linked|Copy|100002");
        QFile::link(gHRLFolder + "/nowhere", gHRLFolder + "/0|2024-04-04|Broken|Link|100003");
        gSortCol = 1;

        managerWindow *w = manager();
        QCOMPARE(w->ProjectListBox->rowCount(), 0);   // empty until first activated
        w->Event_Activate();
        ListBox *list = w->ProjectListBox;
        QCOMPARE(list->rowCount(), 4);

        // The position column is the file's place in the folder's reading
        // order, as the system lists the folder's visible files.
        const QStringList reading = readingOrder(gHRLFolder);
        QCOMPARE(reading.size(), 4);
        auto position = [&reading](const QString &name) {
            const int at = int(reading.indexOf(name));
            return at < 0 ? QString("missing") : QString::number(at);
        };

        // Sorted by date: "Just a name" (no date) first.
        QCOMPARE(list->rowCells(0),
                 QStringList({"", "", "", "", "", "$10.00", "Just a name", position("Just a name"), "", "$10.00"}));
        QVERIFY(list->rowPicture(0) == nullptr);
        QCOMPARE(list->rowCells(1),
                 QStringList({"", "2024-03-01", "100000", "Acme Ltd", "Website", "$1,250.00", "2",
                              position("2|2024-03-01|Acme Ltd|Website|100000"), "", "$1,250.00"}));
        QCOMPARE(list->rowPicture(1), Pictures::sentIcon());
        QCOMPARE(list->rowCells(2).mid(0, 8),
                 QStringList({"", "2024-04-04", "100002", "Linked", "Copy", "$1,250.00", "1",
                              position("1|2024-04-04|Linked|Copy|100002")}));
        QCOMPARE(list->rowPicture(2), Pictures::holdIcon());
        // A project just created: zero lines, an empty amount worth nothing.
        QCOMPARE(list->rowCells(3).mid(0, 8),
                 QStringList({"", "2024-05-05", "100001", "Newco", "Fresh", "", "0",
                              position("0|2024-05-05|Newco|Fresh|100001")}));
        QCOMPARE(list->cell(3, 9), QString());
        QCOMPARE(list->rowPicture(3), Pictures::clockIcon());
        QCOMPARE(w->projectTotalLabel->text(), QString("$2,510.00"));
    }

    // A file from another system whose name is Latin-1 ("Caf\xE9"), not
    // valid text here: refused with its name shown, never listed as an
    // empty project, and nothing written beside it, however often the list
    // is read again.
    void aNameThatIsNotValidTextIsRefusedByName()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-02-02", "Acme", "Logo", "100001", "$5.00");
        const QByteArray latin1 = QFile::encodeName(gHRLFolder) + "/2|2024-03-01|Caf\xE9|Menu|100002";
        const QByteArray content = projectContent("2", "100002", "$80.00");
        {
            const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
            ::close(fd);
        }
        // The home's own clean-up cannot reach the file by a name.
        const auto removeIt = qScopeGuard([&] { ::unlink(latin1.constData()); });
        const auto folderNames = [] {
            QList<QByteArray> names;
            DIR *dir = ::opendir(QFile::encodeName(gHRLFolder).constData());
            while (const dirent *e = ::readdir(dir))
                names << QByteArray(e->d_name);
            ::closedir(dir);
            std::sort(names.begin(), names.end());
            return names;
        };
        const QList<QByteArray> before = folderNames();
        gSortCol = 1;

        ScriptedDialogs d;
        d.message("cannot be opened");
        managerWindow *w = shownManager();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY2(d.seen().at(0).explanation.contains("2|2024-03-01|Caf\\xE9|Menu|100002"),
                 qPrintable(d.seen().at(0).explanation));
        QCOMPARE(column(w->ProjectListBox, 3), QStringList{"Acme"});
        QCOMPARE(w->projectTotalLabel->text(), QString("$5.00"));

        w->getProjectsList();   // read again: told once
        QCOMPARE(d.seen().size(), 1);
        closeManager();
        QCOMPARE(folderNames(), before);
        QByteArray stillThere;
        {
            const int fd = ::open(latin1.constData(), O_RDONLY);
            QVERIFY(fd >= 0);
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            ::close(fd);
            stillThere = QByteArray(buffer, int(n));
        }
        QCOMPARE(stillThere, content);
    }

    void unreadableNameShowsEachStrayByte_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Latin-1 letter") << QByteArray("Caf\xE9") << QString("Caf\\xE9");
        QTest::newRow("valid letters kept") << QByteArray("\xC3\xA9t\xE9") << QString("\u00E9t\\xE9");
        QTest::newRow("cut-off letter at the end") << QByteArray("ab\xC3") << QString("ab\\xC3");
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << QString("a\\xC0\\xAF");
    }
    void unreadableNameShowsEachStrayByte()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QCOMPARE(ProjectList::unreadableName(name), shown);
    }

    void unreadableFileGivesEmptyAmount()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "Readable", "1", "$10.00");
        const QString locked = addProject("3", "2024-01-02", "B", "Locked", "2", "$20.00");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        // Some accounts, such as root, can read a file whatever its permissions. The probe finds
        // that out, and the test is then skipped, as the file would not be unreadable.
        QFile probe(locked);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("permissions do not stop reading here (running as root)");
        gSortCol = 4;
        managerWindow *w = manager();
        w->Event_Activate();
        QCOMPARE(projects(w), QStringList({"Locked", "Readable"}));
        QCOMPARE(w->ProjectListBox->cell(0, 5), QString());
        QCOMPARE(w->ProjectListBox->cell(0, 9), QString());
        // The status comes from the name, so it is there although the file could not be opened.
        // The total leaves the row out.
        QCOMPARE(w->ProjectListBox->cell(0, 6), QString("3"));
        QCOMPARE(w->projectTotalLabel->text(), QString("$10.00"));
    }

    void amountReaderStopsWhereTheFileSays_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("amount");
        QTest::newRow("saved project") << projectContent("2", "100000", "$1,250.00") << "$1,250.00";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("no marker") << Fixture::lines({"session@#@a@#@", "session@#@b@#@"}) << "";
        QTest::newRow("two lines after marker") << Fixture::lines({"#####", "1", "100"}) << "";
        QTest::newRow("first marker counts")
            << Fixture::lines({"#####", "0", "1", "$3.00", "#####", "x", "y", "$9"}) << "$3.00";
        QTest::newRow("empty line before the marker")
            << Fixture::lines({"session@#@a@#@", "", "0", "1", "$4.00", "#####", "0", "1", "$9.00"}) << "$4.00";
        QTest::newRow("windows empty line") << QByteArray("session@#@a@#@\r\n\r\n0\r\n1\r\n$6.00\r\n") << "$6.00";
        QTest::newRow("windows line ends") << QByteArray("#####\r\n0\r\n1\r\n$7.50\r\n") << "$7.50";
        QTest::newRow("lone CR line ends") << QByteArray("session@#@a@#@\r#####\r0\r1\r$2.25\r#####\r") << "$2.25";
        QTest::newRow("last line without end") << QByteArray("#####\n0\n1\n$8.25") << "$8.25";
        QTest::newRow("marker with trailing text") << Fixture::lines({"##### ", "#####", "0", "1", "$2.00"}) << "$2.00";
        QTest::newRow("euro sign") << Fixture::lines({"#####", "0", "1", "\u20ac1.234,50"}) << "\u20ac1.234,50";
        QTest::newRow("long first section")
            << Fixture::lines(QStringList(QList<QString>(300, "session@#@" + QString(900, 'x') + "@#@"))
                              + QStringList{"#####", "0", "1", "$1,234.50"})
            << "$1,234.50";
    }
    void amountReaderStopsWhereTheFileSays()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, amount);
        TempHome home;
        WindowsClosedAtEnd closed;
        const QString path = Fixture::write(home.path() + "/p", content);
        // The buffer still holds a longer file read before: none of it counts.
        const QString longer = Fixture::write(home.path() + "/longer",
                                              Fixture::lines(QStringList(QList<QString>(400, QString(700, 'y')))
                                                             + QStringList{"#####", "0", "1", "$99.99", "", ""}));
        QByteArray buffer;
        QCOMPARE(readProjectAmount(longer, buffer), QString("$99.99"));
        QCOMPARE(readProjectAmount(path, buffer), amount);
        // The row shows what the project window loads as its grand total.
        QCOMPARE(parseProject(content).grandTotal, amount);
        QCOMPARE(readProjectAmount(home.path() + "/missing", buffer), QString());
        QDir().mkpath(home.path() + "/folder");
        QCOMPARE(readProjectAmount(home.path() + "/folder", buffer), QString());
    }

    void emptyFolderShowsZeroTotal()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        // The two zero texts tell the states apart: $00.00 is the label as created, $0.00 a total
        // worked out from an empty list.
        QCOMPARE(w->projectTotalLabel->text(), QString("$00.00"));
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 0);
        QCOMPARE(w->projectTotalLabel->text(), QString("$0.00"));
    }

    // Amounts whose sum money text cannot hold: the total stops at the
    // largest amount and says so, never wrapping into a negative.
    void aTotalBeyondTheLargestAmountStopsThere()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        for (int i = 0; i < 3; ++i)
            addProject("0", "2024-01-0" + QString::number(i + 1), "A", "P" + QString::number(i), QString::number(i),
                       "$999,999,999,999,999.99");
        managerWindow *w = shownManager();
        QCOMPARE(w->ProjectListBox->rowCount(), 3);
        QCOMPARE(w->projectTotalLabel->text(), QString("$999,999,999,999,999.99"));
        QVERIFY(w->projectTotalLabel->toolTip().contains("more than"));
        select(w->ProjectListBox, {0});
        QCOMPARE(w->projectTotalLabel->text(), QString("$999,999,999,999,999.99"));
        QVERIFY(w->projectTotalLabel->toolTip().isEmpty());
    }

    // A hundred of the largest amounts add up beyond 64 bits of cents: the
    // total of the selection and of the whole list is held at the largest,
    // never wrapped into a negative (a hundred of the smallest are held at
    // the smallest, and said to be less); and the smallest beside the
    // largest bring it back to exactly the amounts left over.
    void aTotalBeyond64BitsIsExact()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString most = "$999,999,999,999,999.99";
        const QString least = "$-999,999,999,999,999.99";
        for (int i = 0; i < 100; ++i)
            addProject("0", "2024-01-01", "A", QString("Most %1").arg(i, 3, 10, QChar('0')), QString::number(i), most);
        addProject("0", "2024-01-03", "C", "Rest", "200", "$5.00");
        managerWindow *w = shownManager();
        QCOMPARE(w->ProjectListBox->rowCount(), 101);
        QCOMPARE(w->projectTotalLabel->text(), most);
        QVERIFY(w->projectTotalLabel->toolTip().contains("more than " + most));
        QList<int> mostRows;
        for (int r = 0; r < w->ProjectListBox->rowCount(); ++r)
            if (w->ProjectListBox->cell(r, ProjectList::Amount) == most)
                mostRows << r;
        QCOMPARE(mostRows.size(), 100);
        select(w->ProjectListBox, mostRows);
        QCOMPARE(w->projectTotalLabel->text(), most);
        QVERIFY(w->projectTotalLabel->toolTip().contains("more than " + most));

        for (int i = 0; i < 100; ++i)
            addProject("0", "2024-01-02", "B", QString("Least %1").arg(i, 3, 10, QChar('0')), QString::number(100 + i),
                       least);
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 201);
        QCOMPARE(w->projectTotalLabel->text(), QString("$5.00"));
        QList<int> leastRows, all;
        for (int r = 0; r < w->ProjectListBox->rowCount(); ++r) {
            all << r;
            if (w->ProjectListBox->cell(r, ProjectList::Amount) == least)
                leastRows << r;
        }
        select(w->ProjectListBox, leastRows);
        QCOMPARE(w->projectTotalLabel->text(), least);
        QVERIFY(w->projectTotalLabel->toolTip().contains("less than " + least));
        select(w->ProjectListBox, all);
        QCOMPARE(w->projectTotalLabel->text(), QString("$5.00"));
        QVERIFY(w->projectTotalLabel->toolTip().isEmpty());
    }

    // The total is exact whatever the order of the rows: two of the largest
    // amounts and two of the smallest add up to nothing, summed forwards (a
    // selection) and backwards (the whole list) alike, where a sum held at
    // each step would give the smallest or the largest.
    void theTotalDoesNotDependOnTheOrderOfTheRows()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString most = "$999,999,999,999,999.99";
        const QString least = "$-999,999,999,999,999.99";
        for (int i = 0; i < 4; ++i)
            addProject("0", "2024-01-0" + QString::number(i + 1), "A", "P" + QString::number(i), QString::number(i),
                       i % 2 ? most : least);
        managerWindow *w = shownManager();
        QCOMPARE(w->ProjectListBox->rowCount(), 4);
        QCOMPARE(w->projectTotalLabel->text(), QString("$0.00"));
        // the rows as the list shows them: the largest first, then the smallest
        const QStringList shown{most, most, least, least};
        for (int r = 0; r < 4; ++r)
            w->ProjectListBox->setCell(r, 5, shown[r]);
        select(w->ProjectListBox, {0, 1, 2, 3});
        QCOMPARE(w->projectTotalLabel->text(), QString("$0.00"));
        QVERIFY(w->projectTotalLabel->toolTip().isEmpty());
        w->ProjectListBox->clearSelection();
        w->ProjectListBox_Change();
        QCOMPARE(w->projectTotalLabel->text(), QString("$0.00"));
        QVERIFY(w->projectTotalLabel->toolTip().isEmpty());
    }

    void noProgramFolderLeavesListAlone()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        managerWindow *w = manager();
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 0);
        QCOMPARE(w->projectTotalLabel->text(), QString("$00.00"));
    }

    void sortPreference_data()
    {
        QTest::addColumn<int>("sortCol");
        QTest::addColumn<QStringList>("order");   // empty: the order the folder lists
        QTest::newRow("1 date") << 1 << QStringList({"Audit", "Website", "Logo", "Brochure"});
        QTest::newRow("2 invoice") << 2 << QStringList({"Audit", "Website", "Brochure", "Logo"});
        // Capitals come before small letters, so "acme" follows "Zeta".
        QTest::newRow("3 client") << 3 << QStringList({"Audit", "Logo", "Brochure", "Website"});
        QTest::newRow("4 project") << 4 << QStringList({"Audit", "Brochure", "Logo", "Website"});
        // By value: 5.00, 99.00, 320.10, 1,234.56. As text $1,234.56 would come first and $99.00
        // last.
        QTest::newRow("5 amount") << 5 << QStringList({"Brochure", "Logo", "Audit", "Website"});
        // Preference 6 sorts by the status digit in column 6, here 0, 1, 2, 4; the Status column
        // itself holds pictures and no text.
        QTest::newRow("6 status") << 6 << QStringList({"Website", "Audit", "Brochure", "Logo"});
        QTest::newRow("7 no sort") << 7 << QStringList();
        QTest::newRow("0 none stored") << 0 << QStringList();
    }
    void sortPreference()
    {
        QFETCH(int, sortCol);
        QFETCH(QStringList, order);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        fourProjects();
        gSortCol = sortCol;
        // Without a sort the expected order depends on the file system and is worked out at run
        // time. The project name is the fourth part of the file name, index 3.
        if (order.isEmpty()) {
            for (const QString &name : readingOrder(gHRLFolder))
                order << name.section('|', 3, 3);
            QCOMPARE(order.size(), 4);
        }
        managerWindow *w = manager();
        w->Event_Activate();
        QCOMPARE(projects(w), order);
        // The texts shown are the money texts, before and after the restore.
        w->Timer2_Action();
        QCOMPARE(projects(w), order);
        // Column 9 keeps each amount a second time. Both columns must agree after the timer's
        // handler, which was called directly here without waiting for the timer.
        QCOMPARE(column(w->ProjectListBox, 5), column(w->ProjectListBox, 9));
        for (const QString &amount : column(w->ProjectListBox, 5))
            QVERIFY2(amount.startsWith('$'), qPrintable(amount));
    }

    void rebuildOrderIsTheListsOwnSort_data()
    {
        QTest::addColumn<int>("sortCol");
        for (int c : {0, 1, 2, 3, 4, 5, 6, 9})
            QTest::newRow(qPrintable(QString("column %1").arg(c))) << c;
    }
    void rebuildOrderIsTheListsOwnSort()
    {
        // Rows with equal keys, case and accents, amounts with other
        // symbols, empty and unreadable amounts: the rebuild's rows come out
        // exactly as the list's own stable sort orders the rows it reads.
        QFETCH(int, sortCol);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList clients = {"acme", "Acme", "Zeta", "\u00c9clair", "acme", "Beta", "Acme", ""};
        const QStringList amounts = {"$5.00", "$5.00", "", "$-3.00", "\u20ac5,00", "n/a", "$1,000.00", "$5.00"};
        // The remainders give each column repeated keys, yet no two of the 24 file names are
        // equal. The amounts are taken in steps of 5, which reaches all eight before one repeats.
        for (int i = 0; i < 24; ++i)
            addProject(QString::number(i % 5), QString("2024-0%1-1%2").arg(1 + i % 3).arg(i % 4), clients.at(i % 8),
                       QString("P%1").arg(i % 6), QString::number(100 + i % 7), amounts.at((i * 5) % 8));
        gSortCol = sortCol;
        managerWindow *w = manager();
        w->Event_Activate();

        ListBox expected(nullptr, ProjectList::ColumnCount);
        QList<QStringList> rows;
        // Has to give the same starting order as the rebuild, because a stable sort leaves rows
        // with equal keys in the order they came in.
        const QStringList names = ProjectList::projectFileNames(gHRLFolder);
        for (const QString &name : names)
            rows << ProjectList::rowCells(name, readProjectAmount(gHRLFolder + "/" + name), int(rows.size()));
        expected.addRows(rows);
        if (sortCol == ProjectList::Amount)
            ListBehaviours::sortColumnByAmount(&expected, ProjectList::Amount);
        expected.sortItems(sortCol, Qt::AscendingOrder);
        // The position is different for every row, so comparing it also shows how rows with equal
        // keys were ordered; comparing the sorted column would not.
        QCOMPARE(column(w->ProjectListBox, ProjectList::Position), column(&expected, ProjectList::Position));
        QCOMPARE(w->ProjectListBox->sortedColumn(), sortCol);
    }

    void amountSortByValueKeepsTexts()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "Big", "1", "$1,234.56");
        addProject("0", "2024-01-02", "B", "Mid", "2", "$99.00");
        addProject("0", "2024-01-03", "C", "Small", "3", "$5.00");
        addProject("0", "2024-01-04", "D", "Credit", "4", "$-20.00");
        addProject("0", "2024-01-05", "E", "Euro", "5", QString::fromUtf8("€7.00"));
        addProject("0", "2024-01-06", "F", "Fresh", "6", "");
        gSortCol = 5;
        managerWindow *w = manager();
        w->Event_Activate();
        // Sorted by number whatever the currency sign: empty, -20, 5, 7, 99, 1,234.56. The empty
        // amount comes even before the negative one.
        const QStringList order({"Fresh", "Credit", "Small", "Euro", "Mid", "Big"});
        const QStringList texts({"", "$-20.00", "$5.00", QString::fromUtf8("€7.00"), "$99.00", "$1,234.56"});
        QCOMPARE(projects(w), order);
        QCOMPARE(column(w->ProjectListBox, 5), texts);   // the same texts during the sort
        // The sort leaves Timer2 running. Ticks::advance makes its time pass at once, so the test
        // need not wait for it.
        QVERIFY(w->Timer2->isActive());
        Ticks::advance(Ticks::ticksOf(50));
        QVERIFY(!w->Timer2->isActive());
        QCOMPARE(column(w->ProjectListBox, 5), texts);
        QCOMPARE(column(w->ProjectListBox, 9), texts);
        // 1,234.56 + 99 + 5 + 7 - 20 = 1,325.56: the euro amount is added by its number, and the
        // empty one adds nothing.
        QCOMPARE(w->projectTotalLabel->text(), QString("$1,325.56"));

        // A heading click reverses it.
        QVERIFY(!w->ProjectListBox_HeaderPressed(5));
        w->ProjectListBox->sortByColumnText(5, Qt::DescendingOrder);
        QStringList reversed = order;
        // A plain reversal is right because no two values are equal; rows with equal keys might
        // keep their order instead.
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(projects(w), reversed);
    }

    void headingClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("order");
        // Status: In Progress first, then Paid first, then In Progress first again.
        QTest::newRow("status once") << QList<int>{0} << QStringList({"Website", "Audit", "Brochure", "Logo"});
        QTest::newRow("status twice") << QList<int>{0, 0} << QStringList({"Logo", "Brochure", "Audit", "Website"});
        QTest::newRow("status thrice") << QList<int>{0, 0, 0} << QStringList({"Website", "Audit", "Brochure", "Logo"});
        QTest::newRow("amount once") << QList<int>{5} << QStringList({"Brochure", "Logo", "Audit", "Website"});
        QTest::newRow("amount twice") << QList<int>{5, 5} << QStringList({"Website", "Audit", "Logo", "Brochure"});
        QTest::newRow("date once") << QList<int>{1} << QStringList({"Audit", "Website", "Logo", "Brochure"});
        QTest::newRow("project then status")
            << QList<int>{4, 0} << QStringList({"Website", "Audit", "Brochure", "Logo"});
        QTest::newRow("status then client")
            << QList<int>{0, 3} << QStringList({"Audit", "Logo", "Brochure", "Website"});
        QTest::newRow("client twice") << QList<int>{3, 3} << QStringList({"Website", "Brochure", "Logo", "Audit"});
    }
    void headingClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        fourProjects();
        gSortCol = 2;   // by invoice: Audit, Website, Brochure, Logo
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        for (int c : clicks) {
            clickHeading(w, c);
            QCOMPARE(w->ClickedColumn, c);
        }
        QCOMPARE(projects(w), order);
        w->Timer2_Action();
        QCOMPARE(projects(w), order);
        QCOMPARE(column(w->ProjectListBox, 5), column(w->ProjectListBox, 9));
    }

    void totalOfSelectionOrOfAll()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1,000.00");
        addProject("0", "2024-01-02", "B", "Two", "2", "$234.50");
        addProject("0", "2024-01-03", "C", "Three", "3", "$15.25");
        gSortCol = 1;
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        QCOMPARE(w->projectTotalLabel->text(), QString("$1,249.75"));
        QVERIFY(w->DeleteProjectCanvas->showsPressed());   // disabled look: nothing selected

        ListBox *list = w->ProjectListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(1, 1)).center());
        QCOMPARE(list->selectedRowCount(), 2);
        QCOMPARE(w->projectTotalLabel->text(), QString("$1,234.50"));
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
        QVERIFY(w->checkForSelection(list));

        list->clearSelection();
        QCOMPARE(w->projectTotalLabel->text(), QString("$1,249.75"));
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
        QVERIFY(!w->checkForSelection(list));
    }

    void totalUsesTheCurrentCurrency()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "Old", "1", "$40.00");
        gCurrency = QString::fromUtf8("€");
        managerWindow *w = manager();
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->cell(0, 5), QString("$40.00"));
        // The amount is not converted: the row keeps the text of its file, and the total puts the
        // current sign before the same number.
        QCOMPARE(w->projectTotalLabel->text(), QString::fromUtf8("€40.00"));
    }

    void rowsAre35HighAndShaded()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        for (int i = 0; i < 4; ++i)
            addProject("0", QString("2024-01-0%1").arg(i + 1), "A", QString("P%1").arg(i), QString::number(i), "$1.00");
        gSortCol = 1;
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        ListBox *list = w->ProjectListBox;
        for (int r = 0; r < list->rowCount(); ++r)
            QCOMPARE(list->rowHeight(r), 35);
        // One picture of the list is taken and then read pixel by pixel. Widget positions serve as
        // pixel positions, which holds at a device pixel ratio of 1.
        const QImage shot = list->viewport()->grab().toImage();
        // Column 2 ("Inv#") holds short text: sample its right edge.
        const int x = list->columnViewportPosition(2) + list->columnWidth(2) - 3;
        // Rows with an even index are shaded and odd ones are white. The samples lie 3 pixels
        // below the top of their row.
        QCOMPARE(QColor(shot.pixel(x, list->rowViewportPosition(0) + 3)), QColor(241, 245, 250));
        QCOMPARE(QColor(shot.pixel(x, list->rowViewportPosition(1) + 3)), QColor(255, 255, 255));
        QCOMPARE(QColor(shot.pixel(x, list->rowViewportPosition(2) + 3)), QColor(241, 245, 250));
        // Below the last row the shading goes on by row index: row 4 shaded, row 5 white.
        const int below = list->rowViewportPosition(3) + 35;
        // Row 3 is the last, so row 4 would begin at its top plus 35; another 35 and 70 give rows
        // 5 and 6.
        QCOMPARE(QColor(shot.pixel(x, below + 3)), QColor(241, 245, 250));
        QCOMPARE(QColor(shot.pixel(x, below + 35 + 3)), QColor(255, 255, 255));
        QCOMPARE(QColor(shot.pixel(x, below + 70 + 3)), QColor(241, 245, 250));
    }

    void activationRebuildsExceptWhileDeleting()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        gSortCol = 1;
        managerWindow *w = manager();
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 1);
        w->ProjectListBox->setSelectedRow(0);
        addProject("0", "2024-01-02", "B", "Two", "2", "$2.00");
        gDeleteOn = true;
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 1);
        QCOMPARE(w->ProjectListBox->selectedRowCount(), 1);
        gDeleteOn = false;
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 2);
        QCOMPARE(w->ProjectListBox->selectedRowCount(), 0);
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
    }
};

HL_TEST(ManagerListTest)
#include "tst_manager_list.moc"
