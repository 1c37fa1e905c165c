// Start-up, the application's events and quitting: where the data lives,
// the preferences that cannot be read, the splash handing over to the
// manager window, the commands App answers, and the order of quitting.
#include "app/about_window.h"
#include "app/app.h"
#include "app/canvas.h"
#include "app/data_location.h"
#include "app/dialogs.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/product.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "app/splash_window.h"
#include "app/ticks.h"
#include "manager/manager_window.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
const QString kProjectName = "0|2024-03-01|Acme|Website|1001";
// Text of the message that the manager's `Timer1_Action` brings up in the first-run test. Where a
// test has no use for it, the manager's `Timer1` is stopped, so that the message does not turn up
// unscripted.
const QString kHint = "A User Guide is available under the Help menu.";

// A null receiver covers objects of the whole application. Qt holds back `deleteLater` until
// control returns to an event loop, and a test function does not return to one between its steps;
// asking for this event type by name carries the deletions out at once.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes and deletes every window a test left behind; any dialog that
// comes up meanwhile is cancelled.
void closeEverything()
{
    // The default answer keeps a closing window from waiting for a user who is not there. The
    // answerer that was installed before is kept and put back at the end.
    const Dialogs::Answerer previous = Dialogs::setAnswerer([](const Dialogs::Request &) { return Dialogs::Answer{}; });
    // Project windows save as they close, into a program folder that has
    // gone with the test's home by now: they are only deleted.
    QList<QPointer<QWidget>> windows;
    // Deleting one window can take others with it, so the list holds guarded pointers: an entry
    // that died on the way reads as null and is skipped.
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget> &w : windows)
        if (w && qobject_cast<SessionWindow *>(w.data()))
            delete w.data();
    // The list is taken anew because the deletions above changed it. Manager windows are closed
    // even when hidden, since start-up creates one behind the splash and a failed test can leave
    // it there.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && (w->isVisible() || qobject_cast<managerWindow *>(w)))
            w->close();
    // Closed windows may only be marked for deletion. Left pending, they would still be found by
    // `exists<>()` in the next test.
    flushDeletes();
    Dialogs::setAnswerer(previous);
    gFrontWindow.clear();
}

// Counts line ends, not lines: "a\nb\n" gives 2, but "a\nb" gives 1. A file of 23 therefore has
// its last line terminated, or holds an unterminated rest after it.
int lineCount(const QString &path)
{
    return int(Fixture::read(path).count('\n'));
}

