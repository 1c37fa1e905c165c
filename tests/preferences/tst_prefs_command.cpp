// The "Preferences..." command of the application and quitting while the
// preferences window is open.
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/splash_window.h"
#include "manager/manager_window.h"
#include "prefs_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace PrefsFixture;

// Drives the preferences window through a running App instead of opening it directly. The single
// test opens the app, closes the splash window to reach the manager, asks for the command twice,
// edits two fields, quits, and reads the saved file back.
class PrefsCommandTest : public QObject {
    Q_OBJECT

private slots:
    void theCommandShowsOneWindowAndQuittingKeepsItsChanges()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->close();   // hands over to the manager
        // Stopped so that the manager's timer cannot fire between the steps below.
        existing<managerWindow>()->Timer1->stop();

        QVERIFY(app._Preferences_Action());
        QVERIFY(exists<PrefsWindow>());
        PrefsWindow *w = existing<PrefsWindow>();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QVERIFY(app._Preferences_Action());   // the same window again
        QCOMPARE(existing<PrefsWindow>(), w);

        w->TabPanel1->setCurrentIndex(1);
        typeOver(w->compnayNameField, "Quit Co");
        typeOver(w->currencyField, "£");
        QCOMPARE(existing<managerWindow>()->OwnerNameProjects->text(), QString("Quit Co"));

        // No button of the window is pressed, so the file read below gets the two edits by way of
        // quitting.
        QVERIFY(app.quit());
        destroyClosed();
        QVERIFY(!exists<PrefsWindow>());
        const QList<QByteArray> lines = Fixture::read(home.appSupport() + "/Hourloom/Data/Preferences").split('\n');
        // Splitting after the final line feed yields one empty last item, hence 24. Item 8 is
        // therefore the ninth line of the file.
        QCOMPARE(lines.size(), 24);   // 23 lines, each ended
        QCOMPARE(lines.at(8), QByteArray("Quit Co"));
        QCOMPARE(lines.at(13), QByteArray("£"));
        QCOMPARE(lines.at(14), QByteArray("50"));   // the rate the window showed
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(PrefsCommandTest)
#include "tst_prefs_command.moc"
