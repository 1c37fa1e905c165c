// The New Project dialog: its client pop-up, the proposed invoice number,
// when "Create" may be pressed, and what "Create" makes (or refuses).
#include "app/globals.h"
#include "app/list_box.h"
#include "app/pictures.h"
#include "app/prefs_file.h"
#include "app/single_window.h"
#include "manager/manager_window.h"
#include "manager/project_name_window.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <limits>

namespace {

// The second line has a contact but no company and must not be offered. "Acme" stands twice, with
// different contacts, to show that duplicates are kept. The pop-up thus has Acme at 0, Beta at 1
// and Acme at 2, and the tests choose by these positions.
const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@@#@@#@@#@\n"
                            "@#@No@#@Company@#@@#@@#@@#@@#@\n"
                            "Beta@#@Bob@#@Jones@#@@#@@#@@#@@#@\n"
                            "Acme@#@Al@#@Other@#@@#@@#@@#@@#@\n";

QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// A closed window can stay among the top-level widgets until its deletion is carried out. Windows
// marked "hlGone" by the clean-up below are therefore left out.
QList<SessionWindow *> projectWindows()
{
    QList<SessionWindow *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(w); s && !s->property("hlGone").toBool())
            out << s;
    return out;
}

// Only plain files count, so subfolders don't disturb the checks for an empty folder. Sorting by
// name gives a fixed order to compare with.
QStringList programFolderFiles()
{
    return QDir(gHRLFolder).entryList(QDir::Files, QDir::Name);
}

