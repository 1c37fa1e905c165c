// The project window's ledger through a real window: loading and saving its
// project file, renames and status changes, every way a save can fail, and
// the flat-rate and payment lists as the user works them.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "ledger/project_file.h"
#include "manager/manager_window.h"
#include "manager/project_list.h"
#include "project/session_window.h"
#include "project/stopwatch.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {

// Status 2 and number 100000 stand in the name and again in the lines below. They must agree, or
// the save that follows loading would give the file another name.
const QString kExampleName = "2|2024-03-05|Acme|Website|100000";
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

// A project window as the manager sets it up before loading its file.
struct Project {
    // Destroyed when the test function returns, which is before cleanup() takes the home folder
    // away.
    std::unique_ptr<SessionWindow> window;
    // Lets a test write p->saveProject() and reach the fields and lists of the window directly.
    SessionWindow *operator->() const { return window.get(); }
};

// With load false the caller can fill in fields or look at the result of loadProject() itself. The
// file need not exist in either case.
Project openProject(const QString &fileName, bool load = true)
{
    Project p{std::make_unique<SessionWindow>()};
    SessionWindow *w = p.window.get();
    // Without this, closing the window would delete it and the unique_ptr would delete it a second
    // time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);   // the test owns it
    const std::optional<ProjectFileName> name = parseFileName(fileName);
    // The names are fixed in the tests, so one that cannot be parsed is a mistake in the test. The
    // optional is used without a check from here on.
    Q_ASSERT(name);
    w->setTitle(name->project);
    // Set before loading, because a file with a damaged or absent status line leaves the value
    // found here.
    w->StatusPopup->setCurrentIndex(name->status);
    w->startDateField->setText(name->startDate);
    w->clientNameLabel->setText(name->client);
    w->projectNumberLabel->setText(name->number);
    // The path of the project's own file. A save compares the new name with it and replaces this
    // file, so it has to be set before the first save.
    w->myFile = gHRLFolder + "/" + fileName;
    if (load)
        w->loadProject(w->myFile);
    return p;
}

