// What a user does in the header reaches the file at once, the way the
// user does it: a status chosen from the opened list with the mouse, and
// a rate typed into the field after a click on it, then a session timed.
// An amount refused is told only once the row's edit is on disk.
#include "app/dialogs.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "manager/manager_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

const char *const kName = "0|2024-03-05|Acme|Website|100001";

QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

QStringList sessionLines()
{
    return {"session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Landing page@#@$50.00@#@"};
}

// The file a project of `sessions` holds with the status, grand total,
// history rows and rate given.
QByteArray projectFile(const QStringList &sessions, const QString &status, const QString &total,
                       const QStringList &history, const QString &rate)
{
    QStringList l = sessions;
    l << "#####" << status << "100001" << total << history << "#####"
      << "First note"
      << "#####" << rate;
    return Fixture::lines(l);
}

QStringList projectFiles()
{
    return QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}

class PartsAfterMergeTest : public QObject {
    Q_OBJECT
    TempHome *home = nullptr;
    QPointer<SessionWindow> w;

private slots:
    void init()
    {
        home = new TempHome;
        home->makeProgramFolders();
        Ticks::useManualClock(true);
        gCurrency = "$";
        gMinTime = 0;
        gManagerOpen = false;
        const QString path =
            Fixture::write(gHRLFolder + "/" + kName,
                           projectFile(sessionLines(), "0", "$50.00", {"2024-03-05@#@In Progress@#@"}, "50"));
        w = openProjectWindow(path);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        ScriptedDialogs stray;
        if (w)
            w->closeWithoutAsking();
        if (exists<managerWindow>())
            existing<managerWindow>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete home;
        home = nullptr;
    }

    // A click opens the status list and a click on "Paid" chooses it: the
    // file is at once renamed and holds the status and one history line.
    void aStatusChosenWithTheMouseIsOnDiskAtOnce()
    {
        ScriptedDialogs dialogs;
        single<managerWindow>();   // history lines are kept while it is open
        QVERIFY(gManagerOpen);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The pop-up lets a release pass for a double-click's time after the
        // click that opened it, so that the opening click chooses nothing;
        // here the second click comes at once.
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(0);
        QTest::mouseClick(w->StatusPopup, Qt::LeftButton);
        QAbstractItemView *list = w->StatusPopup->view();
        QTRY_VERIFY(list->isVisible());
        QCoreApplication::processEvents();             // that time, now none, runs out
        QCOMPARE(w->StatusPopup->currentIndex(), 0);   // opening chooses nothing
        const QRect paid = list->visualRect(list->model()->index(4, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, paid.center());
        QApplication::setDoubleClickInterval(interval);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w->StatusPopup->currentText(), QString("Paid"));
        QCOMPARE(projectFiles(), QStringList{"4|2024-03-05|Acme|Website|100001"});
        QCOMPARE(
            Fixture::read(gHRLFolder + "/4|2024-03-05|Acme|Website|100001"),
            projectFile(sessionLines(), "4", "$50.00", {"2024-03-05@#@In Progress@#@", today() + "@#@Paid@#@"}, "50"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // "0.75" typed after a click on the rate field is on disk when the
    // field is left, and a session of three hours timed at it bills $2.25.
    void aRateTypedWithItsLeadingZeroIsSavedAndBilled()
    {
        ScriptedDialogs dialogs;
        const QString path = gHRLFolder + "/" + QString(kName);
        QTest::mouseClick(w->rateField, Qt::LeftButton);
        QTest::keyClick(w->rateField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->rateField, "0.75");
        QCOMPARE(w->rateField->text(), QString("0.75"));
        QTest::keyClick(w->rateField, Qt::Key_Tab);
        QCOMPARE(Fixture::read(path),
                 projectFile(sessionLines(), "0", "$50.00", {"2024-03-05@#@In Progress@#@"}, "0.75"));

        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(3 * 3600);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCells(1).mid(1), QStringList({"03:00", "0.75", "$2.25", "", "$2.25"}));
        QCOMPARE(Fixture::read(path),
                 projectFile(sessionLines() << "session@#@" + today() + "@#@03:00@#@0.75@#@$2.25@#@@#@$2.25@#@", "0",
                             "$52.25", {"2024-03-05@#@In Progress@#@"}, "0.75"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A flat-rate amount of 20 digits is refused; the message comes only
    // once the row, with what else was typed in it, is on disk, so a
    // program killed while the message is up keeps the row.
    void aRefusedAmountIsToldOnceTheRowIsOnDisk_data()
    {
        QTest::addColumn<bool>("description");
        QTest::newRow("Return on the amount") << false;
        QTest::newRow("Tab, a description, Return") << true;
    }
    void aRefusedAmountIsToldOnceTheRowIsOnDisk()
    {
        QFETCH(bool, description);
        const QString path = gHRLFolder + "/" + QString(kName);
        QStringList told;
        QList<QByteArray> fileWhenTold;
        const Dialogs::Answerer previous = Dialogs::setAnswerer([&](const Dialogs::Request &r) {
            told << r.message;
            fileWhenTold << Fixture::read(path);
            return Dialogs::Answer{true, {}, {}};
        });
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QTest::mouseClick(w->PushButton7, Qt::LeftButton);
        QLineEdit *amount = w->flatRateListbox->activeCellEditor();
        QVERIFY(amount);
        QTest::keyClicks(amount, "12345678901234567890");
        QString typed;
        if (description) {
            QTest::keyClick(amount, Qt::Key_Tab);
            QLineEdit *editor = w->flatRateListbox->activeCellEditor();
            QVERIFY(editor);
            QTest::keyClicks(editor, "Hosting for March");
            QVERIFY(told.isEmpty());
            QTest::keyClick(editor, Qt::Key_Return);
            typed = "Hosting for March";
        } else {
            QTest::keyClick(amount, Qt::Key_Return);
        }
        Dialogs::setAnswerer(previous);
        QCOMPARE(told, QStringList{"\u201c12345678901234567890\u201d is too large for an amount."});
        const QString row = "flatrate@#@" + today() + "@#@@#@" + typed + "@#@@#@";
        QCOMPARE(fileWhenTold.value(0),
                 projectFile(sessionLines() << row, "0", "$50.00", {"2024-03-05@#@In Progress@#@"}, "50"));
        QCOMPARE(Fixture::read(path), fileWhenTold.value(0));
    }
};

HL_TEST(PartsAfterMergeTest)
#include "tst_parts_after_merge.moc"