// Lets every window of a test go while its home and dialogs still exist.
struct Windows {
    ~Windows()
    {
        if (exists<ProjectNameWindow>())
            existing<ProjectNameWindow>()->close();
        for (SessionWindow *s : projectWindows()) {
            // The mark is set before closing, so that a window still waiting for its deletion no
            // longer counts as an open project.
            s->setProperty("hlGone", true);
            s->close();
        }
        if (exists<managerWindow>())
            existing<managerWindow>()->close();
        // No event loop runs at this point, so windows waiting for deletion would outlive the
        // test. Sending these events now deletes them while the home folder still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The dialog as the New button shows it, over a clients file.
ProjectNameWindow *openDialog(const QByteArray &clients)
{
    // A null array means that the clients file is left as it is: absent in a fresh home, or the
    // one written for an earlier dialog. An empty array that isn't null would still write a file.
    // The writing comes first because the pop-up is expected to be filled as soon as the dialog is
    // open.
    if (!clients.isNull())
        Fixture::write(gDataFolder + "/Clients", clients);
    ProjectNameWindow *d = single<ProjectNameWindow>();
    d->show();
    return d;
}

// Deletion asked for by a closing dialog is only carried out when its event is delivered, so
// exists() could still find the old dialog without this. A dialog that stayed open isn't affected,
// which is why the tests also call it before checking that the dialog is still there.
void dialogGone()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class NewProjectDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theFormAsItOpens()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        ProjectNameWindow *d = openDialog(kClients);
        QCOMPARE(d->windowTitle(), QString("New Project"));
        QCOMPARE(d->size(), QSize(556, 229));
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QCOMPARE(d->PushButton1->text(), QString("Create"));
        QCOMPARE(d->PushButton2->text(), QString("Cancel"));
        QVERIFY(!d->PushButton1->isEnabled());
        QVERIFY(d->PushButton1->isDefault());
        QVERIFY(d->projectNameField->text().isEmpty());
        QCOMPARE(d->newProjNumberField->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(d->PopupMenu1->geometry(), QRect(214, 44, 285, 20));
        QCOMPARE(d->projectNameField->geometry(), QRect(214, 105, 285, 22));
        QCOMPARE(d->newProjNumberField->geometry(), QRect(374, 144, 125, 22));
        QCOMPARE(d->PushButton1->geometry(), QRect(419, 189, 80, 20));
        // The keyboard starts in the name field and follows the form's order.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->projectNameField));
        const auto nextByTab = [](QWidget *w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        QCOMPARE(nextByTab(d->projectNameField), static_cast<QWidget *>(d->PushButton1));
        QCOMPARE(nextByTab(d->PushButton1), static_cast<QWidget *>(d->PopupMenu1));
        QCOMPARE(nextByTab(d->PopupMenu1), static_cast<QWidget *>(d->newProjNumberField));
        QCOMPARE(nextByTab(d->newProjNumberField), static_cast<QWidget *>(d->PushButton2));
        // "Create" is the default button; no button answers Escape.
        QVERIFY(d->PushButton1->isDefault());
        QVERIFY(!d->PushButton2->isDefault());
        // Escape does not dismiss it.
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d->projectNameField, Qt::Key_Escape);
        dialogGone();
        QVERIFY(exists<ProjectNameWindow>());
        QVERIFY(d->isVisible());
        // Nor does Return while "Create" is disabled: nothing is made.
        QTest::keyClick(d->projectNameField, Qt::Key_Return);
        dialogGone();
        QVERIFY(exists<ProjectNameWindow>());
        QVERIFY(programFolderFiles().isEmpty());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Return presses "Create" from the name field and from the number
    // field, as a click does.
    void returnCreatesTheProject_data()
    {
        QTest::addColumn<bool>("fromNumberField");
        QTest::newRow("in the name field") << false;
        QTest::newRow("in the number field") << true;
    }
    void returnCreatesTheProject()
    {
        QFETCH(bool, fromNumberField);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = 104;
        ProjectNameWindow *d = openDialog(kClients);
        d->PopupMenu1->setCurrentIndex(1);
        QTest::keyClicks(d->projectNameField, "Website");
        QTest::keyClick(fromNumberField ? static_cast<QWidget *>(d->newProjNumberField)
                                        : static_cast<QWidget *>(d->projectNameField),
                        Qt::Key_Return);
        dialogGone();
        QVERIFY(!exists<ProjectNameWindow>());
        QCOMPARE(programFolderFiles(), QStringList{"0|" + today() + "|Beta|Website|105"});
        QCOMPARE(projectWindows().size(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void thePopupOffersTheCompaniesOfTheClientsFile()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        ProjectNameWindow *d = openDialog(kClients);
        QStringList items;
        for (int i = 0; i < d->PopupMenu1->count(); ++i)
            items << d->PopupMenu1->itemText(i);
        QCOMPARE(items, QStringList({"Acme", "Beta", "Acme"}));   // in file order, no empty company
        // The first company is already chosen when the dialog opens, so typing a name is all that
        // is needed to enable "Create".
        QCOMPARE(d->PopupMenu1->currentIndex(), 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // "Create" needs both a company to choose and some text in the name field. The last two rows
    // have a name but an empty pop-up, once because there is no file and once because its only
    // client has no company.
    void createEnabling_data()
    {
        QTest::addColumn<QByteArray>("clients");
        QTest::addColumn<QStringList>("steps");   // "type:<text>", "backspace", "choose:<row>"
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing typed yet") << kClients << QStringList() << false;
        QTest::newRow("a client and a name") << kClients << QStringList{"type:Website"} << true;
        QTest::newRow("name typed then deleted") << kClients << QStringList{"type:W", "backspace"} << false;
        // A single blank is enough to enable the button. Names made only of blanks are refused
        // later, when "Create" is pressed.
        QTest::newRow("a name of one blank") << kClients << QStringList{"type: "} << true;
        QTest::newRow("another client, no name") << kClients << QStringList{"choose:1"} << false;
        QTest::newRow("another client, then a name") << kClients << QStringList{"choose:1", "type:X"} << true;
        QTest::newRow("no clients file") << QByteArray() << QStringList{"type:Website"} << false;
        QTest::newRow("only clients without company")
            << QByteArray("@#@Ann@#@@#@@#@@#@@#@@#@\n") << QStringList{"type:Website"} << false;
    }
    void createEnabling()
    {
        QFETCH(QByteArray, clients);
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        ProjectNameWindow *d = openDialog(clients);
        for (const QString &step : steps) {
            // The text after the prefix is taken as it stands: "type: " leaves one blank to type,
            // and "choose:1" gives row 1. Real key presses are used for typing so that the field
            // reports each change as it would for a user.
            if (step.startsWith("type:"))
                QTest::keyClicks(d->projectNameField, step.mid(5));
            else if (step == "backspace")
                QTest::keyClick(d->projectNameField, Qt::Key_Backspace);
            else if (step.startsWith("choose:"))
                d->PopupMenu1->setCurrentIndex(step.mid(7).toInt());
        }
        QCOMPARE(d->PushButton1->isEnabled(), enabled);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void theInvoiceNumber_data()
    {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("typed");   // empty: the proposal is kept
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<qint64>("after");   // the counter after Cancel
        QTest::addColumn<QString>("next");   // what the next dialog proposes
        const qint64 max = std::numeric_limits<qint64>::max();
        // Cancel keeps the proposed number counted as used and drops what
        // was typed.
        QTest::newRow("proposal kept") << qint64(104) << ""
                                       << "105" << qint64(105) << "106";
        QTest::newRow("changed to 500") << qint64(104) << "500"
                                        << "105" << qint64(105) << "106";
        QTest::newRow("smaller number") << qint64(104) << "3"
                                        << "105" << qint64(105) << "106";
        QTest::newRow("leading zeros") << qint64(104) << "007"
                                       << "105" << qint64(105) << "106";
        QTest::newRow("letters") << qint64(104) << "abc"
                                 << "105" << qint64(105) << "106";
        QTest::newRow("beyond the largest") << qint64(104) << "99999999999999999999"
                                            << "105" << qint64(105) << "106";
        QTest::newRow("counter at the largest") << max << "" << QString::number(max) << max << QString::number(max);
        QTest::newRow("negative counter") << qint64(-5) << ""
                                          << "-4" << qint64(-4) << "-3";
    }
    void theInvoiceNumber()
    {
        QFETCH(qint64, counter);
        QFETCH(QString, typed);
        QFETCH(QString, proposed);
        QFETCH(qint64, after);
        QFETCH(QString, next);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = counter;
        ProjectNameWindow *d = openDialog(kClients);
        QCOMPARE(d->newProjNumberField->text(), proposed);
        if (!typed.isEmpty()) {
            d->newProjNumberField->selectAll();
            QTest::keyClicks(d->newProjNumberField, typed);
            QCOMPARE(d->newProjNumberField->text(), typed);
        }
        QTest::mouseClick(d->PushButton2, Qt::LeftButton);
        dialogGone();
        QVERIFY(!exists<ProjectNameWindow>());
        QCOMPARE(gInvoiceNumber, after);
        QVERIFY(programFolderFiles().isEmpty());
        d = openDialog(QByteArray());
        QCOMPARE(d->newProjNumberField->text(), next);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The case of a number field emptied and the dialog cancelled: the next
    // project is offered the number after the one proposed, never one that
    // an existing project bears.
    void anEmptiedNumberAndCancelNeverOfferATakenNumber()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        Fixture::write(gHRLFolder + "/0|2024-03-01|Acme|Logo|1001", "");
        gInvoiceNumber = 1000;   // behind the files: an older preferences file
        ProjectNameWindow *d = openDialog(kClients);
        QCOMPARE(d->newProjNumberField->text(), QString("1002"));
        d->newProjNumberField->selectAll();
        QTest::keyClick(d->newProjNumberField, Qt::Key_Delete);
        QVERIFY(d->newProjNumberField->text().isEmpty());
        QTest::mouseClick(d->PushButton2, Qt::LeftButton);
        dialogGone();
        QCOMPARE(gInvoiceNumber, qint64(1002));

        d = openDialog(QByteArray());
        QCOMPARE(d->newProjNumberField->text(), QString("1003"));
        QTest::keyClicks(d->projectNameField, "Website");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QCOMPARE(programFolderFiles(),
                 QStringList({"0|2024-03-01|Acme|Logo|1001", "0|" + today() + "|Acme|Website|1003"}));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The counter is in the preferences file as soon as a project takes its
    // number: a program killed then (no quit, no preferences "Save") offers
    // the next number after a restart.
    void theNumberIsNeverRepeatedAfterARestartWithoutQuit()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = 104;
        gCompanyName = "Ann's Design";
        QVERIFY(gSavePrefs());
        ProjectNameWindow *d = openDialog(kClients);
        QTest::keyClicks(d->projectNameField, "Website");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QCOMPARE(Fixture::read(Prefs::filePath()).split('\n').value(0), QByteArray("105"));

        // The kill: nothing more reaches the disk; a fresh start reads it.
        const QByteArray prefsAtTheKill = Fixture::read(Prefs::filePath());
        Windows{};
        Fixture::write(Prefs::filePath(), prefsAtTheKill);
        const QString root = gRootFolder, program = gHRLFolder, data = gDataFolder;
        Globals::resetAll();
        gRootFolder = root;
        gHRLFolder = program;
        gDataFolder = data;
        gOpenPrefs();
        QCOMPARE(gCompanyName, QString("Ann's Design"));
        d = openDialog(QByteArray());
        QCOMPARE(d->newProjNumberField->text(), QString("106"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The other computer's preferences, saved since this program read its
    // own, are kept when the counter is written, and the user is told.
    void theCounterOverPreferencesChangedElsewhere()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = 20;
        QVERIFY(gSavePrefs());
        QByteArray theirs = Fixture::read(Prefs::filePath());
        theirs.replace(0, 2, "31");   // their projects went on to 31
        Fixture::write(Prefs::filePath(), theirs);
        ProjectNameWindow *d = openDialog(kClients);
        QTest::keyClicks(d->projectNameField, "Website");
        dialogs.message("was changed by another program");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(Prefs::filePath()).split('\n').value(0), QByteArray("21"));
        const QStringList kept = QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + kept.first()), theirs);
        QVERIFY(dialogs.seen().last().explanation.contains(kept.first()));
    }

    void aCounterThatCannotBeSavedIsTold()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        QVERIFY(QDir().mkpath(Prefs::filePath() + "/in the way"));   // no file can replace a folder
        gInvoiceNumber = 7;
        ProjectNameWindow *d = openDialog(kClients);
        QTest::keyClicks(d->projectNameField, "Website");
        dialogs.message("The invoice number counter could not be saved.");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().value(0).explanation.contains("saved again when Hourloom quits"));
        QCOMPARE(programFolderFiles(), QStringList{"0|" + today() + "|Acme|Website|8"});
        QCOMPARE(projectWindows().size(), 1);   // the project itself is made
    }

    void createMakesTheProjectItsWindowAndItsRow()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = 104;
        gDefaultRate = "65.00";
        Fixture::write(gDataFolder + "/Clients", kClients);   // the manager's client list too
        managerWindow *m = single<managerWindow>();
        const int rowsBefore = m->ProjectListBox->rowCount();
        ProjectNameWindow *d = openDialog(kClients);
        d->PopupMenu1->setCurrentIndex(1);
        QTest::keyClicks(d->projectNameField, "Website");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY(!exists<ProjectNameWindow>());
        QVERIFY(!gNewProject);
        QCOMPARE(gInvoiceNumber, qint64(105));

        const QString name = "0|" + today() + "|Beta|Website|105";
        QCOMPARE(programFolderFiles(), QStringList{name});
        QCOMPARE(QFileInfo(gHRLFolder + "/" + name).size(), qint64(0));

        const QList<SessionWindow *> opened = projectWindows();
        QCOMPARE(opened.size(), 1);
        SessionWindow *w = opened.first();
        QVERIFY(w->isVisible());
        QCOMPARE(w->myFile, gHRLFolder + "/" + name);
        QCOMPARE(w->Title(), QString("Website"));
        QCOMPARE(w->clientNameLabel->text(), QString("Beta"));
        QCOMPARE(w->startDateField->text(), today());
        QCOMPARE(w->projectNumberLabel->text(), QString("105"));
        QCOMPARE(w->StatusPopup->currentIndex(), 0);
        QCOMPARE(w->rateField->text(), QString("65.00"));
        QCOMPARE(w->sessionBox->rowCount(), 0);
        QCOMPARE(w->flatRateListbox->rowCount(), 0);
        QCOMPARE(w->paymentsListbox->rowCount(), 0);
        // Setting "In Progress" on a new project adds no status line.
        QCOMPARE(w->statusHistoryBox->rowCount(), 0);
        QVERIFY(w->notesField->toPlainText().isEmpty());
        QCOMPARE(w->resourceListbox->rowCount(), 0);
        // The client's details, as an opened project gets them.
        QCOMPARE(w->clientName, QString("Bob Jones"));
        QVERIFY(!w->clientDetailsMissing);
        QVERIFY(w->clientEmail.isEmpty());
        QVERIFY(w->clientAddress.isEmpty());
        QVERIFY(w->clientPhone.isEmpty());

        ListBox *list = m->ProjectListBox;
        QCOMPARE(list->rowCount(), rowsBefore + 1);
        const int row = list->rowCount() - 1;
        QCOMPARE(list->rowCells(row),
                 QStringList({"", today(), "105", "Beta", "Website", "$0.00", "0", QString::number(row), "", "$0.00"}));
        QCOMPARE(list->rowPicture(row), Pictures::clockIcon());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The text of the number and the counter part ways here: "007" stays as typed in the file name
    // while the counter becomes 7, and an empty number counts as 0.
    void theNumberIsKeptAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("counter");
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("empty number") << "" << qint64(0);
    }
    void theNumberIsKeptAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, counter);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        ProjectNameWindow *d = openDialog(kClients);
        d->newProjNumberField->selectAll();
        // The proposal is deleted as a step of its own because the second row types nothing.
        // Without this the field would still hold the proposed number.
        QTest::keyClick(d->newProjNumberField, Qt::Key_Delete);
        QTest::keyClicks(d->newProjNumberField, typed);
        QTest::keyClicks(d->projectNameField, "Logo");
        QTest::keyClick(d->projectNameField, Qt::Key_Return);   // the default button
        dialogGone();
        // No company was chosen, so the first one, "Acme", is used. With an empty number the name
        // simply ends in the last bar.
        QCOMPARE(programFolderFiles(), QStringList{"0|" + today() + "|Acme|Logo|" + typed});
        QCOMPARE(gInvoiceNumber, counter);
        QCOMPARE(projectWindows().value(0)->projectNumberLabel->text(), typed);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void anExistingProjectIsNeverWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        gInvoiceNumber = 104;
        const QString name = "0|" + today() + "|Acme|Website|105";
        const QByteArray content = "session@#@2024-03-01@#@01:00@#@50.00@#@$50.00@#@Work@#@$50.00@#@\n"
                                   "#####\n0\n105\n$50.00\n#####\n\n#####\n50.00\n";
        Fixture::write(gHRLFolder + "/" + name, content);
        managerWindow *m = single<managerWindow>();
        const int rowsBefore = m->ProjectListBox->rowCount();

        ProjectNameWindow *d = openDialog(kClients);
        QCOMPARE(d->newProjNumberField->text(), QString("106"));   // 105 is taken
        d->newProjNumberField->setText("105");
        QTest::keyClicks(d->projectNameField, "Website");
        dialogs.message("already exists");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(exists<ProjectNameWindow>());   // the user may change the name
        QVERIFY(projectWindows().isEmpty());
        QCOMPARE(Fixture::read(gHRLFolder + "/" + name), content);
        QCOMPARE(m->ProjectListBox->rowCount(), rowsBefore);
        QVERIFY(!gNewProject);

        // Another number makes a second project beside it.
        d->newProjNumberField->setText("106");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QCOMPARE(programFolderFiles().size(), 2);
        QCOMPARE(Fixture::read(gHRLFolder + "/" + name), content);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void namesThatWouldBreakTheFileNameAreRefused_data()
    {
        QTest::addColumn<QByteArray>("clients");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("blanks only") << kClients << "   "
                                     << "1"
                                     << "type a name";
        QTest::newRow("bar in the name") << kClients << "Web|site"
                                         << "1"
                                         << "project name";
        QTest::newRow("slash in the name") << kClients << "Web/site"
                                           << "1"
                                           << "project name";
        QTest::newRow("tab in the name") << kClients << "Web\tsite"
                                         << "1"
                                         << "project name";
        QTest::newRow("line break in the name") << kClients << QString("Web") + QChar(10) + "site"
                                                << "1"
                                                << "project name";
        QTest::newRow("bar in the company") << QByteArray("Ac|me@#@@#@@#@@#@@#@@#@@#@\n") << "Website"
                                            << "1"
                                            << "client";
        QTest::newRow("slash in the company") << QByteArray("A/B Ltd@#@@#@@#@@#@@#@@#@@#@\n") << "Website"
                                              << "1"
                                              << "client";
        QTest::newRow("slash in the number") << kClients << "Website"
                                             << "1/2"
                                             << "invoice number";
    }
    void namesThatWouldBreakTheFileNameAreRefused()
    {
        QFETCH(QByteArray, clients);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, message);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        ProjectNameWindow *d = openDialog(clients);
        d->newProjNumberField->setText(number);
        d->projectNameField->setText(name);
        QVERIFY(d->PushButton1->isEnabled());
        dialogs.message(message);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(exists<ProjectNameWindow>());
        QVERIFY(programFolderFiles().isEmpty());
        QVERIFY(projectWindows().isEmpty());
        QVERIFY(!gNewProject);
    }

    void aProjectWhoseFileCannotBeMadeLeavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removeFolder");
        // Common file systems allow 255 bytes or characters in a name, so 300 letters fail when
        // the file is made, although each letter by itself is allowed.
        QTest::newRow("name too long for the file system") << QString(300, QChar('x')) << false;
        QTest::newRow("program folder gone") << "Website" << true;
    }
    void aProjectWhoseFileCannotBeMadeLeavesNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, removeFolder);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        managerWindow *m = single<managerWindow>();
        const int rowsBefore = m->ProjectListBox->rowCount();
        ProjectNameWindow *d = openDialog(kClients);
        // The folder is removed only once the manager and the dialog are open, so that the failure
        // meets "Create" and not the set-up.
        if (removeFolder)
            QVERIFY(QDir(gHRLFolder).removeRecursively());
        d->projectNameField->setText(name);
        dialogs.message("could not be created");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        dialogGone();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // A window or list row without a file behind it would show a project that doesn't exist,
        // so both have to be missing after the failure.
        QVERIFY(projectWindows().isEmpty());
        QCOMPARE(m->ProjectListBox->rowCount(), rowsBefore);
        QVERIFY(!gNewProject);
        // With the folder gone there is nothing to list. In the other row the folder is still
        // there, and this shows that no partly made file was left in it.
        if (!removeFolder)
            QVERIFY(programFolderFiles().isEmpty());
    }

    void twoProjectsOfOneClientAndNameOnOneDay()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        Windows windows;
        // Each "Create" moves the counter on: the first project gets 11 and the second 12. The
        // number is then the only part that keeps the two file names apart.
        gInvoiceNumber = 10;
        managerWindow *m = single<managerWindow>();
        for (int i = 0; i < 2; ++i) {
            ProjectNameWindow *d = openDialog(kClients);
            QTest::keyClicks(d->projectNameField, "Website");
            QTest::mouseClick(d->PushButton1, Qt::LeftButton);
            // The first dialog has to be really gone before the next round, so that a new one
            // opens with an empty name and the next number.
            dialogGone();
        }
        // The helper sorts by name, so the file ending in 11 comes first whatever order the folder
        // gives.
        QCOMPARE(programFolderFiles(),
                 QStringList({"0|" + today() + "|Acme|Website|11", "0|" + today() + "|Acme|Website|12"}));
        QCOMPARE(m->ProjectListBox->rowCount(), 2);
        QCOMPARE(projectWindows().size(), 2);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(NewProjectDialogTest)
#include "tst_new_project_dialog.moc"
