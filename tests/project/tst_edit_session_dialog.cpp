// The Edit Session dialog, driven as the user drives it.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "project/date_control.h"
#include "project/edit_session_window.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

SessionWindow *projectWindow(const QString &title, const QList<QStringList> &rows, int selected)
{
    auto *w = new SessionWindow();
    w->setTitle(title);
    for (const QStringList &r : rows)
        w->sessionBox->addRow(r);
    w->sessionBox->setSelectedRow(selected);
    w->show();
    return w;
}

// Closes the window with no question asked, then delivers the waiting deferred deletes at once
// instead of leaving them to the event loop. The pointer must not be used afterwards. Tests call
// it while their TempHome is still alive.
void closeAndForget(SessionWindow *w)
{
    w->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Replaces the field's text through key events, as a user would: select all, Backspace, then one
// key press per character. Unlike setText, this sends the new text through the field's own key
// handling.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// A closed dialog may still be waiting for its deferred delete. Delivering those deletes here lets
// the following exists and QPointer checks see the final state, and not a dialog on its way out.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Cells are date, time, rate, amount, description and a second copy of the amount. The figures
// agree with each other: 1:30 is 1.5 hours, and 1.5 x 50 is $75.00. Tests that recompute the
// amount depend on that.
const QStringList kRow{"2024-03-07", "1:30", "50", "$75.00", "Layout", "$75.00"};
const QStringList kOther{"2024-03-08", "0:45", "40", "$30.00", "Copy", "$30.00"};

}

class EditSessionDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also when a failed check has returned
    // early. A dialog left open would otherwise be found by the next test's exists check.
    void cleanup()
    {
        if (EditSessionWindow1 *d = existing<EditSessionWindow1>())
            d->close();
        settle();
    }

    // The chosen row is the second one and differs from the first in each cell, so a dialog that
    // filled itself from row 0 would fail here.
    void opensFilledFromTheSelectedRow()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kOther, kRow}, 1);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QString("Edit Session"));
        QCOMPARE(d->size(), QSize(640, 115));
        QVERIFY(d->isModal());
        // The cell holds a date without a time, which the control takes as midnight.
        QCOMPARE(d->DateControl1->DateValue(), QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        QCOMPARE(d->timeField->text(), QString("1:30"));
        QCOMPARE(d->rateField->text(), QString("50"));
        QCOMPARE(d->DescriptionField->text(), QString("Layout"));
        QCOMPARE(d->SaveButton->text(), QString("Save Session"));
        QCOMPARE(d->PushButton1->text(), QString("Cancel"));
        QVERIFY(d->DateControl1->calendarPopup());
        QVERIFY(d->DateControl1->hasFrame());
        closeAndForget(w);
    }

    // A rate below one is read with its decimal point: 0.75 an hour is not
    // 75 (nor 0 or 7.5).
    void aRateBelowOneKeepsItsDecimalPoint_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("0.75 for 2 hours") << "2:00"
                                          << "0.75"
                                          << "$1.50";
        QTest::newRow("0.75 for 1:20") << "1:20"
                                       << "0.75"
                                       << "$1.00";
        QTest::newRow(".75 for 4 hours") << "4:00"
                                         << ".75"
                                         << "$3.00";
    }
    void aRateBelowOneKeepsItsDecimalPoint()
    {
        QFETCH(QString, time);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kRow}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QVERIFY(d);
        retype(d->timeField, time);
        retype(d->rateField, rate);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QCOMPARE(w->sessionBox->cell(0, 2), rate);
        QCOMPARE(w->sessionBox->cell(0, 3), amount);
        QCOMPARE(w->totalLabel->text(), amount);
        QCOMPARE(w->grandTotalLabel->text(), amount);
        closeAndForget(w);
    }

    void savingWritesTheRowAndRecomputesItsAmount()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kOther, kRow}, 1);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QVERIFY(d);
        retype(d->timeField, "2:15");
        retype(d->rateField, "80");
        retype(d->DescriptionField, "Layout, second round");
        d->DateControl1->setDateValue(QDateTime(QDate(2024, 4, 1), QTime(15, 20)));
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QVERIFY(!exists<EditSessionWindow1>());
        QCOMPARE(w->sessionBox->rowCells(1),
                 QStringList({"2024-04-01", "2:15", "80", "$180.00", "Layout, second round", "$180.00"}));
        QCOMPARE(w->sessionBox->rowCells(0), kOther);
        QCOMPARE(w->sessionBox->firstSelectedRow(), 1);
        closeAndForget(w);
    }

    // A time or rate whose amount the totals cannot hold is refused with the
    // dialog's message; the dialog stays open and the row keeps its values.
    void timesAndAmountsBeyondTheBoundAreRefused_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::addColumn<QString>("amount");
        QTest::newRow("exponent hours") << "1e30:00"
                                        << "50"
                                        << "The time is too long."
                                        << "";
        QTest::newRow("twenty-digit hours") << "99999999999999999999:00"
                                            << "50"
                                            << "The time is too long."
                                            << "";
        QTest::newRow("minutes beyond the bound") << "0:6000001"
                                                  << "50"
                                                  << "The time is too long."
                                                  << "";
        QTest::newRow("just beyond") << "100000:01"
                                     << "1"
                                     << "The time is too long."
                                     << "";
        QTest::newRow("the bound itself") << "100000:00"
                                          << "50"
                                          << ""
                                          << "$5,000,000.00";
        QTest::newRow("rate too large") << "2:00"
                                        << "999999999999999"
                                        << "The amount of this session is too large."
                                        << "";
        QTest::newRow("rate that is no number") << "2:00"
                                                << "1e300"
                                                << "\u201c1e300\u201d is not a rate."
                                                << "";
        // The rate reads as the money cells read amounts.
        QTest::newRow("decimal comma") << "2:00"
                                       << "85,5"
                                       << ""
                                       << "$171.00";
        QTest::newRow("grouped with a decimal point") << "1:30"
                                                      << "1,234.50"
                                                      << ""
                                                      << "$1,851.75";
        QTest::newRow("grouped with a decimal comma") << "1:00"
                                                      << "1.234,50"
                                                      << ""
                                                      << "$1,234.50";
        QTest::newRow("largest amount") << "1:00"
                                        << "999999999999999"
                                        << ""
                                        << "$999,999,999,999,999.00";
    }
    void timesAndAmountsBeyondTheBoundAreRefused()
    {
        QFETCH(QString, time);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kRow}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QVERIFY(d);
        retype(d->timeField, time);
        retype(d->rateField, rate);
        ScriptedDialogs dialogs;
        if (!message.isEmpty())
            dialogs.message(message);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        if (message.isEmpty()) {
            QVERIFY(!exists<EditSessionWindow1>());
            QCOMPARE(w->sessionBox->cell(0, 3), amount);
            QCOMPARE(w->totalLabel->text(), amount);
        } else {
            QVERIFY(exists<EditSessionWindow1>());
            QCOMPARE(d->timeField->text(), time);
            QCOMPARE(w->sessionBox->rowCells(0), kRow);
            QCOMPARE(w->totalLabel->text(), QString("00.00"));
            QTest::mouseClick(d->PushButton1, Qt::LeftButton);
            settle();
        }
        closeAndForget(w);
    }

    // Both amount cells start out wrong, $1.00 and empty. Saving with no edit must still bring
    // them to 1.5 x 50 = $75.00, which shows that the amount is worked out from time and rate and
    // not carried over from the row.
    void savingUnchangedRecomputesTheAmount()
    {
        TempHome home;
        home.makeProgramFolders();
        QStringList stale = kRow;
        stale[3] = "$1.00";
        stale[5] = "";
        SessionWindow *w = projectWindow("Website", {stale}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QCOMPARE(w->sessionBox->rowCells(0), kRow);
        closeAndForget(w);
    }

    void cancelChangesNothingAndTheNextEditStartsAfresh()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kRow, kOther}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        retype(d->timeField, "9:00");
        retype(d->rateField, "1");
        retype(d->DescriptionField, "typed");
        d->DateControl1->setDateValue(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY(!exists<EditSessionWindow1>());
        QCOMPARE(w->sessionBox->rowCells(0), kRow);

        w->sessionBox->setSelectedRow(1);
        d = EditSessionWindow1::openFor(w);
        QCOMPARE(d->timeField->text(), QString("0:45"));
        QCOMPARE(d->DescriptionField->text(), QString("Copy"));
        QCOMPARE(d->DateControl1->DateValue().date(), QDate(2024, 3, 8));
        closeAndForget(w);
    }

    // Only the two buttons close the dialog: Return, Enter and Escape press
    // neither, wherever in the dialog the focus is.
    void returnAndEscapePressNeitherButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        for (const char *focus : {"date", "time", "rate", "description"}) {
            QTest::addRow("Return in %s", focus) << focus << int(Qt::Key_Return);
            QTest::addRow("Escape in %s", focus) << focus << int(Qt::Key_Escape);
        }
        QTest::newRow("Enter in description") << "description" << int(Qt::Key_Enter);
    }
    void returnAndEscapePressNeitherButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kRow}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QVERIFY(!d->SaveButton->isDefault());
        QVERIFY(!d->PushButton1->isDefault());
        retype(d->DescriptionField, "changed");
        QWidget *field = focus == "date" ? static_cast<QWidget *>(d->DateControl1)
            : focus == "time"            ? static_cast<QWidget *>(d->timeField)
            : focus == "rate"            ? static_cast<QWidget *>(d->rateField)
                                         : static_cast<QWidget *>(d->DescriptionField);
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key));
        settle();
        QVERIFY(exists<EditSessionWindow1>());
        QVERIFY(d->isVisible());
        QCOMPARE(w->sessionBox->rowCells(0), kRow);
        QCOMPARE(d->DescriptionField->text(), QString("changed"));
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        settle();
        QVERIFY(!exists<EditSessionWindow1>());
        QCOMPARE(w->sessionBox->rowCells(0), kRow);
        closeAndForget(w);
    }

    // With no row chosen, or with no window at all, openFor answers null and creates no dialog, so
    // callers have to check the result.
    void nothingOpensWithoutASelectedRow()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = projectWindow("Website", {kRow}, -1);
        QVERIFY(!EditSessionWindow1::openFor(w));
        QVERIFY(!exists<EditSessionWindow1>());
        QVERIFY(!EditSessionWindow1::openFor(nullptr));
        closeAndForget(w);
    }

    // Both windows hold the same row, and the front window changes after the dialog has opened. If
    // saving looked up gFrontWindow again, the new text would land in the second window.
    void actsOnItsOwnWindowWhateverIsInFront()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website", {kRow}, 0);
        SessionWindow *b = projectWindow("Brochure", {kRow}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(a);
        gFrontWindow = b;
        retype(d->DescriptionField, "for A");
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QCOMPARE(a->sessionBox->cell(0, 4), QString("for A"));
        QCOMPARE(b->sessionBox->rowCells(0), kRow);
        closeAndForget(a);
        closeAndForget(b);
    }

    // The dialog must not outlive the window whose row it edits. The other window is made the
    // front one to show that the dialog does not move over to it.
    void itsWindowClosingClosesTheDialog()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website", {kRow}, 0);
        SessionWindow *b = projectWindow("Brochure", {kRow}, 0);
        EditSessionWindow1::openFor(a);
        gFrontWindow = b;
        closeAndForget(a);
        settle();
        QVERIFY(!exists<EditSessionWindow1>());
        QCOMPARE(b->sessionBox->rowCells(0), kRow);
        closeAndForget(b);
    }

    // Covers the moment between a window's closing and its deletion. The dialog is still there to
    // be clicked, but the save must write nowhere, least of all to the window now in front.
    void saveAfterItsWindowClosedChangesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *a = projectWindow("Website", {kRow}, 0);
        SessionWindow *b = projectWindow("Brochure", {kRow}, 0);
        // A QPointer turns null when the dialog is deleted, which is what the last check on it
        // relies on.
        QPointer<EditSessionWindow1> d = EditSessionWindow1::openFor(a);
        retype(d->DescriptionField, "too late");
        a->closeWithoutAsking();   // closed, not yet gone
        gFrontWindow = b;
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QVERIFY(!d);
        QCOMPARE(b->sessionBox->rowCells(0), kRow);
        closeAndForget(b);
    }

    void aDateThatIsNoSqlDateIsKeptUnlessChanged()
    {
        TempHome home;
        home.makeProgramFolders();
        QStringList odd = kRow;
        odd[0] = "7 March";
        SessionWindow *w = projectWindow("Website", {odd, odd}, 0);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QCOMPARE(w->sessionBox->cell(0, 0), QString("7 March"));

        w->sessionBox->setSelectedRow(1);
        d = EditSessionWindow1::openFor(w);
        d->DateControl1->setDateValue(QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        settle();
        QCOMPARE(w->sessionBox->cell(1, 0), QString("2024-03-07"));
        closeAndForget(w);
    }

    // The control works on days but carries a time along: setting 9 March on a value of 7 March
    // 9:30 gives 9 March 9:30. An invalid value is ignored, so the earlier date stays.
    void dateControlKeepsTheTimeOfItsValue()
    {
        DateControl c;
        c.setDateValue(QDateTime(QDate(2024, 3, 7), QTime(9, 30)));
        QCOMPARE(c.DateValue(), QDateTime(QDate(2024, 3, 7), QTime(9, 30)));
        c.setDate(QDate(2024, 3, 9));
        QCOMPARE(c.DateValue(), QDateTime(QDate(2024, 3, 9), QTime(9, 30)));
        c.setDateValue(QDateTime());   // never empty
        QCOMPARE(c.DateValue().date(), QDate(2024, 3, 9));
        QVERIFY(c.displayFormat().contains("yyyy"));
    }
};

// The generated .moc file has to be included after the class, because a class with Q_OBJECT is
// defined in this source file and not in a header.
HL_TEST(EditSessionDialogTest)
#include "tst_edit_session_dialog.moc"
