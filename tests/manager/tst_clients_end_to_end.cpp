// The whole road through real windows: a client typed into the Clients tab,
// a project created for it, a session timed, the window closed, the project
// opened again from the manager's list.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "manager/custom_import_window.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "manager/project_name_window.h"
#include "clients_fixture.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using ManagerFixture::pressAndRelease;
using ManagerFixture::projectWindows;
using ClientsFixture::clickTab;

namespace {

// Needs a cell editor that is already open, and the closing key decides where the typing goes
// next. A failed QVERIFY returns from this helper only: the test is marked as failed but runs on.
void typeIntoCell(ListBox *list, const QString &text, Qt::Key then)
{
    QLineEdit *editor = list->activeCellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, then);
}

// What a killed program leaves on disk: every file of the program folder
// as it is at the moment of the kill.
QMap<QString, QByteArray> filesOnDisk()
{
    QMap<QString, QByteArray> files;
    QDir root(gHRLFolder);
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, Fixture::read(root.filePath(name)));
    for (const QString &name : QDir(gDataFolder).entryList(QDir::Files | QDir::Hidden))
        files.insert("Data/" + name, Fixture::read(QDir(gDataFolder).filePath(name)));
    return files;
}

// The windows go without the quit path: whatever their closing writes is
// taken back, so the disk holds only what was there when the program died.
void kill(const QMap<QString, QByteArray> &atTheKill)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &name : QDir(gDataFolder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(gDataFolder).filePath(name));
    for (auto it = atTheKill.begin(); it != atTheKill.end(); ++it)
        Fixture::write(QDir(gHRLFolder).filePath(it.key()), it.value());
}

// Closes what is open from the project windows back to the manager, then carries out the pending
// deletions. It is declared after the home folder and the dialogs, so it is destroyed first and
// both still exist while the windows close.
struct Windows {
    ~Windows()
    {
        for (SessionWindow *s : projectWindows())
            s->close();
        if (exists<ProjectNameWindow>())
            existing<ProjectNameWindow>()->close();
        if (exists<managerWindow>())
            existing<managerWindow>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}

class ClientsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void aClientAProjectASessionAndBackAgain()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        Ticks::useManualClock(true);
        gDefaultRate = "60.00";
        gInvoiceNumber = 100;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");

