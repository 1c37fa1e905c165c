// The project window driven as a user drives it: its form, the stopwatch,
// session rows, status and history, compact mode, header colours and closing.
#include "app/canvas.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/shapes.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "manager/manager_window.h"
#include "project/linked_files.h"
#include "project/list_behaviours.h"
#include "project/rename_window.h"
#include "project/session_window.h"
#include "project/stopwatch.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

// Controls sit in different parents, some of them on tab pages, so their own geometry cannot be
// compared directly. Mapping to the central widget gives one coordinate system, without the menu
// bar; the control must be a descendant of that widget.
QRect inContent(SessionWindow *w, QWidget *c)
{
    return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size());
}

// A project window as the manager opens it, shown.
SessionWindow *openWindow(const QString &title = "Website")
{
    auto *w = new SessionWindow;
    w->setTitle(title);
    w->startDateField->setText("2024-03-05");
    w->clientNameLabel->setText("Acme");
    // Date, client, title and number are what a manager row and a file name of this project carry.
    // myFile is not set here, so a test that needs it sets it.
    w->projectNumberLabel->setText("100001");
    w->show();
    // QVERIFY holds a bare return and cannot be used in a function that returns a pointer, so a
    // window that does not appear is reported as a warning.
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("project window not exposed");
    return w;
}

