// A project window's work reaches its file when the window closes, and a
// window opened on that file shows it again and writes it back unchanged.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "project/session_window.h"
#include "project/stopwatch.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// The window goes away through a deferred delete event, which a test function does not deliver by
// itself. Sending it here means that a QPointer to the window is null on return and that the same
// path can be opened again in a fresh window.
void closeNow(SessionWindow *w)
{
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class SessionFileTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Ticks::useManualClock(true); }

    void aTimedSessionSurvivesCloseAndReopenByteForByte()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        const QString linked = Fixture::write(home.path() + "/docs/Brief.pdf", "%PDF");
        const QString name = "0|2024-03-05|Acme|Website|100001";
        const QString path = gHRLFolder + "/" + name;

        QPointer<SessionWindow> w = openProjectWindow(path);   // a new project: no file yet
        w->projectNumberLabel->setText("100001");
        w->rateField->setText("30.00");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(3725);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        w->flatRateListbox->addRow({"2024-03-06", "$120.00", "Hosting", "$120.00"});
        w->getTotalFlatRates();
        w->statusHistoryBox->addRow({"2024-03-06", "On Hold"});
        w->notesField->setPlainText("Call Tuesday\nthen invoice");
        w->resourceListbox->addRow({"Brief.pdf", linked});
        QCOMPARE(w->grandTotalLabel->text(), QString("$151.00"));
        closeNow(w);
        QVERIFY(w.isNull());

        const QString today = Stopwatch::todaySqlDate();
        const QByteArray expected = Fixture::lines({
            "session@#@" + today + "@#@01:02@#@30.00@#@$31.00@#@@#@$31.00@#@",
            "flatrate@#@2024-03-06@#@$120.00@#@Hosting@#@$120.00@#@",
            "#####",
            "0",
            "100001",
            "$151.00",
            "2024-03-06@#@On Hold@#@",
            "#####",
            "Call Tuesday@#@then invoice",
            "Brief.pdf@#@" + linked + "@#@",
            "#####",
            "30.00",
        });
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList({name}));
        QCOMPARE(Fixture::read(path), expected);

        // Opened again, the window shows what was saved...
        w = openProjectWindow(path);
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(w->sessionBox->rowCells(0), QStringList({today, "01:02", "30.00", "$31.00", "", "$31.00"}));
        QCOMPARE(w->totalLabel->text(), QString("$31.00"));
        QCOMPARE(w->totalFlatRateLabel->text(), QString("$120.00"));
        QCOMPARE(w->grandTotalLabel->text(), QString("$151.00"));
        QCOMPARE(w->projectNumberLabel->text(), QString("100001"));
        QCOMPARE(w->notesField->toPlainText(), QString("Call Tuesday\nthen invoice"));
        QCOMPARE(w->statusHistoryBox->rowCount(), 1);
        QCOMPARE(w->resourceListbox->rowCells(0), QStringList({"Brief.pdf", linked}));
        QVERIFY(w->resourceListbox->rowPicture(0) != nullptr);
        QCOMPARE(w->rateField->text(), QString("30.00"));
        // ...and closing it unchanged writes the same bytes under the same name.
        closeNow(w);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList({name}));
        QCOMPARE(Fixture::read(path), expected);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aNewStatusAndNameGiveOneFileUnderTheNewName()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        const QString old = gHRLFolder + "/0|2024-03-05|Acme|Website|100001";
        QPointer<SessionWindow> w = openProjectWindow(old);
        w->projectNumberLabel->setText("100001");
        closeNow(w);
        // Without the old file on disk, the single name checked at the end would not prove that
        // saving also removes the former one.
        QVERIFY(QFile::exists(old));

        w = openProjectWindow(old);
        w->StatusPopup->setCurrentIndex(4);
        w->setTitle("Web shop");
        closeNow(w);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList({"4|2024-03-05|Acme|Web shop|100001"}));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aRunningSessionThatIsClosedIsNotRecorded()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = gHRLFolder + "/0|2024-03-05|Acme|Website|100001";
        QPointer<SessionWindow> w = openProjectWindow(path);
        w->projectNumberLabel->setText("100001");
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(600);
        w->Timer1_Action();
        ScriptedDialogs dialogs;
        dialogs.confirm("There is a session running. Are you sure you want to close the project?", true);
        closeNow(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(!Fixture::read(path).startsWith("session@#@"));
        // The file was written, yet with no session and no flat-rate row it starts at the marker
        // that ends those rows.
        QVERIFY(Fixture::read(path).startsWith("#####"));
    }

    void aSaveThatFailsKeepsTheWindowOpen()
    {
        TempHome home;
        home.makeProgramFolders();
        QPointer<SessionWindow> w = openProjectWindow(gHRLFolder + "/0|2024-03-05|Acme|Website|100001");
        w->projectNumberLabel->setText("100001");
        QTest::mouseClick(w->endButton, Qt::LeftButton);   // a row the user would lose
        // The program folder has gone and a plain file stands in its place.
        const QString folder = gHRLFolder;
        QVERIFY(QDir(folder).removeRecursively());
        Fixture::write(folder, "not a folder");
        ScriptedDialogs dialogs;
        dialogs.confirm("could not be saved", false);   // keep the window open
        gFrontWindow = w.data();
        QVERIFY(!w->close());
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(gFrontWindow.data(), w.data());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().at(0).kind, Dialogs::Kind::Confirm);
        QFile::remove(folder);
        QDir().mkpath(folder);
        closeNow(w);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }
};

HL_TEST(SessionFileTest)
#include "tst_session_file.moc"
