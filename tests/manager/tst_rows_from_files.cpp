// The manager's rows show what the project files hold, and the files hold
// what the windows show: a chosen status and a typed rate are saved at
// once, and closing a window writes what it holds when the file differs.
#include "app/list_box.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace ManagerFixture;

namespace {

// The lines of a project file after its first "#####": status, number,
// grand total, ...; and its last line, the rate.
QStringList linesOf(const QString &path)
{
    QStringList lines = QString::fromUtf8(Fixture::read(path)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString statusLine(const QString &path)
{
    const QStringList lines = linesOf(path);
    return lines.value(lines.indexOf("#####") + 1);
}

QString totalLine(const QString &path)
{
    const QStringList lines = linesOf(path);
    return lines.value(lines.indexOf("#####") + 3);
}

QStringList projectFiles()
{
    return QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The project opened from the manager's only row.
SessionWindow *openOnlyRow(managerWindow *m)
{
    doubleClickRow(m->ProjectListBox, 0);
    return projectWindows().value(0);
}

void closeWindow(SessionWindow *w)
{
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class RowsFromFilesTest : public QObject {
    Q_OBJECT
private slots:
    // A stored grand total the lists do not make ($999.00 over $150.00 of
    // sessions): while the window is open a rebuilt row shows the file's
    // $999.00; closing the window writes $150.00, and the next rebuilt row
    // shows that.
    void aRebuiltRowShowsTheFileAndClosingMendsIt()
    {
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        const QString file = addProject("0", "2024-03-01", "Acme", "Website", "100001", "$999.00");
        managerWindow *m = shownManager();
        QCOMPARE(m->ProjectListBox->cell(0, ProjectList::Amount), QString("$999.00"));
        SessionWindow *w = openOnlyRow(m);
        QVERIFY(w);
        QCOMPARE(w->grandTotalLabel->text(), QString("$150.00"));
        QCOMPARE(totalLine(file), QString("$999.00"));   // opening writes nothing

        m->Event_Activate();   // the list is built anew from the files
        QCOMPARE(m->ProjectListBox->rowCount(), 1);
        QCOMPARE(m->ProjectListBox->cell(0, ProjectList::Amount), QString("$999.00"));
        QCOMPARE(m->projectTotalLabel->text(), QString("$999.00"));

        ScriptedDialogs dialogs;
        closeWindow(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(projectFiles(), QStringList{"0|2024-03-01|Acme|Website|100001"});
        QCOMPARE(totalLine(file), QString("$150.00"));
        m->Event_Activate();
        QCOMPARE(m->ProjectListBox->cell(0, ProjectList::Amount), QString("$150.00"));
        QCOMPARE(m->projectTotalLabel->text(), QString("$150.00"));
    }

    // A file named with status 0 that holds status 2: closing the window
    // saves it under the name its status makes.
    void aNameItsStatusDoesNotMakeIsMendedOnClosing()
    {
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        const QString old = gHRLFolder + "/0|2024-03-01|Acme|Website|100001";
        Fixture::write(old, projectContent("2", "100001", "$150.00"));
        managerWindow *m = shownManager();
        SessionWindow *w = openOnlyRow(m);
        QVERIFY(w);
        QCOMPARE(w->StatusPopup->currentIndex(), 2);
        QCOMPARE(projectFiles(), QStringList{"0|2024-03-01|Acme|Website|100001"});   // not on opening
        ScriptedDialogs dialogs;
        closeWindow(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(projectFiles(), QStringList{"2|2024-03-01|Acme|Website|100001"});
        QCOMPARE(statusLine(gHRLFolder + "/2|2024-03-01|Acme|Website|100001"), QString("2"));
        m->Event_Activate();
        QCOMPARE(m->ProjectListBox->cell(0, ProjectList::StatusCode), QString("2"));
    }

    // A status chosen in the window is on disk at once, the manager open
    // or not: a program killed after it keeps "Paid".
    void aChosenStatusIsSavedAtOnce_data()
    {
        QTest::addColumn<bool>("managerOpen");
        QTest::newRow("manager open") << true;
        QTest::newRow("manager closed") << false;
    }
    void aChosenStatusIsSavedAtOnce()
    {
        QFETCH(bool, managerOpen);
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        addProject("2", "2024-03-01", "Acme", "Website", "100001", "$150.00");
        managerWindow *m = shownManager();
        SessionWindow *w = openOnlyRow(m);
        QVERIFY(w);
        QCOMPARE(w->StatusPopup->currentIndex(), 2);
        if (!managerOpen) {
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!gManagerOpen);
        }
        ScriptedDialogs dialogs;
        // The down arrow opens the status list; "Paid" is chosen from it,
        // past "Overdue".
        w->StatusPopup->setFocus();
        QTest::keyClick(w->StatusPopup, Qt::Key_Down);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Return);
        QCOMPARE(w->StatusPopup->currentIndex(), 4);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString saved = gHRLFolder + "/4|2024-03-01|Acme|Website|100001";
        QCOMPARE(projectFiles(), QStringList{"4|2024-03-01|Acme|Website|100001"});
        QCOMPARE(statusLine(saved), QString("4"));
        const QStringList lines = linesOf(saved);
        // One history row for the status chosen (while the manager is open),
        // none for the one passed over.
        QCOMPARE(lines.filter(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d@#@Overdue@#@$")).size(), 0);
        QCOMPARE(lines.filter(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d@#@Paid@#@$")).size(),
                 managerOpen ? 1 : 0);
    }

    // A rate typed into the header is on disk as soon as its edit ends,
    // with Return or by leaving the field: a program killed after it keeps
    // the rate.
    void aTypedRateIsSavedWhenItsEditEnds_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void aTypedRateIsSavedWhenItsEditEnds()
    {
        QFETCH(int, key);
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        const QString file = addProject("0", "2024-03-01", "Acme", "Website", "100001", "$150.00");
        managerWindow *m = shownManager();
        SessionWindow *w = openOnlyRow(m);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->rateField, Qt::LeftButton);
        w->rateField->selectAll();
        ScriptedDialogs dialogs;
        QTest::keyClicks(w->rateField, "120");
        QCOMPARE(linesOf(file).last(), QString("50.00"));   // not while typing
        QTest::keyClick(w->rateField, Qt::Key(key));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(linesOf(file).last(), QString("120"));
        if (key == Qt::Key_Return)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->rateField));
    }
};

HL_TEST(RowsFromFilesTest)
#include "tst_rows_from_files.moc"
