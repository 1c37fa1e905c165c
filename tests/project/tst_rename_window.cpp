// The Rename Project window, driven as the user drives it.
#include "app/globals.h"
#include "app/single_window.h"
#include "project/rename_window.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Types into and clicks the real Rename Project window, then checks the title of the project
// window it serves and whether the rename window is still there. Each test sets up a temporary
// home with its program folders first, then opens project windows and asks RenameWindow::openFor
// for the window under test. Closed windows are only deleted later, so tests call settle() before
// asking whether one still exists. Project windows are closed and flushed before the temporary
// home goes out of scope at the end of a test.
SessionWindow *projectWindow(const QString &title)
{
    auto *w = new SessionWindow();
    w->setTitle(title);
    w->show();
    return w;
}

// Qt normally deletes a deleteLater() object when control returns to the event loop, which doesn't
// happen inside a test function. Sending the posted DeferredDelete events by hand makes the
// deletion happen now. Other kinds of posted events stay queued.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAndForget(SessionWindow *w)
{
    w->closeWithoutAsking();
    settle();
}

}

class RenameWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // A failed check returns from its test at once and can leave the rename window open. As
        // openFor() reuses an open window, text typed in one test would otherwise turn up in the
        // next.
        if (RenameWindow *r = existing<RenameWindow>())
            r->close();
        settle();
    }

    void form()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website");
        RenameWindow *r = RenameWindow::openFor(w);
        QVERIFY(r);
        QCOMPARE(r->windowTitle(), QString("Rename Project"));
        QCOMPARE(r->centralWidget()->size(), QSize(446, 130));
        // The field and the Rename button end at the same right edge: 123 + 287 and 330 + 80 both
        // give 410.
        QCOMPARE(r->TextField1->geometry(), QRect(123, 31, 287, 22));
        QCOMPARE(r->Label1->text(), QString("Project Name:"));
        QCOMPARE(r->PushButton1->text(), QString("Rename"));
        QCOMPARE(r->PushButton1->geometry(), QRect(330, 73, 80, 20));
        QCOMPARE(r->PushButton2->text(), QString("Cancel"));
        QCOMPARE(r->PushButton2->geometry(), QRect(238, 73, 80, 20));
        QVERIFY(r->TextField1->text().isEmpty());
        QVERIFY(!r->isModal());
        closeAndForget(w);
    }

    void renameGivesTheWindowItsNewTitle()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website");
        RenameWindow *r = RenameWindow::openFor(w);
        // The two leading blanks and the trailing one must survive, so trimming the name before
        // storing it would fail this test.
        QTest::keyClicks(r->TextField1, "  Website relaunch ");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY(!exists<RenameWindow>());
        QCOMPARE(w->Title(), QString("  Website relaunch "));   // exactly as typed
        closeAndForget(w);
    }

    // Return, Enter and Escape press neither button, in the name field or
    // on a focused button; "Cancel" closes the dialog and changes nothing.
    void cancelAndReturnChangeNothing_data()
    {
        QTest::addColumn<bool>("onCancelButton");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in the name field") << false << int(Qt::Key_Return);
        QTest::newRow("Enter in the name field") << false << int(Qt::Key_Enter);
        QTest::newRow("Escape in the name field") << false << int(Qt::Key_Escape);
        QTest::newRow("Return on Cancel") << true << int(Qt::Key_Return);
        QTest::newRow("Escape on Cancel") << true << int(Qt::Key_Escape);
    }
    void cancelAndReturnChangeNothing()
    {
        QFETCH(bool, onCancelButton);
        QFETCH(int, key);
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website");
        RenameWindow *r = RenameWindow::openFor(w);
        QVERIFY(!r->PushButton1->isDefault());
        QVERIFY(!r->PushButton2->isDefault());
        QTest::keyClicks(r->TextField1, "Other");
        QWidget *at = r->TextField1;
        if (onCancelButton) {
            QTest::keyClick(r->TextField1, Qt::Key_Tab);   // the name field, then Cancel
            at = r->PushButton2;
            QCOMPARE(r->focusWidget(), at);
        }
        QTest::keyClick(at, Qt::Key(key));
        settle();
        QVERIFY(exists<RenameWindow>());
        QVERIFY(r->isVisible());
        QCOMPARE(w->Title(), QString("Website"));
        QTest::mouseClick(r->PushButton2, Qt::LeftButton);
        settle();
        QVERIFY(!exists<RenameWindow>());
        QCOMPARE(w->Title(), QString("Website"));
        closeAndForget(w);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Please type a name";
        QTest::newRow("blanks") << "   "
                                << "Please type a name";
        QTest::newRow("bar") << "Web|site"
                             << "cannot contain";
        QTest::newRow("slash") << "Web/site"
                               << "cannot contain";
        QTest::newRow("tab") << "Web\tsite"
                             << "cannot contain";
        QTest::newRow("line end") << "Web\nsite"
                                  << "cannot contain";
        QTest::newRow("line separator") << QString("Web") + QChar(0x2028) + "site"
                                        << "cannot contain";
        QTest::newRow("paragraph separator") << QString("Web") + QChar(0x2029) + "site"
                                             << "cannot contain";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website");
        RenameWindow *r = RenameWindow::openFor(w);
        r->TextField1->setText(name);   // as pasted
        ScriptedDialogs dialogs;
        dialogs.message(message);
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(exists<RenameWindow>());
        QVERIFY(r->isVisible());
        QCOMPARE(r->TextField1->text(), name);
        QCOMPARE(w->Title(), QString("Website"));
        // corrected, the name is taken
        r->TextField1->setText("Website 2");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QCOMPARE(w->Title(), QString("Website 2"));
        closeAndForget(w);
    }

    // A name under which another project's file already stands is refused:
    // the window keeps its title and its file. The file looked at carries
    // the window's status.
    void aNameTakenByAnotherProjectIsRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("In Progress") << 0;
        QTest::newRow("Invoice Sent") << 2;
    }
    void aNameTakenByAnotherProjectIsRefused()
    {
        QFETCH(int, status);
        TempHome home;
        home.makeProgramFolders();
        const QString code = QString::number(status);
        const QString other =
            Fixture::write(gHRLFolder + "/" + code + "|2024-03-05|Acme|Other|100001", "other's own\n");
        SessionWindow *w = projectWindow("Website");
        w->StatusPopup->setCurrentIndex(status);
        w->startDateField->setText("2024-03-05");
        w->clientNameLabel->setText("Acme");
        w->projectNumberLabel->setText("100001");
        w->myFile = gHRLFolder + "/" + code + "|2024-03-05|Acme|Website|100001";
        RenameWindow *r = RenameWindow::openFor(w);
        QTest::keyClicks(r->TextField1, "Other");
        ScriptedDialogs dialogs;
        dialogs.message("already named \"Other\"");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(r->isVisible());
        QCOMPARE(w->Title(), QString("Website"));
        QCOMPARE(w->windowTitle(), QString("Website"));
        QCOMPARE(Fixture::read(other), QByteArray("other's own\n"));
        // Its own name is not another project's.
        r->TextField1->setText("Website");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY(!exists<RenameWindow>());
        QCOMPARE(w->Title(), QString("Website"));
        closeAndForget(w);
    }

    void renamesTheWindowItWasOpenedFor()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website");
        SessionWindow *b = projectWindow("Brochure");
        RenameWindow *r = RenameWindow::openFor(a);
        // With the other project in front, a rename that went by the front window would change
        // "Brochure" instead.
        gFrontWindow = b;
        QTest::keyClicks(r->TextField1, "Web shop");
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QCOMPARE(a->Title(), QString("Web shop"));
        QCOMPARE(b->Title(), QString("Brochure"));
        closeAndForget(a);
        closeAndForget(b);
    }

    void askedAgainItKeepsTheTextForTheNewWindow()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website");
        SessionWindow *b = projectWindow("Brochure");
        RenameWindow *r = RenameWindow::openFor(a);
        QTest::keyClicks(r->TextField1, "Flyer");
        // A second request returns the same window, now pointed at b, with the typed text left in
        // place.
        QCOMPARE(RenameWindow::openFor(b), r);
        QCOMPARE(r->TextField1->text(), QString("Flyer"));
        QCOMPARE(r->projectWindow(), b);
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QCOMPARE(a->Title(), QString("Website"));
        QCOMPARE(b->Title(), QString("Flyer"));
        closeAndForget(a);
        closeAndForget(b);
    }

    void itsWindowClosingClosesIt()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website");
        SessionWindow *b = projectWindow("Brochure");
        RenameWindow *r = RenameWindow::openFor(a);
        QTest::keyClicks(r->TextField1, "Gone");
        gFrontWindow = b;
        closeAndForget(a);
        settle();
        QVERIFY(!exists<RenameWindow>());
        QCOMPARE(b->Title(), QString("Brochure"));
        closeAndForget(b);
    }

    void renameAfterItsWindowClosedChangesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website");
        SessionWindow *b = projectWindow("Brochure");
        // A QPointer turns null when its window is deleted, which lets the test check r itself
        // after settle().
        QPointer<RenameWindow> r = RenameWindow::openFor(a);
        QTest::keyClicks(r->TextField1, "Late");
        // Without settle() here, the rename window can still be clicked after its project has
        // closed.
        a->closeWithoutAsking();   // closed, not yet gone
        gFrontWindow = b;
        // Nothing is scripted, as the late click should pass without a dialog.
        ScriptedDialogs dialogs;
        QTest::mouseClick(r->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY(!r);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(b->Title(), QString("Brochure"));
        closeAndForget(b);
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source file,
// and it has to come after that class.
HL_TEST(RenameWindowTest)
#include "tst_rename_window.moc"
