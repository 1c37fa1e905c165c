// The rate multiplies as typed: typed key by key into the header's rate
// field or into the Edit Session dialog, every decimal counts, and the
// amount of a session is rounded once, to the cent.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "project/edit_session_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void closeNow(SessionWindow *w)
{
    w->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clears the field and types `text` into it key by key.
void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

}

class RateAsTypedTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Ticks::useManualClock(true);
        gMinTime = 0;
    }
    void cleanup()
    {
        if (EditSessionWindow1 *d = existing<EditSessionWindow1>())
            d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gFrontWindow = nullptr;
    }

    void cases_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");    // what the rate field holds after the guard
        QTest::addColumn<QString>("amount");   // of three hours
        QTest::newRow("0.75") << "0.75"
                              << "0.75"
                              << "$2.25";
        QTest::newRow("33.333") << "33.333"
                                << "33.333"
                                << "$100.00";
        QTest::newRow("0.125") << "0.125"
                               << "0.125"
                               << "$0.38";
        QTest::newRow("12.345") << "12.345"
                                << "12.345"
                                << "$37.04";
        QTest::newRow("85,5") << "85,5"
                              << "85,5"
                              << "$256.50";
        QTest::newRow("a dollar sign first") << "$45.50"
                                             << "45.50"
                                             << "$136.50";
        QTest::newRow("a point first") << ".75"
                                       << "75"
                                       << "$225.00";
    }

    // Typed into the header, then three hours timed with the stopwatch.
    void aSessionTimedAtATypedRate_data() { cases_data(); }
    void aSessionTimedAtATypedRate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, amount);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        SessionWindow *w = openProjectWindow(gHRLFolder + "/0|2024-03-05|Acme|Website|100001");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        typeInto(w->rateField, typed);
        QCOMPARE(w->rateField->text(), field);
        QTest::keyClick(w->rateField, Qt::Key_Return);   // the edit ends
        QCOMPARE(w->rateField->text(), field);

        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(3 * 3600);
        w->Timer1_Action();
        QCOMPARE(w->hoursField->text(), QString("03"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->cell(0, 1), QString("03:00"));
        QCOMPARE(w->sessionBox->cell(0, 2), field);
        QCOMPARE(w->sessionBox->cell(0, 3), amount);
        QCOMPARE(w->sessionBox->cell(0, 5), amount);
        QCOMPARE(w->totalLabel->text(), amount);
        QCOMPARE(w->grandTotalLabel->text(), amount);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        closeNow(w);
    }

    // Typed into the Edit Session dialog: the row's amount is recomputed
    // from its full value.
    void aSessionEditedToATypedRate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::newRow("0.75") << "0.75"
                              << "$2.25";
        QTest::newRow("33.333") << "33.333"
                                << "$100.00";
        QTest::newRow("0.125") << "0.125"
                               << "$0.38";
        QTest::newRow("12.345") << "12.345"
                                << "$37.04";
        QTest::newRow("85,5") << "85,5"
                              << "$256.50";
    }
    void aSessionEditedToATypedRate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        SessionWindow *w = openProjectWindow(gHRLFolder + "/0|2024-03-05|Acme|Website|100001");
        w->sessionBox->addRow({"2024-03-07", "3:00", "50", "$150.00", "Layout", "$150.00"});
        w->sessionBox->setSelectedRow(0);
        QTest::mouseClick(w->EditButton, Qt::LeftButton);
        EditSessionWindow1 *d = existing<EditSessionWindow1>();
        QVERIFY(d);
        typeInto(d->rateField, typed);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<EditSessionWindow1>());
        QCOMPARE(w->sessionBox->cell(0, 2), typed);
        QCOMPARE(w->sessionBox->cell(0, 3), amount);
        QCOMPARE(w->sessionBox->cell(0, 5), amount);
        QCOMPARE(w->grandTotalLabel->text(), amount);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        closeNow(w);
    }
};

HL_TEST(RateAsTypedTest)
#include "tst_rate_as_typed.moc"