void closeAndFlush(SessionWindow *w)
{
    // Null is accepted because a test may have closed its window already. closeWithoutAsking()
    // avoids the question about a running session, which nobody would answer during cleanup, and
    // the deferred delete is sent so that the window is gone before the next test.
    if (w) {
        w->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}

class SessionWindowTest : public QObject {
    Q_OBJECT

    TempHome *home = nullptr;
    // Turns null when the window is deleted, which lets tests check that a close really ended it
    // and lets cleanup() run after such a test.
    QPointer<SessionWindow> w;

private slots:
    void init()
    {
        // The folders and the manual clock come before the window, which is built with both
        // already in place.
        home = new TempHome;
        home->makeProgramFolders();
        Ticks::useManualClock(true);
        w = openWindow();
    }
    void cleanup()
    {
        // The windows go first and the temporary home last, so that no window is still open on a
        // folder being removed. exists() is asked before the manager window is fetched, because
        // many tests never create one.
        closeAndFlush(w);
        if (exists<managerWindow>()) {
            existing<managerWindow>()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        delete home;
        home = nullptr;
    }

    // ---- form -----------------------------------------------------------------

    void controlsStandWhereTheFormPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("band") << "Rectangle3" << QRect(0, 0, 835, 125);
        QTest::newRow("invoice button") << "invbtncanvas" << QRect(433, 20, 64, 66);
        QTest::newRow("start date") << "startDateField" << QRect(112, 20, 109, 22);
        QTest::newRow("status") << "StatusPopup" << QRect(112, 53, 109, 20);
        QTest::newRow("client") << "clientNameLabel" << QRect(112, 76, 276, 28);
        QTest::newRow("rate") << "rateField" << QRect(290, 53, 59, 22);
        QTest::newRow("panel") << "RoundRectangle1" << QRect(535, 20, 262, 83);
        QTest::newRow("digit box") << "RoundRectangle2" << QRect(661, 35, 105, 29);
        QTest::newRow("hours") << "hoursField" << QRect(664, 38, 26, 22);
        QTest::newRow("seconds") << "secondsField" << QRect(734, 38, 26, 22);
        QTest::newRow("start") << "startButton" << QRect(573, 39, 80, 20);
        QTest::newRow("end") << "endButton" << QRect(573, 69, 80, 20);
        QTest::newRow("compact") << "PushButton9" << QRect(673, 69, 82, 20);
        // The band is 844 wide in a content of 835, so it runs 9 pixels past the right edge; the
        // grand total, at 764 + 80 = 844, ends with it.
        QTest::newRow("totals band") << "Rectangle2" << QRect(0, 545, 844, 49);
        QTest::newRow("grand total") << "grandTotalLabel" << QRect(764, 558, 80, 20);
        QTest::newRow("payments total") << "Label17" << QRect(405, 558, 100, 20);
        QTest::newRow("tabs") << "TabPanel1" << QRect(0, 129, 835, 418);
        QTest::newRow("sessions") << "sessionBox" << QRect(0, 167, 835, 334);
        QTest::newRow("edit") << "EditButton" << QRect(625, 513, 80, 20);
        QTest::newRow("total time") << "totalTimeLabel" << QRect(104, 513, 110, 20);
    }
    void controlsStandWhereTheFormPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // Controls are looked up by object name, so renaming one in the window means changing its
        // row in the table.
        QWidget *c = w->findChild<QWidget *>(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(w->contentSize(), QSize(835, 594));
        QCOMPARE(inContent(w, c), rect);
    }

    void pagesOfOtherTabsHoldTheirControls()
    {
        // A page is made current before its controls are measured, because a tab widget need not
        // have laid out a page that has not been shown.
        w->TabPanel1->setCurrentIndex(2);
        QCOMPARE(inContent(w, w->statusHistoryBox), QRect(20, 193, 264, 334));
        QCOMPARE(inContent(w, w->notesField), QRect(305, 193, 510, 334));
        w->TabPanel1->setCurrentIndex(3);
        QCOMPARE(inContent(w, w->resourceListbox), QRect(351, 199, 453, 303));
        QCOMPARE(inContent(w, w->removeButton), QRect(724, 514, 80, 20));
        QCOMPARE(inContent(w, w->Canvas1), QRect(20, 174, 319, 303));
        w->TabPanel1->setCurrentIndex(4);
        QCOMPARE(inContent(w, w->paymentsListbox), QRect(0, 167, 835, 334));
        QCOMPARE(inContent(w, w->DeletePaymentButton), QRect(112, 513, 80, 20));
    }

    void growingTheWindowMovesAndStretchesByAnchors()
    {
        // Both sides grow by 100, so an anchor shows as a difference of 100 or 0: the invoice
        // button moves from x 433 to 533, the start date stays, the session list stretches from
        // 334 to 434 in height, and the lower band both moves down and widens to 944.
        w->setContentSize({935, 694});
        QCOMPARE(w->contentSize(), QSize(935, 694));
        QCOMPARE(inContent(w, w->invbtncanvas), QRect(533, 20, 64, 66));
        QCOMPARE(inContent(w, w->RoundRectangle1), QRect(635, 20, 262, 83));
        QCOMPARE(inContent(w, w->hoursField), QRect(764, 38, 26, 22));
        QCOMPARE(inContent(w, w->startDateField), QRect(112, 20, 109, 22));
        QCOMPARE(inContent(w, w->Rectangle3), QRect(0, 0, 935, 125));
        QCOMPARE(inContent(w, w->Rectangle2), QRect(0, 645, 944, 49));
        QCOMPARE(inContent(w, w->grandTotalLabel), QRect(864, 658, 80, 20));
        QCOMPARE(inContent(w, w->totalLabel), QRect(123, 658, 76, 20));
        QCOMPARE(inContent(w, w->sessionBox), QRect(0, 167, 935, 434));
        QCOMPARE(inContent(w, w->DeleteButton), QRect(817, 613, 80, 20));
        QCOMPARE(inContent(w, w->Label18), QRect(0, 613, 100, 20));
    }

    void windowCannotShrinkBelowItsMinimum()
    {
        QCOMPARE(w->centralWidget()->minimumSize(), QSize(825, 400));
        // A request below the minimum in both directions must end at or above 825 x 400.
        w->setContentSize({500, 300});
        QVERIFY(w->contentSize().width() >= 825);
        QVERIFY(w->contentSize().height() >= 400);
    }

    void newWindowShowsThePlaceholders()
    {
        auto *fresh = new SessionWindow;
        QCOMPARE(fresh->windowTitle(), QString("Sessions"));
        QCOMPARE(fresh->projectNumberLabel->text(), QString("000001"));
        QCOMPARE(fresh->clientNameLabel->text(), QString("Company"));
        QCOMPARE(fresh->rateField->text(), QString("30.00"));
        QCOMPARE(fresh->totalTimeLabel->text(), QString("00 hrs.  00 min."));
        QCOMPARE(fresh->totalLabel->text(), QString("00.00"));
        QCOMPARE(fresh->hoursField->text() + fresh->minutesField->text() + fresh->secondsField->text(),
                 QString("000000"));
        QCOMPARE(fresh->startButton->text(), QString("Start"));
        QVERIFY(!fresh->EditButton->isEnabled());
        QVERIFY(!fresh->DeleteButton->isEnabled());
        QVERIFY(!fresh->DeleteFlatRateButton->isEnabled());
        QVERIFY(!fresh->DeletePaymentButton->isEnabled());
        QVERIFY(!fresh->removeButton->isEnabled());
        QVERIFY(fresh->PushButton7->isEnabled());
        QVERIFY(fresh->PushButton8->isEnabled());
        QCOMPARE(fresh->TabPanel1->currentIndex(), 0);
        QCOMPARE(fresh->TabPanel1->count(), 5);
        QCOMPARE(fresh->TabPanel1->tabText(2), QString("Info"));
        QVERIFY(!fresh->Timer1->isActive());
        QVERIFY(!fresh->Timer2->isActive());
        QCOMPARE(fresh->StatusPopup->count(), 5);
        QVERIFY(fresh->Toolbar31->isHidden());
        QCOMPARE(fresh->InvButton->text(), QString("Invoice"));
        QCOMPARE(fresh->sessionBox->columnCount(), 6);
        QVERIFY(fresh->sessionBox->isColumnHidden(5));
        QVERIFY(fresh->flatRateListbox->isColumnHidden(3));
        QVERIFY(fresh->resourceListbox->isColumnHidden(1));
        QVERIFY(fresh->sessionBox->columnEditable(4));
        QVERIFY(!fresh->sessionBox->columnEditable(3));
        QCOMPARE(fresh->Timer1->interval(), 1000);
        delete fresh;
    }

    // ---- stopwatch ----------------------------------------------------------------

    void startPauseResumeEndRecordsTheShownTime()
    {
        w->rateField->setText("30.00");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        QCOMPARE(w->startButton->text(), QString("Pause"));
        QVERIFY(w->Timer1->isActive());
        QVERIFY(!w->Timer1->isSingleShot());
        // Start shows nothing until the first tick, a second later.
        Ticks::advance(59);
        QCOMPARE(w->secondsField->text(), QString("00"));
        Ticks::advance(3725 * 60 - 59);
        QCOMPARE(w->hoursField->text() + ":" + w->minutesField->text() + ":" + w->secondsField->text(),
                 QString("01:02:05"));

        QTest::mouseClick(w->startButton, Qt::LeftButton);
        QCOMPARE(w->startButton->text(), QString("Resume"));
        QVERIFY(!w->Timer1->isActive());
        Ticks::advanceSeconds(600);
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        QCOMPARE(w->startButton->text(), QString("Pause"));
        Ticks::advanceSeconds(5);
        w->Timer1_Action();
        QCOMPARE(w->hoursField->text() + ":" + w->minutesField->text() + ":" + w->secondsField->text(),
                 QString("01:02:10"));

        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->startButton->text(), QString("Start"));
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->PauseTicks, qint64(0));
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->rowCells(0),
                 QStringList({Stopwatch::todaySqlDate(), "01:02", "30.00", "$31.00", "", "$31.00"}));
        QCOMPARE(w->sessionBox->firstSelectedRow(), 0);
        QVERIFY(w->EditButton->isEnabled());
        QCOMPARE(w->hoursField->text() + w->minutesField->text() + w->secondsField->text(), QString("000000"));
    }

    void endWhilePausedRecordsThePausedTime()
    {
        w->rateField->setText("60");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(45 * 60 + 40);
        w->Timer1_Action();
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Pause
        Ticks::advanceSeconds(3 * 3600);
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        // 45:40 rounds up to 46 minutes, $46.00 at 60 an hour. The three paused hours add nothing
        // although End came without a Resume.
        QCOMPARE(w->sessionBox->cell(0, 1), QString("00:46"));
        QCOMPARE(w->sessionBox->cell(0, 3), QString("$46.00"));
        // A new session starts from nothing.
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        // 61 s show as 01:01; paused time carried over from the first session would make this
        // less.
        Ticks::advanceSeconds(61);
        w->Timer1_Action();
        QCOMPARE(w->minutesField->text() + ":" + w->secondsField->text(), QString("01:01"));
    }

    void endWithoutStart_data()
    {
        QTest::addColumn<qint64>("minTime");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no minimum") << qint64(0) << "30.00"
                                    << "00:00"
                                    << "$0.00";
        QTest::newRow("15 minutes at 40") << qint64(15) << "40"
                                          << "00:15"
                                          << "$10.00";
        QTest::newRow("60 minutes at 50") << qint64(60) << "50"
                                          << "01:00"
                                          << "$50.00";
        // The rate reads as the money cells read amounts; the row keeps it as typed.
        QTest::newRow("60 minutes at 85,5") << qint64(60) << "85,5"
                                            << "01:00"
                                            << "$85.50";
        QTest::newRow("30 minutes at 1.234,50") << qint64(30) << "1.234,50"
                                                << "00:30"
                                                << "$617.25";
        QTest::newRow("60 minutes at 1,250") << qint64(60) << "1,250"
                                             << "01:00"
                                             << "$1,250.00";
    }
    void endWithoutStart()
    {
        QFETCH(qint64, minTime);
        QFETCH(QString, rate);
        gMinTime = minTime;
        w->rateField->setText(rate);
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QTEST(w->sessionBox->cell(0, 1), "time");
        QTEST(w->sessionBox->cell(0, 3), "amount");
        QTEST(w->sessionBox->cell(0, 5), "amount");
        QCOMPARE(w->sessionBox->cell(0, 2), rate);
    }

    // Two pauses: only the running stretches count, 10 + 10 + 10 minutes.
    void aRunWithTwoPausesBillsOnlyTheRunningTime()
    {
        gMinTime = 0;
        w->rateField->setText("60");
        auto shown = [this] {
            w->Timer1_Action();
            return w->hoursField->text() + ":" + w->minutesField->text() + ":" + w->secondsField->text();
        };
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Start
        Ticks::advanceSeconds(10 * 60);
        QCOMPARE(shown(), QString("00:10:00"));
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Pause
        QCOMPARE(w->startButton->text(), QString("Resume"));
        Ticks::advanceSeconds(5 * 60);
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Resume
        Ticks::advanceSeconds(10 * 60);
        QCOMPARE(shown(), QString("00:20:00"));
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Pause
        Ticks::advanceSeconds(5 * 60);
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // Resume
        QCOMPARE(w->startButton->text(), QString("Pause"));
        Ticks::advanceSeconds(10 * 60);
        QCOMPARE(shown(), QString("00:30:00"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->rowCells(0),
                 QStringList({Stopwatch::todaySqlDate(), "00:30", "60", "$30.00", "", "$30.00"}));
        QCOMPARE(w->totalTimeLabel->text(), QString("0 hr.  30 min."));
        QCOMPARE(w->PauseTicks, qint64(0));
    }

    void aSessionOfTwentyMinutesBillsTheHourMinimum()
    {
        gMinTime = 60;
        w->rateField->setText("80");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(20 * 60);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        // 20 minutes are raised to the 60-minute minimum, so a full hour at 80 is billed.
        QCOMPARE(w->sessionBox->cell(0, 1), QString("01:00"));
        QCOMPARE(w->sessionBox->cell(0, 3), QString("$80.00"));
    }

    void hundredHoursShowAndRecordInFull()
    {
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        // A third digit of hours has to survive in the display and again in the recorded text, so
        // neither may assume two characters.
        Ticks::advanceSeconds(100 * 3600);
        w->Timer1_Action();
        QCOMPARE(w->hoursField->text(), QString("100"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->cell(0, 1), QString("100:00"));
    }

    void theTimerTicksOnItsOwn()
    {
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        // Timer1_Action() is not called here: advancing the manual clock has to fire the running
        // timer by itself.
        Ticks::advanceSeconds(6);
        QCOMPARE(w->secondsField->text(), QString("06"));
        Ticks::advance(59);   // not yet another second
        QCOMPARE(w->secondsField->text(), QString("06"));
        // 59 ticks plus this one make the 60 of a full second.
        Ticks::advance(1);
        QCOMPARE(w->secondsField->text(), QString("07"));
    }

    void rateFieldKeepsOnlyTextStartingWithADigit()
    {
        w->rateField->clear();
        // The keys arrive one at a time, so the guard meets $ alone and empties the field before
        // the digits come. The setText call with "- 12" hands it several unwanted characters at
        // once.
        QTest::keyClicks(w->rateField, "$45.50");
        QCOMPARE(w->rateField->text(), QString("45.50"));
        w->rateField->clear();
        QTest::keyClicks(w->rateField, ".75");
        QCOMPARE(w->rateField->text(), QString("75"));
        w->rateField->setText("- 12");
        QCOMPARE(w->rateField->text(), QString("12"));
        w->rateField->setText("4.5");
        QCOMPARE(w->rateField->text(), QString("4.5"));
    }

    void anEditedRowIsRecomputedWithoutTouchingTheStopwatch()
    {
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(65);
        w->Timer1_Action();
        const int row = w->sessionBox->addRow({"2024-03-07", "1:30", "40", "$1.00", "Design", "$1.00"});
        w->sessionBox->setSelectedRow(row);
        w->updateSession();
        QCOMPARE(w->sessionBox->cell(row, 3), QString("$60.00"));
        QCOMPARE(w->sessionBox->cell(row, 5), QString("$60.00"));
        QCOMPARE(w->sessionBox->firstSelectedRow(), row);
        QCOMPARE(w->minutesField->text() + w->secondsField->text(), QString("0105"));
        QVERIFY(w->Timer1->isActive());
    }

    void twoWindowsTimeTheirOwnSessions()
    {
        QPointer<SessionWindow> other = openWindow("Logo");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(100);
        QTest::mouseClick(other->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(50);
        w->Timer1_Action();
        QTest::mouseClick(w->startButton, Qt::LeftButton);   // pause the first
        Ticks::advanceSeconds(30);
        other->Timer1_Action();
        QCOMPARE(w->minutesField->text() + ":" + w->secondsField->text(), QString("02:30"));
        QCOMPARE(other->minutesField->text() + ":" + other->secondsField->text(), QString("01:20"));
        QVERIFY(other->Timer1->isActive());
        QVERIFY(!w->Timer1->isActive());
        QTest::mouseClick(other->endButton, Qt::LeftButton);
        QCOMPARE(other->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->rowCount(), 0);
        QCOMPARE(w->startButton->text(), QString("Resume"));
        closeAndFlush(other);
    }

    // ---- sessions list -----------------------------------------------------------

    void deletingASessionAsksFirst()
    {
        w->sessionBox->addRow({"2024-03-07", "01:00", "50", "$50.00", "", "$50.00"});
        w->sessionBox->addRow({"2024-03-08", "02:00", "50", "$100.00", "", "$100.00"});
        w->sessionBox->setSelectedRow(1);
        QVERIFY(w->DeleteButton->isEnabled());
        ScriptedDialogs d;
        d.confirm("Are you sure you want to delete this item?", false)
            .confirm("Are you sure you want to delete this item?", true);
        QTest::mouseClick(w->DeleteButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCount(), 2);
        QCOMPARE(w->sessionBox->firstSelectedRow(), 1);
        QTest::mouseClick(w->DeleteButton, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().at(0).action, QString("Delete"));
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->cell(0, 0), QString("2024-03-07"));
        QCOMPARE(w->sessionBox->firstSelectedRow(), -1);
        QVERIFY(!w->DeleteButton->isEnabled());
        QVERIFY(!w->EditButton->isEnabled());
    }

    void deletingTheOnlySessionRecomputesTheTotalsOverNoRows()
    {
        gMinTime = 0;
        w->rateField->setText("60");
        Ticks::advanceSeconds(1);
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(3600);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCount(), 1);
        const QString sessionTotal = w->totalLabel->text(), grandTotal = w->grandTotalLabel->text(),
                      totalTime = w->totalTimeLabel->text();
        QVERIFY(sessionTotal.contains("60.00"));
        QVERIFY2(totalTime.startsWith("1 hr"), qPrintable(totalTime));

        ScriptedDialogs d;
        d.confirm("Are you sure you want to delete this item?", false)
            .confirm("Are you sure you want to delete this item?", true);
        QTest::mouseClick(w->DeleteButton, Qt::LeftButton);   // Cancel: nothing changes
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->firstSelectedRow(), 0);
        QCOMPARE(w->totalLabel->text(), sessionTotal);
        QCOMPARE(w->grandTotalLabel->text(), grandTotal);
        QCOMPARE(w->totalTimeLabel->text(), totalTime);

        QTest::mouseClick(w->DeleteButton, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(w->sessionBox->rowCount(), 0);
        QVERIFY(!w->totalLabel->text().contains("60"));
        QVERIFY(w->totalLabel->text().contains("0.00"));
        QVERIFY(!w->grandTotalLabel->text().contains("60"));
        QVERIFY2(w->totalTimeLabel->text().startsWith("0 hr"), qPrintable(w->totalTimeLabel->text()));
        QVERIFY(!w->DeleteButton->isEnabled());
        QVERIFY(!w->EditButton->isEnabled());
    }

    void headerClicksSortByDateTimeAndDescriptionButNotRate()
    {
        w->sessionBox->addRow({"2024-03-09", "01:00", "50", "$50.00", "b", "$50.00"});
        w->sessionBox->addRow({"2024-03-07", "03:00", "10", "$30.00", "c", "$30.00"});
        w->sessionBox->addRow({"2024-03-08", "02:00", "90", "$180.00", "a", "$180.00"});
        // headerPressed is a callback that can be unset, so it is checked before being called.
        QVERIFY(w->sessionBox->headerPressed);
        // It returns true for Rate as well, although the rows stay in the order they were added
        // and gBox still takes the list's name.
        QVERIFY(w->sessionBox->headerPressed(2));   // Rate: nothing sorts
        QCOMPARE(w->sessionBox->cell(0, 0), QString("2024-03-09"));
        QCOMPARE(gBox, QString("sessions"));
        QVERIFY(w->sessionBox->headerPressed(4));
        QCOMPARE(w->sessionBox->cell(0, 4), QString("a"));
        QVERIFY(w->sessionBox->headerPressed(0));
        QCOMPARE(w->sessionBox->cell(0, 0), QString("2024-03-07"));
    }

    void amountHeaderSortsByValueAndKeepsTheTexts()
    {
        w->sessionBox->addRow({"2024-03-07", "", "", "$1,250.00", "big", "$1,250.00"});
        w->sessionBox->addRow({"2024-03-08", "", "", "$80.00", "mid", "$80.00"});
        w->sessionBox->addRow({"2024-03-09", "", "", "$5.50", "small", "$5.50"});
        // Cleared so that the value checked below can come from this click alone.
        gBox.clear();
        w->sessionBox->horizontalHeader()->sectionClicked(3);
        QCOMPARE(gBox, QString("sessions"));
        QVERIFY(w->Timer3->isActive());
        // The click starts Timer3, and its action is called here instead of waiting for it to
        // fire.
        w->Timer3_Action();
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown << w->sessionBox->cell(r, 3) + "=" + w->sessionBox->cell(r, 5) + "/" + w->sessionBox->cell(r, 4);
        // As text $1,250.00 would come first; by value it is last. Joining three cells of a row
        // also shows that the amount, its hidden copy and the description moved together with
        // their punctuation intact.
        QCOMPARE(shown, QStringList({"$5.50=$5.50/small", "$80.00=$80.00/mid", "$1,250.00=$1,250.00/big"}));
    }

    // ---- status ------------------------------------------------------------------

    void statusCodeAndPictureGoIntoTheManagerRowOfThisProject()
    {
        managerWindow *m = single<managerWindow>();
        QVERIFY(gManagerOpen);
        ListBox *list = m->ProjectListBox;
        // Same date, client and name, but another project's file; then ours.
        list->addRow({"", "2024-03-05", "100009", "Acme", "Website", "$0.00", "0", "", "", "$0.00"});
        list->addRow({"", "2024-03-05", "100001", "Acme", "Website", "$0.00", "0", "", "", "$0.00"});
        list->addRow({"", "2024-03-05", "100002", "Acme", "Other", "$0.00", "0", "", "", "$0.00"});
        w->myFile = gHRLFolder + "/0|2024-03-05|Acme|Website|100001";
        w->StatusPopup->setCurrentIndex(4);
        QCOMPARE(gStatusStr, QString("4"));
        QCOMPARE(list->cell(0, 6), QString("0"));
        QCOMPARE(list->cell(1, 6), QString("4"));
        QCOMPARE(list->rowPicture(1), Pictures::paidIcon());
        QCOMPARE(list->cell(2, 6), QString("0"));
        QCOMPARE(w->statusHistoryBox->rowCount(), 1);
        QCOMPARE(w->statusHistoryBox->rowCells(0), QStringList({Stopwatch::todaySqlDate(), "Paid"}));
        // The row keeps being found after it took the new code.
        w->StatusPopup->setCurrentIndex(1);
        QCOMPARE(list->cell(1, 6), QString("1"));
        QCOMPARE(list->rowPicture(1), Pictures::holdIcon());
        QCOMPARE(w->statusHistoryBox->rowCount(), 2);
        QCOMPARE(w->statusHistoryBox->cell(1, 1), QString("On Hold"));
    }

    void statusHistoryFollowsTheFlags()
    {
        // Manager closed: only the shared code changes.
        w->StatusPopup->setCurrentIndex(2);
        QCOMPARE(gStatusStr, QString("2"));
        QCOMPARE(w->statusHistoryBox->rowCount(), 0);
        single<managerWindow>();
        gNewProject = true;
        w->StatusPopup->setCurrentIndex(0);
        QCOMPARE(gStatusStr, QString("0"));
        QCOMPARE(w->statusHistoryBox->rowCount(), 0);
        gNewProject = false;
        gProjectOpening = true;
        w->StatusPopup->setCurrentIndex(3);
        QCOMPARE(w->statusHistoryBox->rowCount(), 0);
        gProjectOpening = false;
        w->StatusPopup->setCurrentIndex(4);
        QCOMPARE(w->statusHistoryBox->rowCount(), 1);
    }

    void choosingInfoRemovesRepeatedHistoryRows()
    {
        for (const char *c : {"On Hold", "On Hold", "on hold", "Paid", "On Hold"})
            w->statusHistoryBox->addRow({"2024-03-07", c});
        w->statusHistoryBox->addRow({"2024-03-08", "On Hold"});
        w->TabPanel1->setCurrentIndex(1);
        w->TabPanel1->setCurrentIndex(3);
        QCOMPARE(w->statusHistoryBox->rowCount(), 6);
        w->TabPanel1->setCurrentIndex(2);
        QStringList rows;
        for (int r = 0; r < w->statusHistoryBox->rowCount(); ++r)
            rows << w->statusHistoryBox->cell(r, 0) + " " + w->statusHistoryBox->cell(r, 1);
        QCOMPARE(rows,
                 QStringList({"2024-03-07 On Hold", "2024-03-07 Paid", "2024-03-07 On Hold", "2024-03-08 On Hold"}));
        w->TabPanel1->setCurrentIndex(0);
        w->TabPanel1->setCurrentIndex(2);
        QCOMPARE(w->statusHistoryBox->rowCount(), 4);
    }

    // ---- header colours and currency --------------------------------------------

    void headerTakesTheColourSettingWhenTheWindowOpens_data()
    {
        QTest::addColumn<QColor>("setting");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("text");
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(40, 40, 40) << QColor(255, 255, 255);
        QTest::newRow("blue") << QColor(63, 168, 200) << QColor(103, 208, 240) << QColor(255, 255, 255);
        QTest::newRow("grey 450") << QColor(150, 150, 150) << QColor(190, 190, 190) << QColor(0, 0, 0);
        QTest::newRow("bright") << QColor(240, 250, 230) << QColor(255, 255, 255) << QColor(0, 0, 0);
    }
    void headerTakesTheColourSettingWhenTheWindowOpens()
    {
        QFETCH(QColor, setting);
        QFETCH(QColor, panel);
        QFETCH(QColor, text);
        gSessionWindowColour = setting;
        gCurrency = "€";
        SessionWindow fresh;
        QCOMPARE(fresh.Rectangle3->FillColor(), setting);
        QCOMPARE(fresh.Rectangle3->BorderColor(), setting);
        QCOMPARE(fresh.RoundRectangle1->FillColor(), panel);
        QCOMPARE(fresh.RoundRectangle1->BorderColor(), panel);
        for (QLabel *l : {fresh.Label3, fresh.Label9, fresh.Label14, fresh.Label11, fresh.clientNameLabel,
                          fresh.projectNumberLabel})
            QCOMPARE(l->palette().color(QPalette::WindowText), text);
        // The digits and the totals band keep their own colours.
        QCOMPARE(fresh.RoundRectangle2->FillColor(), QColor(255, 255, 255));
        QCOMPARE(fresh.Rectangle2->FillColor(), QColor(121, 121, 121));
        QCOMPARE(fresh.totalLabel->palette().color(QPalette::WindowText), QColor(213, 213, 213));
        QCOMPARE(fresh.Label14->text(), QString("€"));
        // A later change of the settings leaves an open window as it was.
        gSessionWindowColour = QColor(10, 20, 30);
        gCurrency = "$";
        QCOMPARE(fresh.Rectangle3->FillColor(), setting);
        QCOMPARE(fresh.Label14->text(), QString("€"));
    }

    // ---- compact mode ------------------------------------------------------------

    void compactModeShrinksToTheStopwatchAndBack_data()
    {
        QTest::addColumn<QSize>("full");
        QTest::newRow("designer size") << QSize(835, 594);
        QTest::newRow("1000 x 700") << QSize(1000, 700);
        QTest::newRow("wide and low") << QSize(1400, 420);
    }
    void compactModeShrinksToTheStopwatchAndBack()
    {
        QFETCH(QSize, full);
        w->setContentSize(full);
        QCOMPARE(w->contentSize(), full);
        QTest::mouseClick(w->PushButton9, Qt::LeftButton);
        QCOMPARE(w->PushButton9->text(), QString("< >"));
        QCOMPARE(w->contentSize(), QSize(340, 125));
        QCOMPARE(w->centralWidget()->minimumSize(), QSize(340, 125));
        QCOMPARE(w->centralWidget()->maximumSize(), QSize(340, 125));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->swWidth, qint64(full.width()));
        QCOMPARE(w->swHeight, qint64(full.height()));
        for (QWidget *c :
             {(QWidget *)w->startDateField, (QWidget *)w->clientNameLabel, (QWidget *)w->invbtncanvas,
              (QWidget *)w->StatusPopup, (QWidget *)w->rateField, (QWidget *)w->Rectangle2, (QWidget *)w->Label14})
            QVERIFY2(!c->isVisible(), qPrintable(c->objectName()));
        QVERIFY(w->RoundRectangle1->isVisible());
        QVERIFY(w->startButton->isVisible());
        QCOMPARE(inContent(w, w->RoundRectangle1).left(), 40);

        // The stopwatch goes on working.
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(125);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->cell(0, 1), QString("00:02"));

        QTest::mouseClick(w->PushButton9, Qt::LeftButton);
        QCOMPARE(w->PushButton9->text(), QString("> <"));
        QCOMPARE(w->contentSize(), full);
        QCOMPARE(w->centralWidget()->minimumSize(), QSize(800, 400));
        QCOMPARE(w->centralWidget()->maximumSize(), QSize(32000, 32000));
        QVERIFY(w->startDateField->isVisible());
        QVERIFY(w->Rectangle2->isVisible());
        QVERIFY(w->Label17->isVisible());
        QCOMPARE(w->sessionBox->rowCount(), 1);
    }

    // ---- picture button and toolbar -------------------------------------------------

    void invoiceButtonActsOnlyWhenReleasedWithoutLeaving()
    {
        QTest::mousePress(w->invbtncanvas, Qt::LeftButton, {}, QPoint(30, 30));
        // Going by its values, invoiceButtonPushed is false while the press is held inside and
        // turns true once the pointer has left. A release outside leaves it true, so true marks a
        // press that was given up.
        QCOMPARE(w->invoiceButtonPushed, false);
        QCOMPARE(w->invbtncanvas->backdrop(), Pictures::invoiceIconSMDark2());
        // The move is built by hand so that it reports the left button as held, as in a drag;
        // (200, 200) lies well outside the 64 x 66 canvas.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), w->invbtncanvas->mapToGlobal(QPointF(200, 200)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->invbtncanvas, &move);
        QCOMPARE(w->invoiceButtonPushed, true);
        QCOMPARE(w->invbtncanvas->backdrop(), Pictures::invoiceIconSM());
        QTest::mouseRelease(w->invbtncanvas, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(w->invbtncanvas->backdrop(), Pictures::invoiceIconSM());
        QCOMPARE(w->invoiceButtonPushed, true);
    }

    // The invoice button and the product picture take no keyboard focus:
    // Tab passes them by, and Space or Return on them make no invoice.
    void picturesTakeNoFocus()
    {
        QCOMPARE(w->invbtncanvas->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->Canvas1->focusPolicy(), Qt::NoFocus);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->rateField->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != w->invbtncanvas);
            QVERIFY(QApplication::focusWidget() != w->Canvas1);
        }
        w->invbtncanvas->setFocus(Qt::OtherFocusReason);
        ScriptedDialogs d;   // no save dialog, no message
        QTest::keyClick(w->invbtncanvas, Qt::Key_Space);
        QTest::keyClick(w->invbtncanvas, Qt::Key_Return);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().isEmpty());
        QCOMPARE(w->invbtncanvas->backdrop(), Pictures::invoiceIconSM());
    }

    // ---- the window's own events ----------------------------------------------------

    void activationMakesTheWindowCurrentAndAnyCloseClearsIt()
    {
        QPointer<SessionWindow> other = openWindow("Logo");
        w->activateWindow();
        // The window system activates a window some time after the request, so gFrontWindow is
        // read after a wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(gFrontWindow.data(), w.data());
        closeAndFlush(other);   // another window, not the current one
        // The value can therefore be null while a project window is still open, as w is here, and
        // code that reads it has to expect that.
        QVERIFY(gFrontWindow.isNull());
    }

    void closingAStoppedWindowAsksNothing()
    {
        ScriptedDialogs d;
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(90);
        QTest::mouseClick(w->endButton, Qt::LeftButton);   // the time is a row now
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY2(d.ok(), d.failures());
    }

    // Running or paused, the timed time is only on the stopwatch: closing
    // asks, says it will be lost, and Cancel keeps it ticking from where it was.
    void closingATimedSessionAsks_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("question");
        QTest::newRow("running") << false << "There is a session running. Are you sure you want to close the project?";
        QTest::newRow("paused") << true << "There is a session paused. Are you sure you want to close the project?";
    }
    void closingATimedSessionAsks()
    {
        QFETCH(bool, paused);
        QFETCH(QString, question);
        w->rateField->setText("60");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(12 * 60 + 3);
        if (paused) {
            QTest::mouseClick(w->startButton, Qt::LeftButton);
            Ticks::advanceSeconds(3600);   // paused time never counts
        }
        gFrontWindow = w.data();
        ScriptedDialogs d;
        d.confirm(question, false);
        QVERIFY(!w->close());
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().at(0).action, QString("Close"));
        QCOMPARE(
            d.seen().at(0).explanation,
            QString("The time timed so far (00:12:03) will be lost unless you end the session with \"End\" first."));
        QVERIFY(w->isVisible());
        QCOMPARE(gFrontWindow.data(), w.data());
        QCOMPARE(w->Timer1->isActive(), !paused);
        QCOMPARE(w->startButton->text(), paused ? QString("Resume") : QString("Pause"));
        QCOMPARE(w->sessionBox->rowCount(), 0);
        if (paused)
            QTest::mouseClick(w->startButton, Qt::LeftButton);   // Resume
        Ticks::advanceSeconds(60);
        QCOMPARE(w->hoursField->text() + ":" + w->minutesField->text() + ":" + w->secondsField->text(),
                 QString("00:13:03"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->cell(0, 1), QString("00:13"));

        // Timed again and closed with "Close": the window goes.
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        if (paused)
            QTest::mouseClick(w->startButton, Qt::LeftButton);
        d.confirm(question, true);
        QVERIFY(w->close());
        QVERIFY2(d.ok(), d.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(gFrontWindow.isNull());
    }

    void cancellingTheQuestionStopsAQuit_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void cancellingTheQuestionStopsAQuit()
    {
        QFETCH(bool, paused);
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        if (paused)
            QTest::mouseClick(w->startButton, Qt::LeftButton);
        ScriptedDialogs d;
        d.confirm(paused ? "There is a session paused" : "There is a session running", false);
        QApplication::closeAllWindows();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Timer1->isActive(), !paused);
        w->Timer1->stop();
    }

    void theRenameCommandOfTheWindowInFrontOpensTheRenameWindow()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QAction *item = MainMenuBar::item("RenameProject");
        QVERIFY(item);
        QCOMPARE(item->text(), QString("Rename Project"));
        item->setEnabled(false);
        MainMenuBar::updateItems();
        QVERIFY(item->isEnabled());
        QVERIFY(MainMenuBar::dispatch("RenameProject"));
        QVERIFY(exists<RenameWindow>());
        RenameWindow *r = existing<RenameWindow>();
        QCOMPARE(r->projectWindow(), w.data());
        r->TextField1->setText("Web shop");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        QCOMPARE(w->windowTitle(), QString("Web shop"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing a project window disables the command.
        closeAndFlush(w);
        QVERIFY(!item->isEnabled());
    }

    void cellKeysMoveTheDescriptionEditor()
    {
        for (int i = 0; i < 3; ++i)
            w->sessionBox->addRow({"2024-03-0" + QString::number(i + 1), "01:00", "50", "$50.00",
                                   "note " + QString::number(i), "$50.00"});
        w->sessionBox->editCell(0, 4);
        QLineEdit *editor = w->sessionBox->activeCellEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Up);   // first row: stays
        QCOMPARE(w->sessionBox->editingRow(), 0);
        QCOMPARE(w->sessionBox->activeCellEditor()->selectedText(), QString("note 0"));
        QTest::keyClick(w->sessionBox->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(w->sessionBox->editingRow(), 1);
        QCOMPARE(w->sessionBox->editingColumn(), 4);
        QCOMPARE(w->sessionBox->activeCellEditor()->selectedText(), QString("note 1"));
        QTest::keyClick(w->sessionBox->activeCellEditor(), Qt::Key_Tab);   // Description ends the chain
        QCOMPARE(w->sessionBox->editingRow(), 1);
        QCOMPARE(w->sessionBox->editingColumn(), 4);
        QTest::keyClicks(w->sessionBox->activeCellEditor(), "Call");
        QTest::keyClick(w->sessionBox->activeCellEditor(), Qt::Key_Return);
        QCOMPARE(w->sessionBox->cell(1, 4), QString("Call"));
        QCOMPARE(w->totalLabel->text(), QString("00.00"));   // leaving the cell computes nothing
    }

    // After "Remove" no row is left looking selected while "Remove" is
    // disabled: the selection and the button agree.
    void removingALinkLeavesNoRowSelected()
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            LinkedFiles::addItem(static_cast<ResourceListBox *>(w->resourceListbox),
                                 Fixture::write(home->path() + "/" + name, "x"));
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        ListBox *list = w->resourceListbox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(w->removeButton->isEnabled());
        QTest::mouseClick(w->removeButton, Qt::LeftButton);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->cell(0, 0), QString("b.txt"));
        QVERIFY(!w->removeButton->isEnabled());
        QCOMPARE(list->selectedRowCount(), 0);
        QCOMPARE(list->firstSelectedRow(), -1);
        // ... and none is painted in the selected row's colour.
        const QImage shot = list->viewport()->grab().toImage();
        for (int r = 0; r < list->rowCount(); ++r) {
            const QRect cell = list->visualRect(list->model()->index(r, 0));
            QVERIFY(QColor(shot.pixel(cell.right() - 2, cell.center().y())) != ListBehaviours::kSelectedRowColour);
        }
        // Another click selects a row and enables "Remove" again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QCOMPARE(list->firstSelectedRow(), 1);
        QVERIFY(w->removeButton->isEnabled());
    }

    // A right-click on the menu bar or the window opens no menu that could
    // show the hidden toolbar again.
    void noContextMenuOffersTheHiddenToolbar_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("menu bar") << "menu bar";
        QTest::newRow("window") << "window";
        QTest::newRow("tab panel") << "tab panel";
    }
    void noContextMenuOffersTheHiddenToolbar()
    {
        QFETCH(QString, where);
        QWidget *target = where == "menu bar" ? static_cast<QWidget *>(w->menuBar())
            : where == "window"               ? static_cast<QWidget *>(w->centralWidget())
                                              : static_cast<QWidget *>(w->TabPanel1);
        QStringList offered;
        // A menu, when one comes, is run modally: look at it and close it.
        QTimer::singleShot(0, [&offered] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    offered << a->text();
                menu->close();
            }
        });
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(", ")));
        QVERIFY(w->Toolbar31->isHidden());
    }

    void notesShowTheirSelectionOnlyWhileFocused()
    {
        w->TabPanel1->setCurrentIndex(2);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->notesField->setPlainText("MMMMMMMMMMMMMMMMMMMM");
        w->notesField->setFocus();
        // Focus may arrive after the call, so it is waited for.
        QTRY_VERIFY(w->notesField->hasFocus());
        w->notesField->selectAll();
        const QColor highlight = w->notesField->palette().color(QPalette::Active, QPalette::Highlight);
        auto showsHighlight = [&] {
            const QImage shot = w->notesField->viewport()->grab().toImage();
            // The first 30 pixel rows take in the single line of text, so the rest of the field is
            // not searched.
            for (int y = 0; y < qMin(shot.height(), 30); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixelColor(x, y).rgb() == highlight.rgb())
                        return true;
            return false;
        };
        QVERIFY(showsHighlight());
        w->rateField->setFocus();
        QTRY_VERIFY(!w->notesField->hasFocus());
        // The selection itself stays when focus leaves; what goes is its painting.
        QVERIFY(w->notesField->textCursor().hasSelection());
        QVERIFY(!showsHighlight());
        const QImage shot = w->notesField->viewport()->grab().toImage();
        // A corner away from the text must still show the plain white background once focus is
        // lost.
        QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(Qt::white));
    }
};

HL_TEST(SessionWindowTest)
#include "tst_session_window.moc"