// A project window with a running session whose user answers the close
// question with `refuse`; it keeps no project file.
struct AskingSession : SessionWindow {
    // Refuses by default, the case in which a quit must stop. Tests that need a project window
    // merely to be present pass false, so that it closes without resistance.
    explicit AskingSession(bool refuseClosing = true) : refuse(refuseClosing) {}
    // Read at each close, so a test can change the user's mind between two attempts on the same
    // window.
    bool refuse = true;
    int asked = 0;
    // The base class is not called, so SessionWindow's own handling of a close does not run.
    // Ignoring the event makes `close()` return false and leaves the window open; `asked` counts
    // both outcomes.
    void closeEvent(QCloseEvent *e) override
    {
        ++asked;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// Stands in for the browser. QDesktopServices calls the slot by its name, "open", for the scheme
// it was registered with, so a test sees the address and nothing is launched.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
}

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        closeEverything();
        ListFile::clearProtection();
    }

    // An existing Dropbox folder is not enough to be chosen: it must already contain Hourloom.
    // Hence `dropboxWins` equals `inDropbox` in these rows, whatever Application Support holds.
    void rootFolderChoice_data()
    {
        QTest::addColumn<bool>("inAppSupport");
        QTest::addColumn<bool>("dropbox");
        QTest::addColumn<bool>("inDropbox");
        QTest::addColumn<bool>("dropboxWins");
        QTest::newRow("first run") << false << false << false << false;
        QTest::newRow("Application Support only") << true << false << false << false;
        QTest::newRow("Dropbox without Hourloom") << false << true << false << false;
        QTest::newRow("Dropbox only") << false << true << true << true;
        QTest::newRow("both: Dropbox wins") << true << true << true << true;
    }
    void rootFolderChoice()
    {
        QFETCH(bool, inAppSupport);
        QFETCH(bool, dropbox);
        QFETCH(bool, inDropbox);
        QFETCH(bool, dropboxWins);
        TempHome home;
        const QString appSupport = home.appSupport();
        const QString box = home.path() + "/Dropbox";
        if (inAppSupport)
            Fixture::write(appSupport + "/Hourloom/0|2024-01-01|A|Local|1", "");
        if (dropbox)
            QDir().mkpath(box);
        if (inDropbox)
            Fixture::write(box + "/Hourloom/0|2024-01-01|B|Shared|2", "");

        // The choice depends on what is on disk at this moment, so the folders of the row have to
        // be in place before the call.
        QVERIFY(DataLocation::setUp());
        const QString root = dropboxWins ? box : appSupport;
        QCOMPARE(gRootFolder, root);
        QCOMPARE(gHRLFolder, root + "/Hourloom");
        QCOMPARE(gDataFolder, root + "/Hourloom/Data");
        QVERIFY(QFileInfo(gDataFolder).isDir());
        // A Dropbox folder that was passed over must stay empty, and one that does not exist must
        // not be made. Where both places hold a program folder, the losing one gets no Data
        // folder.
        if (dropbox && !inDropbox)
            QCOMPARE(QDir(box).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (!dropbox)
            QVERIFY(!QFileInfo::exists(box));
        if (dropboxWins && inAppSupport)
            QVERIFY(!QFileInfo::exists(appSupport + "/Hourloom/Data"));
    }

    // A program folder without Data is completed in place; the project file beside it keeps its
    // contents.
    void missingDataFolderIsCreated()
    {
        TempHome home;
        Fixture::write(home.appSupport() + "/Hourloom/0|2024-01-01|A|P|1", "x\n");
        QVERIFY(DataLocation::setUp());
        QVERIFY(QFileInfo(home.appSupport() + "/Hourloom/Data").isDir());
        QCOMPARE(Fixture::read(home.appSupport() + "/Hourloom/0|2024-01-01|A|P|1"), QByteArray("x\n"));
    }

    // A rename cut off by a crash is finished before anything lists the
    // projects, and only when its note describes one.
    void startUpFinishesARenameCutOffByACrash_data()
    {
        QTest::addColumn<bool>("newIsALink");
        QTest::newRow("new file in place") << false;
        QTest::newRow("new name a link to the old file") << true;
    }
    void startUpFinishesARenameCutOffByACrash()
    {
        QFETCH(bool, newIsALink);
        TempHome home;
        ScriptedDialogs dialogs;
        const QString folder = home.appSupport() + "/Hourloom";
        const QString previous = "0|2024-03-05|Acme|Website|100001";
        const QString renamed = "2|2024-03-05|Acme|Website|100001";
        const QByteArray project = "#####\n0\n100001\n$10.00\n#####\n\n#####\n50.00\n";
        Fixture::write(folder + "/" + previous, project);
        if (newIsALink)
            QVERIFY(QFile::link(previous, folder + "/" + renamed));
        else
            Fixture::write(folder + "/" + renamed, "#####\n2\n100001\n$10.00\n#####\n\n#####\n50.00\n");
        Fixture::write(folder + "/.hourloom-rename", (previous + "\n" + renamed + "\n").toUtf8());
        App app;
        QVERIFY(app.Event_Open());
        QCOMPARE(QFileInfo::exists(folder + "/" + previous), newIsALink);
        QVERIFY(QFileInfo(folder + "/" + renamed).isFile());
        QVERIFY(!QFileInfo::exists(folder + "/.hourloom-rename"));
        if (newIsALink)
            QCOMPARE(Fixture::read(folder + "/" + previous), project);
    }

    void firstRunOpensSplashThenManager()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        QCOMPARE(gDataFolder, home.appSupport() + "/Hourloom/Data");
        QVERIFY(QFileInfo(gDataFolder).isDir());
        QCOMPARE(gCurrency, QString("$"));

        QVERIFY(exists<managerWindow>());
        managerWindow *manager = existing<managerWindow>();
        // The manager is created before the splash hands over: it counts as open in `gManagerOpen`
        // while still hidden.
        QVERIFY(!manager->isVisible());
        QVERIFY(gManagerOpen);
        QVERIFY(exists<SplashWindow>());
        SplashWindow *splash = existing<SplashWindow>();
        QVERIFY(splash->isVisible());
        QVERIFY(gSplashOpen);
        QCOMPARE(splash->windowTitle(), QString("About Hourloom"));
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->Timer1->interval(), 1500);
        QVERIFY(splash->Timer1->isSingleShot());

        // Becoming active while the splash is up changes nothing.
        app.Event_Activate();
        QVERIFY(!manager->isVisible());

        splash->Timer1_Action();
        QVERIFY(!gSplashOpen);
        QVERIFY(manager->isVisible());
        QVERIFY(manager->Timer1->isActive());
        QVERIFY(manager->Timer1->isSingleShot());
        QCOMPARE(manager->Timer1->interval(), 250);
        // The action has closed the splash, but the object lives on until its deferred deletion is
        // carried out.
        flushDeletes();
        QVERIFY(!exists<SplashWindow>());

        // The message has to be scripted before the action that shows it. The timer is stopped
        // first, so that the action runs once, by the direct call, and not again after 250 ms.
        dialogs.message(kHint);
        manager->Timer1->stop();
        manager->Timer1_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void splashClosedEarlyStillHandsOver()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        app.quitWhenLastWindowCloses();
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->close();
        QVERIFY(!gSplashOpen);
        QVERIFY(existing<managerWindow>()->isVisible());
        QVERIFY(existing<managerWindow>()->Timer1->isActive());
        // Stopped before events are processed, or the timer could fire there and bring up a
        // message this test has not scripted.
        existing<managerWindow>()->Timer1->stop();
        // At the handover one window closes as another appears. The check must find the manager
        // and not take the splash for the last window.
        QCoreApplication::processEvents();   // the check of the last window runs
        QVERIFY(!app.hasQuit());
    }

    void quitWhileTheSplashIsUp()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        // Quitting may delete the manager or merely close it. The guarded pointer lets the check
        // below accept either.
        QPointer<managerWindow> manager = existing<managerWindow>();
        SplashWindow *splash = existing<SplashWindow>();
        splash->activateWindow();
        // Shortcuts reach only the active window, so the key press has to wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(splash));
        QTest::keyClick(splash, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(app.hasQuit());
        QVERIFY(!gSplashOpen);
        QVERIFY(!gManagerOpen);
        QVERIFY(!manager || !manager->isVisible());
        QCOMPARE(lineCount(gDataFolder + "/Preferences"), 23);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The file is there but cannot be read (a folder stands in its place):
    // no window, nothing written, the reason on stderr and in a message box,
    // and the program ends with status 1.
    void unreadablePreferencesEndTheRun()
    {
        TempHome home;
        const QString data = home.appSupport() + "/Hourloom/Data";
        QVERIFY(QDir().mkpath(data + "/Preferences"));
        const QString clients = Fixture::write(data + "/Clients", "Acme@#@Ann@#@\n");
        ScriptedDialogs dialogs;
        dialogs.message("cannot read its preferences file");
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("cannot read the preferences file .*/Hourloom/Data/Preferences: .+"));
        App app;
        QVERIFY(!app.Event_Open());
        QCOMPARE(app.exitStatus(), 1);
        QVERIFY(gQuiting);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(0).explanation.contains(data + "/Preferences"));
        QVERIFY(!exists<managerWindow>());
        QVERIFY(!exists<SplashWindow>());
        QVERIFY(!gManagerOpen);
        app.Event_Close();
        QVERIFY(QFileInfo(data + "/Preferences").isDir());
        QCOMPARE(Fixture::read(clients), QByteArray("Acme@#@Ann@#@\n"));
        QCOMPARE(QDir(data).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList({"Clients", "Preferences"}));
    }

    // Another computer saved its preferences into the shared folder while
    // this program ran: quitting writes over them only when a setting
    // changed here, and then keeps theirs and says where.
    void quittingOverPreferencesChangedElsewhere_data()
    {
        QTest::addColumn<bool>("changedHere");
        QTest::newRow("nothing changed here") << false;
        QTest::newRow("a setting changed here") << true;
    }
    void quittingOverPreferencesChangedElsewhere()
    {
        QFETCH(bool, changedHere);
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        const QString prefs = gDataFolder + "/Preferences";
        const QByteArray theirs = Fixture::lines({"77", "false", "", "Other computer"});
        Fixture::write(prefs, theirs);
        if (changedHere) {
            gName = "Ann Lee";
            dialogs.message("was changed by another program");
        }
        QVERIFY(app.quit());
        QCOMPARE(app.exitStatus(), 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QStringList kept = QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
        if (!changedHere) {
            QCOMPARE(Fixture::read(prefs), theirs);
            QVERIFY(kept.isEmpty());
            return;
        }
        QCOMPARE(Fixture::read(prefs).split('\n').value(3), QByteArray("Ann Lee"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + kept.first()), theirs);
        QVERIFY(dialogs.seen().last().explanation.contains(kept.first()));
    }

    void programFolderThatCannotBeMadeEndsTheRun()
    {
        TempHome home;
        // A plain file occupies the program folder's path, so no Data folder can be created
        // beneath it.
        Fixture::write(home.appSupport() + "/Hourloom", "not a folder");
        ScriptedDialogs dialogs;
        dialogs.message("cannot create its data folder");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot create the data folder"));
        App app;
        QVERIFY(!app.Event_Open());
        QCOMPARE(app.exitStatus(), 1);
        QVERIFY(!exists<managerWindow>());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void activationBringsBackTheManagerWhenNoProjectIsCurrent()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->Timer1_Action();
        existing<managerWindow>()->Timer1->stop();
        flushDeletes();

        // The user closed the manager window; it comes back anew.
        QPointer<managerWindow> first = existing<managerWindow>();
        // Unlike the hidden manager further down, this one is really destroyed, so the activation
        // has to create a new window.
        first->close();
        flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(!gManagerOpen);
        app.Event_Activate();
        QVERIFY(exists<managerWindow>());
        QVERIFY(existing<managerWindow>()->isVisible());
        QVERIFY(gManagerOpen);

        // A current project window keeps it where it is.
        existing<managerWindow>()->hide();
        auto *project = new AskingSession(false);
        project->show();
        // Set by hand, as `Event_Activate` goes by this pointer. The project window stays visible
        // after the pointer is cleared below, and the manager returns all the same: a visible
        // project alone does not hold it back.
        gFrontWindow = project;
        app.Event_Activate();
        QVERIFY(!existing<managerWindow>()->isVisible());
        gFrontWindow.clear();   // a project window closed
        app.Event_Activate();
        QVERIFY(existing<managerWindow>()->isVisible());
    }

    void appCommandsWorkFromEveryWindow()
    {
        TempHome home;
        // Makes the folders without `Event_Open`, so neither splash nor manager exists and the
        // commands must create their windows themselves.
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        App app;
        UrlRecorder urls;
        QDesktopServices::setUrlHandler("https", &urls, "open");

        auto *project = new AskingSession(false);
        MainMenuBar::create(project);
        project->show();
        project->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(project));

        QVERIFY(MainMenuBar::dispatch("About"));
        AboutWindow *about = existing<AboutWindow>();
        QVERIFY(about && about->isVisible());
        QVERIFY(MainMenuBar::dispatch("About"));
        QCOMPARE(existing<AboutWindow>(), about);
        // `existing<>()` returning the same pointer would not reveal a second window, so the
        // top-level windows are counted as well.
        int aboutWindows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            aboutWindows += qobject_cast<AboutWindow *>(w) ? 1 : 0;
        QCOMPARE(aboutWindows, 1);

        QVERIFY(!exists<managerWindow>());
        QVERIFY(MainMenuBar::dispatch("WindowManagerWindow"));
        QVERIFY(exists<managerWindow>());
        QVERIFY(existing<managerWindow>()->isVisible());

        MainMenuBar::item("UserGuide")->trigger();
        // Unregistered before the comparison, because a failing QCOMPARE returns at once and would
        // skip it.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(urls.opened, QList<QUrl>({QUrl(Product::kUserGuideAddress)}));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aboutWindowForm()
    {
        AboutWindow *about = single<AboutWindow>();
        QCOMPARE(about->windowTitle(), QString());
        QCOMPARE(about->size(), QSize(428, 168));
        QCOMPARE(about->Canvas1->geometry(), QRect(27, 16, 132, 132));
        QCOMPARE(about->Canvas1->backdrop(), Pictures::HourloomIconNoComputer22());
        QCOMPARE(about->AppNameLabel->text(), QString("Hourloom"));
        QCOMPARE(about->AppNameLabel->geometry(), QRect(163, 33, 245, 56));
        QCOMPARE(about->AppNameLabel->font().pixelSize(), 32);
        QCOMPARE(about->Label2->text(), QString("v2.6.6"));
        QCOMPARE(about->Label2->geometry(), QRect(183, 112, 200, 20));
        QCOMPARE(about->Label2->palette().color(QPalette::WindowText), QColor(76, 76, 76));
        QVERIFY(!(about->windowFlags() & Qt::WindowMinMaxButtonsHint));
        about->close();
    }

    void aboutWindowTitleBarShowsNoName()
    {
        // An empty title would make the window system show the program's
        // name in the title bar; it must show nothing.
        AboutWindow *about = single<AboutWindow>();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The native window exists only once the widget has been shown. Its title must be blank
        // but not empty, for instance a single space, while the widget's own title stays empty.
        QVERIFY(about->windowHandle());
        QVERIFY(!about->windowHandle()->title().isEmpty());
        QVERIFY(about->windowHandle()->title().trimmed().isEmpty());
        QCOMPARE(about->windowTitle(), QString());
        about->close();
    }

    void splashWindowForm()
    {
        TempHome home;
        home.makeProgramFolders();
        SplashWindow *splash = single<SplashWindow>();
        QCOMPARE(splash->size(), QSize(610, 425));
        QCOMPARE(splash->StaticText2->text(), QString("v2.6.6"));
        QCOMPARE(splash->StaticText2->geometry(), QRect(209, 345, 197, 20));
        QCOMPARE(splash->StaticText2->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(splash->Canvas2->geometry(), QRect(156, 20, 304, 292));
        QCOMPARE(splash->Canvas1->geometry(), QRect(61, 232, 495, 113));
        QCOMPARE(splash->Canvas2->backdrop(), Pictures::HourloomIconNoComputer2());
        QCOMPARE(splash->Canvas1->backdrop(), Pictures::HourloomWords2());
        // back to front: the words lie in front of the picture
        const QObjectList kids = splash->children();
        // Qt paints siblings in the order of the child list, so a higher index lies further in
        // front: StaticText2 at the back, then Canvas2, then Canvas1.
        QVERIFY(kids.indexOf(splash->Canvas1) > kids.indexOf(splash->Canvas2));
        QVERIFY(kids.indexOf(splash->Canvas2) > kids.indexOf(splash->StaticText2));
        QVERIFY(splash->Timer1->isActive());
        // A running timer would hand over to the manager window, and so would closing the splash.
        // It is therefore stopped and deleted without a close.
        splash->Timer1->stop();
        splash->deleteLater();
    }

    void ctrlQWritesThePreferencesAndClosesTheManager()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->Timer1_Action();
        managerWindow *manager = existing<managerWindow>();
        manager->Timer1->stop();
        QVERIFY(QTest::qWaitForWindowActive(manager));
        // A value set after start-up. Finding it on the first line of the file shows that the
        // preferences are written from the globals as they stand at the quit.
        gInvoiceNumber = 31;
        QTest::keyClick(manager, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(app.hasQuit());
        QCOMPARE(app.exitStatus(), 0);
        QVERIFY(!gManagerOpen);
        const QString prefs = gDataFolder + "/Preferences";
        QCOMPARE(lineCount(prefs), 23);
        QVERIFY(Fixture::read(prefs).startsWith("31\nfalse\n"));
    }

    void aProjectWindowCanStopTheQuit()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->Timer1_Action();
        existing<managerWindow>()->Timer1->stop();
        flushDeletes();
        auto *running = new AskingSession;
        running->show();
        const QString prefs = gDataFolder + "/Preferences";

        // The refusal must come before anything irreversible: the manager is still open and
        // visible, and no preferences file exists. Project windows are thus asked before the
        // manager closes and the preferences are written.
        QVERIFY(!app.quit());
        QCOMPARE(running->asked, 1);
        QVERIFY(running->isVisible());
        QVERIFY(!app.hasQuit());
        QVERIFY(gManagerOpen);
        QVERIFY(existing<managerWindow>()->isVisible());
        QVERIFY(!QFile::exists(prefs));

        running->refuse = false;
        // The second attempt goes through the menu command and asks the same window again, which
        // brings `asked` to 2.
        MainMenuBar::dispatch("FileQuit");
        QVERIFY(app.hasQuit());
        QCOMPARE(running->asked, 2);
        QVERIFY(!gManagerOpen);
        QCOMPARE(lineCount(prefs), 23);
    }

    // Quit from the menu with a paused stopwatch: asked, and Cancel keeps the
    // window and its time; "Close" lets the quit go on.
    void aPausedSessionAsksBeforeTheQuit()
    {
        TempHome home;
        Ticks::useManualClock(true);
        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->Timer1_Action();
        existing<managerWindow>()->Timer1->stop();
        flushDeletes();
        QPointer<SessionWindow> project = new SessionWindow;
        project->setTitle("Website");
        project->show();
        QTest::mouseClick(project->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(75);
        QTest::mouseClick(project->startButton, Qt::LeftButton);   // Pause

        dialogs.confirm("There is a session paused. Are you sure you want to close the project?", false);
        MainMenuBar::dispatch("FileQuit");
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(0).explanation.contains("(00:01:15) will be lost"));
        QVERIFY(!app.hasQuit());
        QVERIFY(project && project->isVisible());
        QCOMPARE(project->startButton->text(), QString("Resume"));
        QCOMPARE(project->secondsField->text(), QString("15"));

        dialogs.confirm("There is a session paused.", true);
        MainMenuBar::dispatch("FileQuit");
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(app.hasQuit());
        flushDeletes();
        QVERIFY(project.isNull());
        Ticks::useManualClock(false);
    }

    void closingTheLastWindowQuits()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        App app;
        app.quitWhenLastWindowCloses();
        QVERIFY(app.Event_Open());
        existing<SplashWindow>()->Timer1_Action();   // the splash closes: the manager is up
        existing<managerWindow>()->Timer1->stop();
        QCoreApplication::processEvents();   // the check of the last window runs
        QVERIFY(!app.hasQuit());

        auto *project = new AskingSession(false);
        project->show();
        // Closing the manager is not quitting while a project window is open, so the preferences
        // are not written yet. Only the project's close, which leaves no window, ends the program
        // and writes them.
        existing<managerWindow>()->close();
        QCoreApplication::processEvents();   // the check of the last window runs
        QVERIFY(!app.hasQuit());
        const QString prefs = gDataFolder + "/Preferences";
        QVERIFY(!QFile::exists(prefs));

        project->close();
        QCoreApplication::processEvents();   // the check of the last window runs
        QVERIFY(app.hasQuit());
        QCOMPARE(lineCount(prefs), 23);
    }

    // What a cut-off switch left that holds bytes found nowhere else stays,
    // and the user is told at start-up; what is whole elsewhere goes.
    void startUpKeepsWhatItCannotProveIsACopy_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("old folder, same bytes") << ".Hourloom-moved-abc123" << QByteArray("same\n") << false;
        QTest::newRow("old folder, other bytes") << ".Hourloom-moved-abc123" << QByteArray("newer\n") << true;
        QTest::newRow("old folder, other bytes of that length")
            << ".Hourloom-moved-abc123" << QByteArray("sane\n") << true;
        QTest::newRow("copy under way, the start") << ".Hourloom-moving-x1y2z3" << QByteArray("sa") << true;
        QTest::newRow("copy under way, longer") << ".Hourloom-moving-x1y2z3" << QByteArray("same\nmore\n") << true;
        QTest::newRow("taken back, same") << ".Hourloom-undo-qwerty" << QByteArray("same\n") << false;
    }
    void startUpKeepsWhatItCannotProveIsACopy()
    {
        QFETCH(QString, leftover);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kept);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProjectName, "same\n");
        const QString dropbox = home.path() + "/Dropbox";
        const QString left = dropbox + "/" + leftover;
        Fixture::write(left + "/" + kProjectName, bytes);
        Fixture::write(left + "/Data/Clients", "");
        Fixture::write(gDataFolder + "/Clients", "");

        ScriptedDialogs d;
        if (kept)
            d.message("cut off");
        App app;
        QVERIFY(app.Event_Open());
        QVERIFY(!QFileInfo::exists(left));   // removed, or kept under the name that says it was told
        QCOMPARE(QFileInfo::exists(left + ".kept"), kept);
        if (kept) {
            QCOMPARE(Fixture::read(left + ".kept/" + kProjectName), bytes);
            QVERIFY(d.seen().at(0).explanation.contains(left + ".kept"));
        }
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kProjectName), QByteArray("same\n"));
        QVERIFY2(d.ok(), d.failures());
    }

    // A switch is made by a running copy, so what it leaves holds that
    // run's lock file, while the folder in use has this run's: the lock
    // says nothing of the data, and the leftover still goes.
    void aLeftoverHoldingAnEndedRunsLockFileGoes_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<QString>("lockFile");
        const QString lock = Folders::lockFileName();
        QTest::newRow("old folder") << ".Hourloom-moved-abc123" << lock;
        QTest::newRow("copy under way") << ".Hourloom-moving-x1y2z3" << lock;
        QTest::newRow("copy cut off in the lock file") << ".Hourloom-moving-x1y2z3"
                                                       << "." + lock + ".a1b2c3" + SafeFile::kCopySuffix;
        QTest::newRow("taken back") << ".Hourloom-undo-qwerty" << lock;
    }
    void aLeftoverHoldingAnEndedRunsLockFileGoes()
    {
        QFETCH(QString, leftover);
        QFETCH(QString, lockFile);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProjectName, "same\n");
        Fixture::write(gDataFolder + "/Clients", "");
        const QString left = home.path() + "/Dropbox/" + leftover;
        Fixture::write(left + "/" + kProjectName, "same\n");
        Fixture::write(left + "/Data/Clients", "");
        Fixture::write(left + "/Data/" + lockFile, "999999\nhourloom\n" + QSysInfo::machineHostName().toUtf8() + "\n");

        ScriptedDialogs d;   // nothing to tell
        App app;
        QVERIFY(app.Event_Open());
        QVERIFY(!QFileInfo::exists(left));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kProjectName), QByteArray("same\n"));
        QVERIFY2(d.ok(), d.failures());
    }

    // Only a lock file at its own place is passed over: a file of that name
    // elsewhere in the leftover is compared as any other.
    void aLeftoverFileNamedLikeALockFileIsCompared()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProjectName, "same\n");
        const QString left = home.path() + "/Dropbox/.Hourloom-moved-abc123";
        Fixture::write(left + "/" + kProjectName, "same\n");
        Fixture::write(left + "/" + Folders::lockFileName(), "notes of my own\n");

        ScriptedDialogs d;
        d.message("cut off");
        App app;
        QVERIFY(app.Event_Open());
        QCOMPARE(Fixture::read(left + ".kept/" + Folders::lockFileName()), QByteArray("notes of my own\n"));
        QVERIFY2(d.ok(), d.failures());
    }
};

HL_TEST(StartUpTest)
#include "tst_start_up.moc"