        managerWindow *m = single<managerWindow>();
        m->show();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));

        // The client, typed into the Clients tab.
        clickTab(m, 1);
        pressAndRelease(m->addUserCanvas);
        typeIntoCell(m->clientListbox, "Acme", Qt::Key_Tab);
        typeIntoCell(m->clientListbox, "Ann", Qt::Key_Tab);
        typeIntoCell(m->clientListbox, "Smith", Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->clientEmail));
        QTest::keyClicks(m->clientEmail, "ann@acme.com");
        QTest::keyClick(m->clientEmail, Qt::Key_Tab);
        QTest::keyClicks(m->ClientPhone, "555-1234");
        m->ClientAddress->setFocus();
        QTest::keyClicks(m->ClientAddress, "12 Main St");
        QTest::keyClick(m->ClientAddress, Qt::Key_Return);
        QTest::keyClicks(m->ClientAddress, "Springfield");
        clickTab(m, 0);
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"),
                 QByteArray("Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-1234@#@12 Main St#&#Springfield@#@@#@\n"));

        // The project, created in the dialog.
        pressAndRelease(m->addCanvas);
        QVERIFY(exists<ProjectNameWindow>());
        ProjectNameWindow *d = existing<ProjectNameWindow>();
        QCOMPARE(d->PopupMenu1->currentText(), QString("Acme"));
        QCOMPARE(d->newProjNumberField->text(), QString("101"));
        QTest::keyClicks(d->projectNameField, "Website");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<ProjectNameWindow>());

        const QString fileName = "0|" + today + "|Acme|Website|101";
        const QString file = gHRLFolder + "/" + fileName;
        QCOMPARE(Fixture::read(file), QByteArray());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{fileName});
        QCOMPARE(projectWindows().size(), 1);
        SessionWindow *w = projectWindows().first();

        // An hour and a half, timed with the stopwatch.
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        QCOMPARE(w->startButton->text(), QString("Pause"));
        Ticks::advanceSeconds(90 * 60);
        w->Timer1_Action();
        QCOMPARE(w->hoursField->text() + ":" + w->minutesField->text() + ":" + w->secondsField->text(),
                 QString("01:30:00"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->grandTotalLabel->text(), QString("$90.00"));
        // The manager's row shows the new amount.
        const int row = m->ProjectListBox->rowCount() - 1;
        QCOMPARE(m->ProjectListBox->cell(row, 5), QString("$90.00"));

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(projectWindows().isEmpty());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{fileName});
        QCOMPARE(Fixture::read(file),
                 Fixture::lines({"session@#@" + today + "@#@01:30@#@60.00@#@$90.00@#@@#@$90.00@#@", "#####", "0", "101",
                                 "$90.00", "#####", "", "#####", "60.00"}));

        // Back in the manager, the project is opened again from its row.
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        m->Event_Activate();
        QCOMPARE(m->ProjectListBox->rowCount(), 1);
        QCOMPARE(m->ProjectListBox->rowCells(0).mid(1, 5), QStringList({today, "101", "Acme", "Website", "$90.00"}));
        const QRect cell = m->ProjectListBox->visualRect(m->ProjectListBox->model()->index(0, 4));
        QTest::mouseClick(m->ProjectListBox->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(m->ProjectListBox->viewport(), Qt::LeftButton, {}, cell.center());

        QCOMPARE(projectWindows().size(), 1);
        SessionWindow *again = projectWindows().first();
        QCOMPARE(again->Title(), QString("Website"));
        QCOMPARE(again->myFile, file);
        QCOMPARE(again->clientNameLabel->text(), QString("Acme"));
        QCOMPARE(again->startDateField->text(), today);
        QCOMPARE(again->projectNumberLabel->text(), QString("101"));
        QCOMPARE(again->StatusPopup->currentIndex(), 0);
        QCOMPARE(again->rateField->text(), QString("60.00"));
        QCOMPARE(again->sessionBox->rowCount(), 1);
        QCOMPARE(again->sessionBox->rowCells(0).mid(0, 5), QStringList({today, "01:30", "60.00", "$90.00", ""}));
        QCOMPARE(again->totalLabel->text(), QString("$90.00"));
        QCOMPARE(again->grandTotalLabel->text(), QString("$90.00"));
        QCOMPARE(again->clientName, QString("Ann Smith"));
        QCOMPARE(again->clientEmail, QString("ann@acme.com"));
        QCOMPARE(again->clientPhone, QString("555-1234"));
        QCOMPARE(again->clientAddress, QString("12 Main St\nSpringfield"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Each change of the client list is on disk as soon as the user's
    // action ends: a program killed right after it, with no quit and no
    // tab change, starts again with the change in place.
    void clientChangesSurviveAKill_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("companies");   // what the fresh start lists
        QTest::newRow("client typed in") << "type" << QStringList({"Acme", "Gamma"});
        QTest::newRow("company corrected") << "correct" << QStringList({"Acme Ltd"});
        QTest::newRow("client deleted") << "delete" << QStringList();
        QTest::newRow("clients imported") << "import" << QStringList({"Acme", "Delta", "Echo"});
    }
    void clientChangesSurviveAKill()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, companies);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gDataFolder + "/Clients", "Acme@#@Ann@#@Smith@#@@#@@#@@#@@#@\n");
        ScriptedDialogs dialogs;
        Windows windows;
        managerWindow *m = single<managerWindow>();
        m->show();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        clickTab(m, 1);
        ListBox *list = m->clientListbox;

        if (action == "type") {
            pressAndRelease(m->addUserCanvas);
            typeIntoCell(list, "Gamma", Qt::Key_Tab);
            typeIntoCell(list, "Gil", Qt::Key_Tab);
            typeIntoCell(list, "Grey", Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->clientEmail));
            QTest::keyClicks(m->clientEmail, "gil@gamma.test");
            QTest::keyClick(m->clientEmail, Qt::Key_Tab);
            QTest::keyClicks(m->ClientPhone, "555");
            m->ClientAddress->setFocus();
            QTest::keyClicks(m->ClientAddress, "2 Side St");
            QTest::keyClick(m->ClientAddress, Qt::Key_Return);
            QTest::keyClicks(m->ClientAddress, "Gamma Town");
            // The user clicks the client's row, ending the address edit.
            const QRect cell = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (action == "correct") {
            list->editCell(0, 0);
            QTest::keyClick(list->activeCellEditor(), Qt::Key_End);
            typeIntoCell(list, " Ltd", Qt::Key_Return);
        } else if (action == "delete") {
            const QRect cell = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            dialogs.confirm("Are you sure you want to delete the selected client?", true);
            pressAndRelease(m->deleteUserCanvas);
        } else if (action == "import") {
            const QString csv = Fixture::write(home.path() + "/new.csv", "Delta,Dee,Day\nEcho,Eve,Eden\n");
            pressAndRelease(m->ImportCanvas);
            CustomImportWindow *d = existing<CustomImportWindow>();
            QVERIFY(d);
            dialogs.openFile(csv);
            QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());

        kill(filesOnDisk());
        QVERIFY(!exists<managerWindow>());

        // A fresh start reads the clients file.
        m = single<managerWindow>();
        QStringList listed;
        for (int r = 0; r < m->clientListbox->rowCount(); ++r)
            listed << m->clientListbox->cell(r, 0);
        QCOMPARE(listed, companies);
        if (action == "type")
            QCOMPARE(m->clientListbox->rowCells(1),
                     QStringList({"Gamma", "Gil", "Grey", "gil@gamma.test", "555", "2 Side St#&#Gamma Town", ""}));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(ClientsEndToEndTest)
#include "tst_clients_end_to_end.moc"
