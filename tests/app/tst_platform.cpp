// The small platform layers: tick counter, dialog seam, single windows, anchors.
#include "app/dialogs.h"
#include "app/form.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
class Lonely : public QWidget {
public:
    Lonely() { setObjectName("Lonely"); }
};
}

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // A second is 60 ticks, so 90 seconds give 5400. Switching the manual clock on again sets it
    // back to 0, which lets each test start from a known time.
    void manualTicksMoveOnlyWhenAdvanced()
    {
        Ticks::useManualClock(true);
        QCOMPARE(Ticks::now(), 0);
        Ticks::advanceSeconds(90);
        QCOMPARE(Ticks::now(), 90 * 60);
        Ticks::useManualClock(true);
        QCOMPARE(Ticks::now(), 0);
    }

    void timersRunOnTheManualClock()
    {
        Ticks::useManualClock(true);
        QStringList fired;
        QTimer restore, hint, tick;
        restore.setSingleShot(true);
        hint.setSingleShot(true);
        connect(&restore, &QTimer::timeout, this, [&] { fired << "restore"; });
        connect(&hint, &QTimer::timeout, this, [&] { fired << "hint"; });
        connect(&tick, &QTimer::timeout, this, [&] { fired << "tick"; });
        Ticks::startTimer(&hint, 250);
        Ticks::startTimer(&restore, 50);
        Ticks::startTimer(&tick, 1000);
        QVERIFY(hint.isActive() && restore.isActive() && tick.isActive());
        QCOMPARE(restore.interval(), 50);

        Ticks::advance(2);   // 33 ms: nothing is due
        QCOMPARE(fired, QStringList());
        Ticks::advance(13);   // 250 ms: both single shots, in the order they were due
        QCOMPARE(fired, QStringList({"restore", "hint"}));
        QVERIFY(!restore.isActive() && !hint.isActive());
        Ticks::advanceSeconds(3);   // a repeating timer fires once for a late advance
        QCOMPARE(fired.count("tick"), 1);
        QVERIFY(tick.isActive());
        Ticks::advanceSeconds(1);
        QCOMPARE(fired.count("tick"), 2);

        // A stopped timer does not fire; a restarted one counts from its restart.
        Ticks::startTimer(&restore);
        restore.stop();
        Ticks::startTimer(&hint);
        Ticks::advance(10);
        Ticks::startTimer(&hint);
        Ticks::advance(10);
        QCOMPARE(fired.count("restore"), 1);
        QCOMPARE(fired.count("hint"), 1);
        Ticks::advance(5);
        QCOMPARE(fired.count("hint"), 2);
        tick.stop();
    }

    void scriptedDialogsAnswerInOrder()
    {
        ScriptedDialogs d;
        // Each answer is tied to a piece of the question's text and is used once, so the same
        // question gets true first and then false.
        d.confirm("delete this", true).confirm("delete this", false).chooseFolder("/tmp/x");
        QVERIFY(Dialogs::confirm(nullptr, "Are you sure you want to delete this item?", {}, "Delete"));
        QVERIFY(!Dialogs::confirm(nullptr, "Are you sure you want to delete this item?", {}, "Delete"));
        QCOMPARE(Dialogs::chooseFolder(nullptr, "t", "p", "/"), QString("/tmp/x"));
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().at(0).action, QString("Delete"));
    }

    // Every confirmation asks before something is lost (a row, a project, a
    // client, the stopwatch's time): Return must not be the one key that
    // loses it. Escape cancels too; the action needs its own button.
    void theRealConfirmationAnswersReturnAndEscapeWithCancel_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void theRealConfirmationAnswersReturnAndEscapeWithCancel()
    {
        QFETCH(int, key);
        const Dialogs::Answerer scripted = Dialogs::setAnswerer({});
        QString defaultCaption;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->defaultButton())
                defaultCaption = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key(key));
        });
        const bool accepted = Dialogs::confirm(nullptr,
                                               "There is a session running. Are you sure you want to "
                                               "close the project?",
                                               {}, "Close");
        Dialogs::setAnswerer(scripted);
        QVERIFY(!accepted);
        QVERIFY2(defaultCaption != "Close", qPrintable(defaultCaption));
    }

    void theRealConfirmationAnswersItsActionButton()
    {
        const Dialogs::Answerer scripted = Dialogs::setAnswerer({});
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons())
                if (b->text() == "Delete")
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        const bool accepted = Dialogs::confirm(nullptr, "Are you sure you want to delete this item?", {}, "Delete");
        Dialogs::setAnswerer(scripted);
        QVERIFY(accepted);
    }

    // With no answer prepared, the message itself is the failure. The test passes because ok() is
    // false.
    void scriptedDialogsCatchTheUnexpected()
    {
        ScriptedDialogs d;
        Dialogs::message(nullptr, "surprise");
        QVERIFY(!d.ok());
    }

    void singleWindowIsCreatedOnceAndAnewAfterClosing()
    {
        QVERIFY(!exists<Lonely>());
        Lonely *a = single<Lonely>();
        QVERIFY(exists<Lonely>());
        QCOMPARE(single<Lonely>(), a);
        a->close();   // deletes itself
        // Closing only schedules the deletion, and no event loop runs here to carry it out.
        // Without this line the old window would still exist. Its pointer must not be used
        // afterwards, nor compared with the new one, since the address may be reused.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<Lonely>());
        Lonely *b = single<Lonely>();
        QVERIFY(b != nullptr);
        b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void anchorsKeepDistancesToTheirEdges()
    {
        QWidget parent;
        // The design size must be set before the labels are made, as their edge distances are
        // taken from it.
        Form::setDesignSize(&parent, {400, 300});
        parent.resize(400, 300);
        auto *fixed = Form::label(&parent, "fixed", {10, 10, 50, 20}, Form::LT, "a");
        auto *right = Form::label(&parent, "right", {330, 10, 60, 20}, Form::TR, "b");
        auto *stretch = Form::label(&parent, "stretch", {10, 40, 380, 250}, Form::LTRB, "c");
        parent.show();
        parent.resize(500, 400);
        QCOMPARE(fixed->geometry(), QRect(10, 10, 50, 20));
        // The gap on the right is 400 - 330 - 60 = 10, so at width 500 the label moves to 500 - 10
        // - 60 = 430. The stretched label keeps all four gaps and becomes 500 - 20 = 480 wide and
        // 400 - 40 - 10 = 350 high.
        QCOMPARE(right->geometry(), QRect(430, 10, 60, 20));
        QCOMPARE(stretch->geometry(), QRect(10, 40, 480, 350));
        QCOMPARE(stretch->objectName(), QString("stretch"));
    }
};

HL_TEST(PlatformTest)
#include "tst_platform.moc"
