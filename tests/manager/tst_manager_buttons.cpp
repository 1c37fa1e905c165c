// The picture buttons: press, pointer leaving while held, release.
#include "app/list_box.h"
#include "manager/picture_button.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTabWidget>
#include <QTest>

using namespace ManagerFixture;

namespace {
// Drives a button as the pointer would: "press", "out" (moves off while
// held), "in" (moves back on while held), "release", "leave" (the pointer
// leaves a button that is not held).
void drive(PictureButton *b, const QString &steps)
{
    // The last pointer position is kept between steps, so a release lands where the pointer was
    // left. After "press,out" on a 48 by 48 button that is (63, 24), 15 pixels beyond the right
    // edge.
    QPoint at = b->rect().center();
    for (const QString &step : steps.split(',', Qt::SkipEmptyParts)) {
        if (step == "press") {
            at = b->rect().center();
            QTest::mousePress(b, Qt::LeftButton, {}, at);
        } else if (step == "out") {
            at = QPoint(b->width() + 15, b->height() / 2);
            QTest::mouseMove(b, at);
        } else if (step == "in") {
            at = b->rect().center();
            QTest::mouseMove(b, at);
        } else if (step == "release") {
            QTest::mouseRelease(b, Qt::LeftButton, {}, at);
        } else if (step == "leave") {
            // An enter goes first, so that the leave after it ends a hover that did begin. Both
            // are sent straight to the button; the real pointer is not moved.
            QEnterEvent enter(b->rect().center(), b->mapToGlobal(b->rect().center()),
                              b->mapToGlobal(b->rect().center()));
            QApplication::sendEvent(b, &enter);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(b, &leave);
        } else {
            // qFatal ends the whole program, so a misspelt step cannot pass as a test that did
            // nothing.
            qFatal("unknown step");
        }
    }
}
}

class ManagerButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed.
    void cleanup() { closeManager(); }

    void pressLeaveRelease_data()
    {
        QTest::addColumn<QString>("kind");        // plain, delete, guarded
        QTest::addColumn<bool>("startPressed");   // a delete button starting disabled
        QTest::addColumn<bool>("flagBefore");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("pressedAfter");
        QTest::addColumn<bool>("flagAfter");

        QTest::newRow("plain click") << "plain" << false << false << "press,release" << 1 << false << true;
        QTest::newRow("plain dragged off") << "plain" << false << false << "press,out,release" << 0 << false << false;
        QTest::newRow("plain off and back")
            << "plain" << false << false << "press,out,in,release" << 0 << false << false;
        QTest::newRow("plain moved inside") << "plain" << false << false << "press,in,release" << 1 << false << true;
        QTest::newRow("plain hover leave clears a left-over flag")
            << "plain" << false << true << "leave" << 0 << false << false;
        QTest::newRow("plain two clicks")
            << "plain" << false << false << "press,release,press,release" << 2 << false << true;
        QTest::newRow("delete ready click") << "delete" << false << false << "press,release" << 1 << true << true;
        QTest::newRow("delete ready dragged off")
            << "delete" << false << false << "press,out,release" << 0 << false << false;
        QTest::newRow("delete disabled click") << "delete" << true << false << "press,release" << 1 << true << false;
        QTest::newRow("delete disabled dragged off")
            << "delete" << true << false << "press,out,release" << 1 << true << false;
        QTest::newRow("delete pressed then leave")
            << "delete" << false << false << "press,release,leave" << 1 << false << false;
        QTest::newRow("guarded click") << "guarded" << false << false << "press,release" << 1 << false << true;
        QTest::newRow("guarded dragged off")
            << "guarded" << false << false << "press,out,release" << 0 << false << false;
        QTest::newRow("guarded off and back")
            << "guarded" << false << false << "press,out,in,release" << 0 << false << false;
    }
    void pressLeaveRelease()
    {
        QFETCH(QString, kind);
        QFETCH(bool, startPressed);
        QFETCH(bool, flagBefore);
        QFETCH(QString, steps);
        QFETCH(int, actions);
        QFETCH(bool, pressedAfter);
        QFETCH(bool, flagAfter);

        QWidget host;
        host.resize(200, 100);
        bool flag = flagBefore;
        auto *b = new PictureButton(&host, nullptr, nullptr, &flag, startPressed);
        b->setGeometry(20, 20, 48, 48);
        int ran = 0;
        const auto action = [&ran] { ++ran; };
        b->mouseDown = [b](int, int) { return b->pressRule(); };
        b->mouseExit = [b] { b->leaveRule(); };
        b->mouseUp = [&, b](int, int) {
            if (kind == "plain")
                b->plainRelease(action);
            else if (kind == "delete")
                b->deleteRelease(action);
            else if (kind == "guarded")
                b->guardedRelease(action);
            else
                QFAIL(qPrintable("unknown kind " + kind));
        };
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        drive(b, steps);
        QCOMPARE(ran, actions);
        QCOMPARE(b->showsPressed(), pressedAfter);
        QCOMPARE(flag, flagAfter);
    }

    void pressedPictureWhileHeldNormalAssoonAsLeft()
    {
        QWidget host;
        host.resize(200, 100);
        bool flag = false;
        auto *b = new PictureButton(&host, nullptr, nullptr, &flag);
        b->setGeometry(20, 20, 48, 48);
        b->mouseDown = [b](int, int) { return b->pressRule(); };
        b->mouseExit = [b] { b->leaveRule(); };
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mousePress(b, Qt::LeftButton);
        QVERIFY(b->showsPressed());
        QVERIFY(flag);
        QTest::mouseMove(b, QPoint(5, 5));   // still on it
        QVERIFY(b->showsPressed());
        QTest::mouseMove(b, QPoint(60, 5));   // off it
        QVERIFY(b->showsNormal());
        QVERIFY(!flag);
        QTest::mouseMove(b, QPoint(5, 5));   // back on: nothing happens
        QVERIFY(b->showsNormal());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Shows on the real window that projectButtonPushed belongs to no single button: clicks on
    // addCanvas and ListCanvas set it, and a leave of ImportCanvas or a change of tab clears it.
    void managerButtonsShareTheirFlags()
    {
        TempHome home;
        // Locals are destroyed in reverse order, so this one ends while the home folder object
        // still exists. Keep it below home.
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The pressed picture is also the disabled look of a delete button; with no row selected
        // both start with it.
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
        QVERIFY(w->deleteUserCanvas->showsPressed());
        QVERIFY(w->addCanvas->showsNormal());
        QVERIFY(w->ReportCanvas->showsNormal());

        // A release on one button leaves the group's flag set; a leave of
        // another button of the group clears it.
        drive(w->addCanvas, "press,release");
        QVERIFY(w->projectButtonPushed);
        // No leave is sent here: changing the tab must clear the flag by itself.
        w->TabPanel1->setCurrentIndex(1);
        QVERIFY(!w->projectButtonPushed);
        ScriptedDialogs dialogs;
        // The answer has to be queued before the click, since the dialog comes up while drive is
        // still in its release step.
        dialogs.saveFile({});   // the client list asks where to save it: cancelled
        drive(w->ListCanvas, "press,release");
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(w->projectButtonPushed);
        drive(w->ImportCanvas, "leave");
        QVERIFY(!w->projectButtonPushed);

        // A button held down on one tab is not pressed any more after a switch.
        drive(w->addUserCanvas, "press");
        QVERIFY(w->projectButtonPushed);
        w->TabPanel1->setCurrentIndex(0);
        QVERIFY(!w->projectButtonPushed);
        QVERIFY(!w->deleteButtonPressed);
        QTest::mouseRelease(w->addUserCanvas, Qt::LeftButton);

        // The report button: dragged off, nothing, and its normal picture.
        drive(w->ReportCanvas, "press,out,release");
        QVERIFY(w->ReportCanvas->showsNormal());
        QVERIFY(!w->deleteButtonPressed);
    }

    // The "delete disabled" rows above show that such a button still runs its action on release.
    // What keeps the project untouched here must therefore be the manager's own handler, which has
    // to end before asking anything.
    void deleteButtonWithoutSelectionAsksNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        ScriptedDialogs dialogs;
        drive(w->DeleteProjectCanvas, "press,release");
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().isEmpty());
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
        QVERIFY(!w->deleteButtonPressed);
        // Left true, this would keep later activations from rebuilding the list.
        QVERIFY(!gDeleteOn);
        QCOMPARE(w->ProjectListBox->rowCount(), 1);
    }

    void deleteButtonDraggedOffDeletesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString file = addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        w->ProjectListBox->setSelectedRow(0);
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
        ScriptedDialogs dialogs;
        drive(w->DeleteProjectCanvas, "press,out,release");
        QVERIFY(dialogs.seen().isEmpty());
        QVERIFY(QFile::exists(file));
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
    }
};

HL_TEST(ManagerButtonsTest)
#include "tst_manager_buttons.moc"