QStringList projectFiles()
{
    return QDir(gHRLFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// The program folder has a "Data" entry beside the project files. It is dropped by its exact name,
// and anything else unexpected stays in the list.
QStringList withoutData(QStringList names)
{
    names.removeAll("Data");
    return names;
}

// Types into the open cell editor of a list and leaves the cell.
void typeIntoCell(ListBox *list, const QString &text)
{
    // A failed QVERIFY leaves just this helper, not the test that called it. The failure is still
    // recorded.
    QLineEdit *editor = list->activeCellEditor();
    QVERIFY(editor);
    // With the old text selected, the first key replaces it. An empty text types no key at all and
    // leaves what is there, so use it on a cell that is still empty.
    editor->selectAll();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(editor, text);
    else
        editor->insert(text);   // as a paste; the test keyboard types ASCII only
    // Return ends the edit. The list then takes the text and the window reacts to the cell being
    // left, so totals and the file are up to date when this helper returns.
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!list->activeCellEditor());
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

}

class SessionLedgerTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every case starts with an empty home
    // folder.
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_home->makeProgramFolders();
    }
    void cleanup()
    {
        // A test that stopped at a failed check may have left the folder read-only, and then its
        // files could not be removed. The rights therefore return before the home goes.
        QFile::setPermissions(gHRLFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_home.reset();
    }

    // ---- loading and saving ----------------------------------------------------
    void loadsTheExampleAndWritesItBackByteForByte()
    {
        const QString path = Fixture::write(gHRLFolder + "/" + kExampleName, Fixture::lines(kExampleLines));
        Project p = openProject(kExampleName);
        QVERIFY(!gProjectOpening);

        QCOMPARE(p->sessionBox->rowCount(), 1);
        QCOMPARE(p->sessionBox->rowCells(0),
                 (QStringList{"2024-03-05", "01:30", "50.00", "$75.00", "Logo design", "$75.00"}));
        QCOMPARE(p->flatRateListbox->rowCells(0), (QStringList{"2024-03-06", "$120.00", "Hosting", "$120.00"}));
        QCOMPARE(p->paymentsListbox->rowCells(0), (QStringList{"2024-03-10", "$100.00", "Deposit", "$100.00"}));
        QCOMPARE(p->StatusPopup->currentIndex(), 2);
        QCOMPARE(p->projectNumberLabel->text(), QString("100000"));
        QCOMPARE(p->statusHistoryBox->rowCount(), 2);
        QCOMPARE(p->statusHistoryBox->rowCells(1), (QStringList{"2024-03-12", "Invoice Sent"}));
        QCOMPARE(p->notesField->toPlainText(), QString("Call the client first\nThen send the sketches"));
        QCOMPARE(p->resourceListbox->rowCells(0).mid(0, 2), (QStringList{"Brief.pdf", "/Volumes/Work/Brief.pdf"}));
        QVERIFY(!p->resourceListbox->rowPicture(0));   // the item is gone
        QCOMPARE(p->rateField->text(), QString("50.00"));
        QCOMPARE(p->totalLabel->text(), QString("$75.00"));
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$120.00"));
        QCOMPARE(p->totalpaymentsLabel->text(), QString("$100.00"));
        QCOMPARE(p->grandTotalLabel->text(), QString("$95.00"));
        QCOMPARE(p->totalTimeLabel->text(), QString("1 hr.  30 min."));

        // Loading saved it (the totals save); nothing changed.
        QCOMPARE(Fixture::read(path), Fixture::lines(kExampleLines));
        QVERIFY(p->saveProject());
        QCOMPARE(Fixture::read(path), Fixture::lines(kExampleLines));
        QCOMPARE(withoutData(projectFiles()), QStringList{kExampleName});
    }

    void storedGrandTotalIsRecomputedAndStatusTakenWithoutHistory()
    {
        QStringList lines = kExampleLines;
        lines[4] = "3";       // Overdue
        lines[6] = "$1.00";   // does not match the lists
        Fixture::write(gHRLFolder + "/" + kExampleName, Fixture::lines(lines));
        Project p = openProject(kExampleName);
        QCOMPARE(p->StatusPopup->currentIndex(), 3);
        QCOMPARE(p->statusHistoryBox->rowCount(), 2);
        QCOMPARE(p->grandTotalLabel->text(), QString("$95.00"));
    }

    void damagedStatusLineKeepsTheCallersStatus_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("12") << "12";
        QTest::newRow("5, one past the last status") << "5";
        QTest::newRow("-1") << "-1";
        QTest::newRow("a caption") << "Paid";
    }
    void damagedStatusLineKeepsTheCallersStatus()
    {
        QFETCH(QString, line);
        QStringList lines = kExampleLines;
        lines[4] = line;
        Fixture::write(gHRLFolder + "/" + kExampleName, Fixture::lines(lines));
        Project p = openProject(kExampleName);
        QCOMPARE(p->StatusPopup->currentIndex(), 2);
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kExampleName), Fixture::lines(lines));   // opening writes nothing
        p->rateField->setText("60.00");
        QVERIFY(p->saveProject());
        QVERIFY(Fixture::read(gHRLFolder + "/" + kExampleName).contains("\n#####\n2\n100000\n"));
    }

    // The totals add up the amounts the user sees; the hidden copies, which
    // only sort the lists, count for nothing, whatever they hold.
    void totalsComeFromTheAmountsNotTheirHiddenCopies_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::newRow("copies differ") << "$1.00";
        QTest::newRow("copies empty") << "";
        QTest::newRow("copies no amount") << "n/a";
    }
    void totalsComeFromTheAmountsNotTheirHiddenCopies()
    {
        QFETCH(QString, copy);
        QStringList lines = kExampleLines;
        lines[0] = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@" + copy + "@#@";
        lines.insert(1, "session@#@2024-03-06@#@00:30@#@50.00@#@$25.00@#@Call@#@" + copy + "@#@");
        lines[2] = "flatrate@#@2024-03-06@#@$120.00@#@Hosting@#@" + copy + "@#@";
        lines[3] = "payment@#@2024-03-10@#@$100.00@#@Deposit@#@" + copy + "@#@";
        Fixture::write(gHRLFolder + "/" + kExampleName, Fixture::lines(lines));
        Project p = openProject(kExampleName);
        QCOMPARE(p->totalLabel->text(), QString("$100.00"));
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$120.00"));
        QCOMPARE(p->totalpaymentsLabel->text(), QString("$100.00"));
        QCOMPARE(p->grandTotalLabel->text(), QString("$120.00"));
        // Recomputed after the copies were filled, the same.
        Ticks::advance(Ticks::ticksOf(100));
        QCOMPARE(p->sessionBox->cell(0, 5), QString("$75.00"));
        p->getTotal();
        p->getTotalFlatRates();
        p->getTotalPayments();
        QCOMPARE(p->grandTotalLabel->text(), QString("$120.00"));
    }

    void newProjectOfZeroLinesGetsItsEightLines()
    {
        const QString name = "0|2024-06-01|Acme|Shop|100001";
        // A file of no bytes at all is a valid new project, so loadProject() must succeed on it.
        Fixture::write(gHRLFolder + "/" + name, QByteArray());
        Project p = openProject(name, false);
        // Set before loading, since an empty file has no rate line and the value in the field must
        // survive.
        p->rateField->setText("40.00");
        QVERIFY(p->loadProject(p->myFile));
        QCOMPARE(p->projectNumberLabel->text(), QString("100001"));
        QCOMPARE(p->rateField->text(), QString("40.00"));
        QVERIFY(p->saveProject());
        // The number and the rate come from the window and the total is computed for empty lists,
        // so it is "$0.00" and not the "00.00" a label starts with.
        QCOMPARE(Fixture::read(gHRLFolder + "/" + name),
                 Fixture::lines({"#####", "0", "100001", "$0.00", "#####", "", "#####", "40.00"}));
    }

    void missingFileLoadsNothing()
    {
        Project p = openProject("0|2024-06-01|Acme|Shop|100001");
        QVERIFY(!gProjectOpening);
        QCOMPARE(p->sessionBox->rowCount(), 0);
        QVERIFY(withoutData(projectFiles()).isEmpty());   // loading a missing file saves nothing
    }

    void roundTripThroughANewWindow()
    {
        const QString name = "0|2024-06-01|Acme|Shop|100001";
        {
            // The block destroys the first window before the second opens, so whatever the second
            // one shows came from the file.
            Project p = openProject(name);
            p->notesField->setPlainText("first line\nsecond line");
            p->rateField->setText("55.00");
            // The amount matches the row: 2.25 hours at 55.00 make 123.75.
            p->sessionBox->addRow({"2024-06-01", "02:15", "55.00", "$123.75", "Build", "$123.75"});
            p->statusHistoryBox->addRow({"2024-06-01", "In Progress"});
            p->resourceListbox->addRow({"Temp", m_home->path()});
            // PushButton8 adds a payment dated today and opens its amount for typing, so the row
            // goes through the same steps as a user's.
            QTest::mouseClick(p->PushButton8, Qt::LeftButton);
            typeIntoCell(p->paymentsListbox, "20");
            p->paymentsListbox->setCell(0, 2, "Deposit");
            p->getTotal();
            // 123.75 of sessions less the payment of 20.00.
            QCOMPARE(p->grandTotalLabel->text(), QString("$103.75"));
            QVERIFY(p->saveProject());
        }
        Project again = openProject(name);
        QCOMPARE(again->sessionBox->rowCells(0),
                 (QStringList{"2024-06-01", "02:15", "55.00", "$123.75", "Build", "$123.75"}));
        QCOMPARE(again->paymentsListbox->rowCells(0),
                 (QStringList{Stopwatch::todaySqlDate(), "$20.00", "Deposit", "$20.00"}));
        QCOMPARE(again->notesField->toPlainText(), QString("first line\nsecond line"));
        QCOMPARE(again->rateField->text(), QString("55.00"));
        QCOMPARE(again->statusHistoryBox->rowCells(0), (QStringList{"2024-06-01", "In Progress"}));
        // The path is the home folder of the test, which exists, so the row shows the picture. In
        // the example above the path leads nowhere and the row has none.
        QCOMPARE(again->resourceListbox->rowPicture(0), again->getIcon(0, true));   // the folder exists
        QCOMPARE(again->grandTotalLabel->text(), QString("$103.75"));
        QCOMPARE(again->totalTimeLabel->text(), QString("2 hr.  15 min."));
    }

    // The file passes through four names: status 0, 2, then 4, and last the new title. Each save
    // has to remove the file of the one before.
    void renamesAndStatusChangesLeaveOneFile()
    {
        Project p = openProject("0|2024-06-01|Acme|Shop|100001");
        QVERIFY(p->saveProject());
        p->StatusPopup->setCurrentIndex(2);
        QVERIFY(p->saveProject());
        p->StatusPopup->setCurrentIndex(4);
        p->getGrandTotal();   // every grand total saves
        p->setTitle("Web shop");
        QVERIFY(p->saveProject());
        QCOMPARE(withoutData(projectFiles()), QStringList{"4|2024-06-01|Acme|Web shop|100001"});
        // After each save myFile must name the file just written. An old path here would make the
        // next save take its own file for another project's.
        QCOMPARE(QFileInfo(p->myFile).fileName(), QString("4|2024-06-01|Acme|Web shop|100001"));
    }

    void savingEndsAnOpenAmountEditFirst()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        // Tab 4 holds the payments and tab 1 the flat rates.
        p->TabPanel1->setCurrentIndex(4);
        QTest::mouseClick(p->PushButton8, Qt::LeftButton);
        QLineEdit *editor = p->paymentsListbox->activeCellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "250");
        // No key has ended the edit, so the save has to do it. The list gets the text, it becomes
        // money text and the totals follow, all before the file is written.
        QVERIFY(p->saveProject());   // as closing the window does
        QVERIFY(!p->paymentsListbox->activeCellEditor());
        QCOMPARE(p->paymentsListbox->cell(0, 1), QString("$250.00"));
        const QByteArray saved = Fixture::read(p->myFile);
        // With no sessions and no flat rates the payment is the first line. Its amount stands in
        // the second and fourth cells, with the empty description between them.
        QVERIFY(saved.startsWith(("payment@#@" + Stopwatch::todaySqlDate() + "@#@$250.00@#@@#@$250.00@#@\n").toUtf8()));
        // The total on its own line shows that the sums were made after the edit ended: 0 - 250,
        // with the symbol before the minus sign.
        QVERIFY(saved.contains("\n$-250.00\n"));
    }

    void totalTimeSavesNothing()
    {
        Project p = openProject("0|2024-06-01|Acme|Shop|100001");
        p->sessionBox->addRow({"2024-06-01", "01:45", "", "", "", ""});
        // The hour may have one digit: 1:45 and 0:30 make 2:15.
        p->sessionBox->addRow({"2024-06-01", "0:30", "", "", "", ""});
        // Unlike the money totals, this one leaves the disk alone. The file is still missing
        // afterwards.
        p->GetTotalTime();
        QCOMPARE(p->totalTimeLabel->text(), QString("2 hr.  15 min."));
        QVERIFY(withoutData(projectFiles()).isEmpty());
    }

    // ---- the manager's row ----------------------------------------------------
    void grandTotalGoesIntoTheRowOfItsOwnFile()
    {
        const QString first = "0|2024-06-01|Acme|Site|100001";
        const QString twin = "0|2024-06-01|Acme|Site|100002";   // same date, client and name
        Fixture::write(gHRLFolder + "/" + first,
                       Fixture::lines({"#####", "0", "100001", "$0.00", "#####", "", "#####", "30.00"}));
        Fixture::write(gHRLFolder + "/" + twin,
                       Fixture::lines({"#####", "0", "100002", "$0.00", "#####", "", "#####", "30.00"}));
        managerWindow *manager = single<managerWindow>();
        QVERIFY(gManagerOpen);
        ListBox *list = manager->ProjectListBox;
        list->deleteAllRows();
        list->addRow(ProjectList::rowCells(first, "$0.00", 0));
        list->addRow(ProjectList::rowCells(twin, "$0.00", 1));

        Project p = openProject(twin);
        p->flatRateListbox->addRow({"2024-06-02", "$40.00", "x", "$40.00"});
        p->getTotalFlatRates();
        QCOMPARE(list->cell(0, 5), QString("$0.00"));
        QCOMPARE(list->cell(1, 5), QString("$40.00"));
        QCOMPARE(list->cell(1, 9), QString("$40.00"));

        // A status chosen since the last save is already in the row.
        p->StatusPopup->setCurrentIndex(3);
        list->setCell(1, 6, "3");
        p->flatRateListbox->setCell(0, 1, "$45.00");
        p->getTotalFlatRates();
        QCOMPARE(list->cell(1, 5), QString("$45.00"));
        QCOMPARE(list->cell(0, 5), QString("$0.00"));

        // While a new project is being set up the list is left alone; the file is saved all the same.
        gNewProject = true;
        p->flatRateListbox->setCell(0, 1, "$50.00");
        p->getTotalFlatRates();
        gNewProject = false;
        QCOMPARE(list->cell(1, 5), QString("$45.00"));
        QVERIFY(Fixture::read(p->myFile).contains("$50.00"));

        manager->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gManagerOpen);
        p->getGrandTotal();
        QVERIFY(!exists<managerWindow>());   // a closed manager is not created again
    }

    void renamedLikeAnotherProjectLeavesThatProjectsRowAlone()
    {
        const QString other = "0|2024-06-01|Acme|Shop|100001";
        const QString mine = "0|2024-06-01|Acme|Site|100001";
        Fixture::write(gHRLFolder + "/" + other,
                       Fixture::lines({"#####", "0", "100001", "$7.00", "#####", "", "#####", "30.00"}));
        Fixture::write(gHRLFolder + "/" + mine,
                       Fixture::lines({"#####", "0", "100001", "$0.00", "#####", "", "#####", "30.00"}));
        managerWindow *manager = single<managerWindow>();
        ListBox *list = manager->ProjectListBox;
        list->deleteAllRows();
        list->addRow(ProjectList::rowCells(other, "$7.00", 0));
        list->addRow(ProjectList::rowCells(mine, "$0.00", 1));

        Project p = openProject(mine);
        // Given the other project's name: its row is not this window's row.
        p->setTitle("Shop");
        p->flatRateListbox->addRow({"2024-06-02", "$40.00", "x", "$40.00"});
        ScriptedDialogs d;
        d.message("could not be saved as");
        p->getTotalFlatRates();
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(list->cell(0, 5), QString("$7.00"));
        QCOMPARE(list->cell(0, 9), QString("$7.00"));
        QCOMPARE(list->cell(1, 5), QString("$40.00"));   // its own file's row
        QCOMPARE(Fixture::read(gHRLFolder + "/" + other).split('\n').value(3), QByteArray("$7.00"));
    }

    // ---- failures ------------------------------------------------------------
    void nameTakenByAnotherProjectKeepsBothFiles()
    {
        const QString other = "0|2024-06-01|Acme|Shop|100002";
        // The content need not be a project. It is enough that a file of that name exists.
        Fixture::write(gHRLFolder + "/" + other, "another project\n");
        const QString mine = "0|2024-06-01|Acme|Site|100001";
        Project p = openProject(mine);
        QVERIFY(p->saveProject());
        p->flatRateListbox->addRow({"2024-06-02", "$10.00", "Domain", "$10.00"});
        p->setTitle("Shop");
        // Title and number together make the name equal to the other file's.
        p->projectNumberLabel->setText("100002");
        ScriptedDialogs d;
        d.message("could not be saved as");
        // True although the wanted name was refused: the data is on disk under the old name, so
        // the window could close without losing anything.
        QVERIFY(p->saveProject());   // kept under its previous name, so nothing is lost
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(Fixture::read(gHRLFolder + "/" + other), QByteArray("another project\n"));
        // myFile stays at the old name, so the next save tries the wanted name again from the
        // right starting point.
        QCOMPARE(QFileInfo(p->myFile).fileName(), mine);
        QVERIFY(Fixture::read(gHRLFolder + "/" + mine).startsWith("flatrate@#@2024-06-02@#@$10.00@#@Domain@#@"));
        QCOMPARE(withoutData(projectFiles()).size(), 2);
    }

    void saveThatCannotWriteKeepsThePreviousFileAndTellsWhy_data()
    {
        QTest::addColumn<bool>("permissions");
        QTest::newRow("program folder now a file") << false;
        QTest::newRow("read-only program folder") << true;
    }
    void saveThatCannotWriteKeepsThePreviousFileAndTellsWhy()
    {
        QFETCH(bool, permissions);
        const QString mine = "0|2024-06-01|Acme|Site|100001";
        Project p = openProject(mine);
        QVERIFY(p->saveProject());
        const QByteArray before = Fixture::read(p->myFile);
        const QString previous = p->myFile;
        p->StatusPopup->setCurrentIndex(1);
        p->sessionBox->addRow({"2024-06-01", "01:00", "30.00", "$30.00", "Work", "$30.00"});

        const QString folder = gHRLFolder;
        if (permissions)
            QFile::setPermissions(gHRLFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else
            gHRLFolder = Fixture::write(m_home->path() + "/moved-away", "not a folder");
        ScriptedDialogs d;
        d.message("could not be saved");
        const bool saved = p->saveProject();
        if (permissions && saved && runningAsRoot())
            QSKIP("permissions do not stop this user from writing");
        QVERIFY(!saved);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(!d.seen().at(0).explanation.isEmpty());
        gHRLFolder = folder;
        QCOMPARE(Fixture::read(previous), before);
        QCOMPARE(p->myFile, previous);
        QCOMPARE(p->sessionBox->rowCount(), 1);   // the window keeps its data

        // Once the folder is usable again the next save goes through.
        QFile::setPermissions(gHRLFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(p->saveProject());
        QCOMPARE(withoutData(projectFiles()), QStringList{"1|2024-06-01|Acme|Site|100001"});
    }

    void repeatedFailuresWhileTotallingAreToldOnce()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        // With a plain file as the program folder every save fails, for root as well.
        gHRLFolder = Fixture::write(m_home->path() + "/moved-away", "not a folder");
        ScriptedDialogs d;
        d.message("could not be saved");
        // Each of the three totals tries to save, and one message is set up for all of them. A
        // dialog at every recalculation would stop the user again and again.
        p->getTotal();
        p->getTotalFlatRates();
        p->getGrandTotal();
        QVERIFY2(d.ok(), d.failures());
        // Closing asks for a save that tells again.
        d.message("could not be saved");
        // A save the user asks for must tell again, even if the same failure has been reported,
        // since the user is about to rely on it.
        QVERIFY(!p->saveProject());
        QVERIFY2(d.ok(), d.failures());
    }

    void unreadableFileIsNeitherOpenedNorWrittenOver()
    {
        const QString path = gHRLFolder + "/" + kExampleName;
        QDir().mkpath(path + "/inside");   // a folder where the file should be
        ScriptedDialogs d;
        d.message("could not be read");
        Project p = openProject(kExampleName, false);
        QVERIFY(!p->loadProject(p->myFile));
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(!gProjectOpening);
        QCOMPARE(p->sessionBox->rowCount(), 0);
        QVERIFY(p->saveProject());
        p->StatusPopup->setCurrentIndex(4);
        p->getGrandTotal();
        QVERIFY(QFileInfo(path + "/inside").isDir());
        QCOMPARE(withoutData(projectFiles()), QStringList{kExampleName});
    }

    void fileThatCannotBeOpenedIsReportedToo()
    {
        if (runningAsRoot())
            QSKIP("this user reads every file");
        const QString path = Fixture::write(gHRLFolder + "/" + kExampleName, Fixture::lines(kExampleLines));
        // Writing is allowed and reading is not. A save could therefore go through, and only the
        // window's knowledge of the failed load keeps the content from being replaced by empty
        // lists.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        ScriptedDialogs d;
        d.message("could not be read");
        Project p = openProject(kExampleName, false);
        QVERIFY(!p->loadProject(p->myFile));
        QVERIFY(p->saveProject());
        // The right to read returns first, or the comparison could not be made.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Fixture::read(path), Fixture::lines(kExampleLines));
        QVERIFY2(d.ok(), d.failures());
    }

    // ---- the flat-rate and payment lists ----------------------------------------
    void addOpensTheAmountOfANewDatedRow()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->TabPanel1->setCurrentIndex(1);
        QVERIFY(!p->DeleteFlatRateButton->isEnabled());
        QTest::mouseClick(p->PushButton7, Qt::LeftButton);
        QCOMPARE(p->flatRateListbox->rowCount(), 1);
        QCOMPARE(p->flatRateListbox->cell(0, 0), Stopwatch::todaySqlDate());
        QCOMPARE(p->flatRateListbox->cell(0, 1), QString());
        QCOMPARE(p->flatRateListbox->firstSelectedRow(), 0);
        QVERIFY(p->DeleteFlatRateButton->isEnabled());
        QVERIFY(p->flatRateListbox->activeCellEditor());
        QCOMPARE(p->flatRateListbox->editingColumn(), 1);
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$0.00"));   // nothing recomputed yet
    }

    void leavingAnAmountMakesMoneyText_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("money");
        QTest::newRow("plain number") << "$"
                                      << "12.5"
                                      << "$12.50";
        QTest::newRow("already money text") << "$"
                                            << "$7.00"
                                            << "$7.00";
        QTest::newRow("another symbol keeps its value") << "$"
                                                        << "€7.00"
                                                        << "$7.00";
        QTest::newRow("euro as the symbol") << "€"
                                            << "€7.00"
                                            << "€7.00";
        QTest::newRow("grouping") << "$"
                                  << "1,234"
                                  << "$1,234.00";
        QTest::newRow("empty") << "$"
                               << ""
                               << "$0.00";
        QTest::newRow("several characters") << "CHF "
                                            << "CHF 80"
                                            << "CHF 80.00";
    }
    void leavingAnAmountMakesMoneyText()
    {
        QFETCH(QString, currency);
        QFETCH(QString, typed);
        QFETCH(QString, money);
        gCurrency = currency;
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->TabPanel1->setCurrentIndex(1);
        QTest::mouseClick(p->PushButton7, Qt::LeftButton);
        typeIntoCell(p->flatRateListbox, typed);
        QCOMPARE(p->flatRateListbox->cell(0, 1), money);
        QCOMPARE(p->flatRateListbox->cell(0, 3), money);
        QCOMPARE(p->totalFlatRateLabel->text(), money);
        QCOMPARE(p->grandTotalLabel->text(), money);
        // ... and the project file holds it.
        QVERIFY(Fixture::read(p->myFile).contains(
            ("flatrate@#@" + Stopwatch::todaySqlDate() + "@#@" + money + "@#@@#@" + money + "@#@").toUtf8()));
    }

    // Amounts typed over a flat-rate item of $7.00: each is read as meant, or
    // the item keeps $7.00 and the user is told why.
    void typedAmountsReadAsMeantOrKeepThePreviousOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("money");   // empty: refused
        QTest::newRow("plain") << "12.5"
                               << "$12.50";
        QTest::newRow("money text") << "$1,234.50"
                                    << "$1,234.50";
        QTest::newRow("decimal comma") << "12,5"
                                       << "$12.50";
        QTest::newRow("leading decimal comma") << ",50"
                                               << "$0.50";
        QTest::newRow("leading point") << ".75"
                                       << "$0.75";
        QTest::newRow("blank and decimal comma") << "1 234,50"
                                                 << "$1,234.50";
        QTest::newRow("full stops and decimal comma") << "1.234,50"
                                                      << "$1,234.50";
        QTest::newRow("full stops between groups") << "12.345.678"
                                                   << "$12,345,678.00";
        QTest::newRow("grouping comma") << "1,234"
                                        << "$1,234.00";
        QTest::newRow("negative") << "-20"
                                  << "$-20.00";
        QTest::newRow("parentheses") << "(20.00)"
                                     << "$-20.00";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("words") << "soon"
                               << "";
        QTest::newRow("marks in doubt") << "1.2.3"
                                        << "";
        QTest::newRow("too large") << "12345678901234567"
                                   << "";
    }
    void typedAmountsReadAsMeantOrKeepThePreviousOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, money);
        gCurrency = QStringLiteral("$");
        const QString name = "0|2024-06-01|Acme|Site|100001";
        Fixture::write(gHRLFolder + "/" + name,
                       Fixture::lines({"flatrate@#@2024-06-01@#@$7.00@#@Domain@#@$7.00@#@", "#####", "0", "100001",
                                       "$7.00", "#####", "", "#####", "30.00"}));
        Project p = openProject(name);
        p->show();
        p->TabPanel1->setCurrentIndex(1);
        ListBox *list = p->flatRateListbox;
        QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
        const QRect amount = list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, amount.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, amount.center());
        QLineEdit *editor = list->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(list->editingColumn(), 1);
        ScriptedDialogs dialogs;
        if (money.isEmpty())
            dialogs.message(QTest::currentDataTag() == QByteArray("too large") ? "is too large for an amount"
                                                                               : "is not an amount");
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!list->activeCellEditor());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString shown = money.isEmpty() ? QStringLiteral("$7.00") : money;
        QCOMPARE(list->cell(0, 1), shown);
        QCOMPARE(list->cell(0, 3), shown);
        QCOMPARE(p->totalFlatRateLabel->text(), shown);
        QVERIFY(Fixture::read(p->myFile).startsWith(
            ("flatrate@#@2024-06-01@#@" + shown + "@#@Domain@#@" + shown + "@#@\n").toUtf8()));
    }

    // A total beyond the largest amount is reported and stops there.
    void aTotalBeyondTheLargestAmountIsReported()
    {
        gCurrency = QStringLiteral("$");
        const QString name = "0|2024-06-01|Acme|Site|100001";
        const QString most = "$999,999,999,999,999.99";
        Fixture::write(gHRLFolder + "/" + name,
                       Fixture::lines({"flatrate@#@2024-06-01@#@" + most + "@#@a@#@" + most + "@#@",
                                       "flatrate@#@2024-06-02@#@" + most + "@#@b@#@" + most + "@#@",
                                       "payment@#@2024-06-03@#@$5.00@#@c@#@$5.00@#@", "#####", "0", "100001", most,
                                       "#####", "", "#####", "30.00"}));
        ScriptedDialogs dialogs;
        dialogs.message("A total is too large to compute.");
        Project p = openProject(name);
        QVERIFY2(dialogs.ok(), dialogs.failures());   // told once, by the flat-rate total
        QCOMPARE(p->totalFlatRateLabel->text(), most);
        QCOMPARE(p->totalpaymentsLabel->text(), QString("$5.00"));
        // summed from the amounts: twice the largest less $5.00 is still beyond it
        QCOMPARE(p->grandTotalLabel->text(), most);
    }

    // Payments beyond the largest amount are told once, by the payments
    // total: the grand total they make held at the smallest is not told
    // again.
    void aHeldPaymentsTotalIsToldOnce()
    {
        gCurrency = QStringLiteral("$");
        const QString name = "0|2024-06-01|Acme|Site|100001";
        const QString most = "$999,999,999,999,999.99";
        Fixture::write(gHRLFolder + "/" + name,
                       Fixture::lines({"flatrate@#@2024-06-01@#@$5.00@#@a@#@$5.00@#@",
                                       "payment@#@2024-06-02@#@" + most + "@#@b@#@" + most + "@#@",
                                       "payment@#@2024-06-03@#@" + most + "@#@c@#@" + most + "@#@", "#####", "0",
                                       "100001", "$0.00", "#####", "", "#####", "30.00"}));
        ScriptedDialogs dialogs;
        dialogs.message("A total is too large to compute.");
        Project p = openProject(name);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(p->totalpaymentsLabel->text(), most);
        QCOMPARE(p->grandTotalLabel->text(), QString("$-999,999,999,999,999.99"));
    }

    // A total beyond the smallest amount is told once, as less than the
    // smallest: a grand total of columns that are not held themselves, or
    // a held column.
    void aTotalBelowTheSmallestIsToldOnceAsLess_data()
    {
        QTest::addColumn<QStringList>("flatRates");
        const QString least = "$-999,999,999,999,999.99";
        QTest::newRow("the grand total alone") << QStringList{least};
        QTest::newRow("the flat-rate column") << QStringList{least, least};
    }
    void aTotalBelowTheSmallestIsToldOnceAsLess()
    {
        QFETCH(QStringList, flatRates);
        gCurrency = QStringLiteral("$");
        const QString name = "0|2024-06-01|Acme|Site|100001";
        const QString least = "$-999,999,999,999,999.99";
        QStringList lines;
        for (const QString &amount : flatRates)
            lines << "flatrate@#@2024-06-01@#@" + amount + "@#@credit@#@" + amount + "@#@";
        lines << "payment@#@2024-06-02@#@$5.00@#@b@#@$5.00@#@"
              << "#####"
              << "0"
              << "100001"
              << "$0.00"
              << "#####"
              << ""
              << "#####"
              << "30.00";
        Fixture::write(gHRLFolder + "/" + name, Fixture::lines(lines));
        ScriptedDialogs dialogs;
        dialogs.message("A total is too large to compute.");
        Project p = openProject(name);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().at(0).explanation,
                 "The amounts add up to less than " + least + "; the total shown stops there.");
        QCOMPARE(p->totalFlatRateLabel->text(), least);
        QCOMPARE(p->grandTotalLabel->text(), least);
    }

    // The amount due is the exact sum of the amounts, whatever a held column
    // total shows: two of the largest less one of them is the largest.
    void theGrandTotalIsSummedExactlyFromTheAmounts()
    {
        gCurrency = QStringLiteral("$");
        const QString name = "0|2024-06-01|Acme|Site|100001";
        const QString most = "$999,999,999,999,999.99";
        Fixture::write(gHRLFolder + "/" + name,
                       Fixture::lines({"flatrate@#@2024-06-01@#@" + most + "@#@a@#@" + most + "@#@",
                                       "flatrate@#@2024-06-02@#@" + most + "@#@b@#@" + most + "@#@",
                                       "payment@#@2024-06-03@#@" + most + "@#@c@#@" + most + "@#@", "#####", "0",
                                       "100001", most, "#####", "", "#####", "30.00"}));
        ScriptedDialogs dialogs;
        dialogs.message("A total is too large to compute.");
        Project p = openProject(name);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(p->totalFlatRateLabel->text(), most);
        QCOMPARE(p->grandTotalLabel->text(), most);
    }

    void leavingTheDateOrDescriptionChangesNothing()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->flatRateListbox->addRow({"2024-06-02", "€5", "x", "€5"});
        p->flatRateListbox->editCell(0, 2);
        typeIntoCell(p->flatRateListbox, "Hosting");
        QCOMPARE(p->flatRateListbox->rowCells(0), (QStringList{"2024-06-02", "€5", "Hosting", "€5"}));
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$0.00"));
    }

    void paymentsAreSubtracted()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->sessionBox->addRow({"2024-06-01", "01:00", "1,234.50", "$1,234.50", "", "$1,234.50"});
        p->getTotal();
        QTest::mouseClick(p->PushButton7, Qt::LeftButton);
        typeIntoCell(p->flatRateListbox, "100");
        QTest::mouseClick(p->PushButton8, Qt::LeftButton);
        typeIntoCell(p->paymentsListbox, "1000");
        // 1,234.50 + 100 - 1,000 = 334.50. A second payment of 500 then takes it to -165.50; more
        // paid than owed is allowed and shown as a negative total.
        QCOMPARE(p->grandTotalLabel->text(), QString("$334.50"));
        QTest::mouseClick(p->PushButton8, Qt::LeftButton);
        typeIntoCell(p->paymentsListbox, "500");
        QCOMPARE(p->totalpaymentsLabel->text(), QString("$1,500.00"));
        QCOMPARE(p->grandTotalLabel->text(), QString("$-165.50"));
    }

    void deleteAsksFirst()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->flatRateListbox->addRow({"2024-06-02", "$5.00", "a", "$5.00"});
        p->flatRateListbox->addRow({"2024-06-03", "$7.00", "b", "$7.00"});
        p->getTotalFlatRates();
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$12.00"));

        ScriptedDialogs d;
        QTest::mouseClick(p->DeleteFlatRateButton, Qt::LeftButton);   // disabled: nothing
        p->DeleteFlatRateButton_Action();                             // no row selected: nothing
        QCOMPARE(d.seen().size(), 0);

        p->flatRateListbox->setSelectedRow(1);
        QVERIFY(p->DeleteFlatRateButton->isEnabled());
        d.confirm("Are you sure you want to delete this item?", false);
        QTest::mouseClick(p->DeleteFlatRateButton, Qt::LeftButton);
        QCOMPARE(p->flatRateListbox->rowCount(), 2);
        QCOMPARE(d.seen().at(0).action, QString("Delete"));

        d.confirm("Are you sure you want to delete this item?", true);
        QTest::mouseClick(p->DeleteFlatRateButton, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(p->flatRateListbox->rowCount(), 1);
        QCOMPARE(p->flatRateListbox->cell(0, 2), QString("a"));
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$5.00"));
        QCOMPARE(p->flatRateListbox->firstSelectedRow(), -1);
        QVERIFY(!p->DeleteFlatRateButton->isEnabled());
        QVERIFY(!Fixture::read(p->myFile).contains("@#@b@#@"));

        p->flatRateListbox->setSelectedRow(0);
        d.confirm("delete this item", true);
        QTest::mouseClick(p->DeleteFlatRateButton, Qt::LeftButton);
        QCOMPARE(p->flatRateListbox->rowCount(), 0);
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$0.00"));
    }

    void deletingAPaymentToo()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->paymentsListbox->addRow({"2024-06-02", "$5.00", "a", "$5.00"});
        p->getTotalPayments();
        QCOMPARE(p->grandTotalLabel->text(), QString("$-5.00"));
        p->paymentsListbox->setSelectedRow(0);
        ScriptedDialogs d;
        d.confirm("Are you sure you want to delete this item?", true);
        QTest::mouseClick(p->DeletePaymentButton, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(p->paymentsListbox->rowCount(), 0);
        QCOMPARE(p->grandTotalLabel->text(), QString("$0.00"));
        QVERIFY(!p->DeletePaymentButton->isEnabled());
    }

    void clearingTheSelectionRecomputes()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->flatRateListbox->addRow({"2024-06-02", "$5.00", "a", "$5.00"});
        p->flatRateListbox->setSelectedRow(0);
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$0.00"));   // selecting recomputes nothing
        p->flatRateListbox->setSelectedRow(-1);
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$5.00"));
        QVERIFY(!p->DeleteFlatRateButton->isEnabled());
    }

    void amountHeaderSortsByValueOthersDoNot()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->flatRateListbox->addRow({"2024-06-03", "$1,234.00", "c", "$1,234.00"});
        p->flatRateListbox->addRow({"2024-06-01", "$5.00", "a", "$5.00"});
        p->flatRateListbox->addRow({"2024-06-02", "$12.00", "b", "$12.00"});
        QVERIFY(p->flatRateListbox_HeaderPressed(0));   // Date: no sort
        QCOMPARE(gBox, QString("flatrate"));
        QCOMPARE(p->flatRateListbox->cell(0, 2), QString("c"));
        QVERIFY(!p->flatRateListbox_HeaderPressed(1));
        p->flatRateListbox->sortByColumnText(1, Qt::AscendingOrder);
        QCOMPARE((QStringList{p->flatRateListbox->cell(0, 1), p->flatRateListbox->cell(1, 1),
                              p->flatRateListbox->cell(2, 1)}),
                 (QStringList{"$5.00", "$12.00", "$1,234.00"}));
        p->paymentsListbox_HeaderPressed(2);
        QCOMPARE(gBox, QString("payments"));
    }

    void cellKeysMoveTheEditor()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->TabPanel1->setCurrentIndex(1);
        QTest::mouseClick(p->PushButton7, Qt::LeftButton);
        typeIntoCell(p->flatRateListbox, "3");
        // Starts in the date, so Tab has to arrive in the amount and then, after a second press,
        // in the description.
        p->flatRateListbox->editCell(0, 0);
        QLineEdit *editor = p->flatRateListbox->activeCellEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(p->flatRateListbox->editingColumn(), 1);
        // Asked for again after each move, because the earlier pointer belongs to the editor of
        // the cell just left.
        editor = p->flatRateListbox->activeCellEditor();
        QCOMPARE(editor->selectedText(), QString("$3.00"));
        // The text arrived selected, so 9 replaces it. Without that it would be added to "$3.00".
        QTest::keyClicks(editor, "9");
        QTest::keyClick(editor, Qt::Key_Tab);   // leaves Amount: formatted
        QCOMPARE(p->flatRateListbox->cell(0, 1), QString("$9.00"));
        QCOMPARE(p->flatRateListbox->editingColumn(), 2);
    }

    void arrowKeysStopAtTheEndsOfTheList()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        p->TabPanel1->setCurrentIndex(4);
        p->paymentsListbox->addRow({"2024-06-02", "$5.00", "first", "$5.00"});
        p->paymentsListbox->addRow({"2024-06-03", "$7.00", "second", "$7.00"});

        // Up in the first row: the editor stays, its whole text selected.
        p->paymentsListbox->editCell(0, 2);
        QLineEdit *editor = p->paymentsListbox->activeCellEditor();
        QVERIFY(editor);
        editor->setCursorPosition(2);
        QTest::keyClick(editor, Qt::Key_Up);
        QCOMPARE(p->paymentsListbox->editingRow(), 0);
        QCOMPARE(p->paymentsListbox->editingColumn(), 2);
        QCOMPARE(p->paymentsListbox->activeCellEditor()->selectedText(), QString("first"));

        // Down moves to the same column of the next row ...
        QTest::keyClick(p->paymentsListbox->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(p->paymentsListbox->editingRow(), 1);
        QCOMPARE(p->paymentsListbox->editingColumn(), 2);
        QCOMPARE(p->paymentsListbox->activeCellEditor()->selectedText(), QString("second"));
        // ... and in the last row stays where it is.
        p->paymentsListbox->activeCellEditor()->setCursorPosition(0);
        QTest::keyClick(p->paymentsListbox->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(p->paymentsListbox->editingRow(), 1);
        QCOMPARE(p->paymentsListbox->activeCellEditor()->selectedText(), QString("second"));

        // Up goes back, with the key consumed: the text is not changed.
        QTest::keyClick(p->paymentsListbox->activeCellEditor(), Qt::Key_Up);
        QCOMPARE(p->paymentsListbox->editingRow(), 0);
        QCOMPARE(p->paymentsListbox->cell(0, 2), QString("first"));
        QCOMPARE(p->paymentsListbox->cell(1, 2), QString("second"));
        // Keys recompute nothing: only leaving an amount does.
        QCOMPARE(p->totalpaymentsLabel->text(), QString("$0.00"));
    }

    void amountHeaderOfAnEmptyListAndTheRestoreAfterASort()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        p->show();
        QVERIFY(p->saveProject());
        const QByteArray saved = Fixture::read(p->myFile);
        QVERIFY(!saved.isEmpty());
        QVERIFY(!p->flatRateListbox_HeaderPressed(1));   // the list sorts, and the timer starts
        QCOMPARE(gBox, QString("flatrate"));
        QVERIFY(p->Timer3->isActive());
        Ticks::advance(Ticks::ticksOf(50));
        QVERIFY(!p->Timer3->isActive());
        QCOMPARE(p->flatRateListbox->rowCount(), 0);
        QCOMPARE(Fixture::read(p->myFile), saved);   // a sort saves nothing

        p->flatRateListbox->addRow({"2024-06-03", "$1,234.00", "c", "$1,234.00"});
        p->flatRateListbox->addRow({"2024-06-01", "$5.00", "a", "$5.00"});
        p->flatRateListbox->addRow({"2024-06-02", "$12.00", "b", "$12.00"});
        QVERIFY(!p->flatRateListbox_HeaderPressed(1));
        p->flatRateListbox->sortByColumnText(1, Qt::AscendingOrder);
        Ticks::advance(Ticks::ticksOf(50));
        QVERIFY(!p->Timer3->isActive());
        for (int r = 0; r < 3; ++r)
            QCOMPARE(p->flatRateListbox->cell(r, 1), p->flatRateListbox->cell(r, 3));
        QCOMPARE(p->flatRateListbox->cell(0, 1), QString("$5.00"));
        QCOMPARE(p->flatRateListbox->cell(2, 1), QString("$1,234.00"));
        QCOMPARE(p->totalFlatRateLabel->text(), QString("$0.00"));   // nothing recomputed
    }

    void rowShading()
    {
        Project p = openProject("0|2024-06-01|Acme|Site|100001");
        for (int i = 0; i < 3; ++i)
            p->paymentsListbox->addRow({"d", "$1.00", "x", "$1.00"});
        p->paymentsListbox->setSelectedRow(1);
        QImage image(10, 10, QImage::Format_RGB32);
        const QColor expected[] = {QColor(241, 245, 250), QColor(63, 168, 218), QColor(241, 245, 250)};
        const bool answers[] = {false, true, false};
        for (int row = 0; row < 3; ++row) {
            image.fill(Qt::black);
            QPainter g(&image);
            QCOMPARE(p->paymentsListbox_CellBackgroundPaint(g, row, 1, QRect(0, 0, 10, 10)), answers[row]);
            g.end();
            QCOMPARE(QColor(image.pixel(5, 5)), expected[row]);
        }
    }

private:
    // A pointer, so that init() can make a new home for each case and cleanup() can remove it at a
    // chosen moment, after the rights are back.
    std::unique_ptr<TempHome> m_home;
};

HL_TEST(SessionLedgerTest)
#include "tst_session_ledger.moc"
