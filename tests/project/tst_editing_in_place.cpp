// Correcting a session, flat-rate item or payment in place: the editable
// cells open their editors by the user's own gestures, the others never do.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

enum class Gesture { DoubleClick, F2, Return, Typing };

QPoint cellCentre(ListBox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

// A project window with two rows in each list, shown on the tab of `list`.
struct Window {
    QPointer<SessionWindow> w;
    Window()
    {
        w = new SessionWindow;
        w->setTitle("Website");
        w->startDateField->setText("2024-03-05");
        w->clientNameLabel->setText("Acme");
        w->projectNumberLabel->setText("100001");
        for (int i = 0; i < 2; ++i) {
            w->sessionBox->addRow({"2024-03-0" + QString::number(i + 1), "01:00", "50", "$50.00",
                                   "note " + QString::number(i), "$50.00"});
            w->flatRateListbox->addRow(
                {"2024-03-0" + QString::number(i + 1), "$7.00", "item " + QString::number(i), "$7.00"});
            w->paymentsListbox->addRow(
                {"2024-03-0" + QString::number(i + 1), "$5.00", "paid " + QString::number(i), "$5.00"});
        }
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("project window not exposed");
    }
    ~Window()
    {
        if (w) {
            ScriptedDialogs stray;
            w->closeWithoutAsking();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    ListBox *show(const QString &name)
    {
        // The tab is chosen with a click, as a user does.
        const int tab = name == "sessions" ? 0 : name == "flatrate" ? 1 : 4;
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        return name == "sessions" ? w->sessionBox : name == "flatrate" ? w->flatRateListbox : w->paymentsListbox;
    }
};

// Clicks the cell (which selects its row), then makes the gesture on it.
// Typing types the first character only; it starts the new text.
void gesture(ListBox *list, int row, int column, Gesture g)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    switch (g) {
    case Gesture::DoubleClick:
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
        break;
    case Gesture::F2:
        QTest::keyClick(list, Qt::Key_F2);
        break;
    case Gesture::Return:
        QTest::keyClick(list, Qt::Key_Return);
        break;
    case Gesture::Typing:
        QTest::keyClick(list, 'Z');
        break;
    }
}

}

Q_DECLARE_METATYPE(Gesture)

class EditingInPlaceTest : public QObject {
    Q_OBJECT
    TempHome *home = nullptr;

private slots:
    void init()
    {
        home = new TempHome;
        home->makeProgramFolders();
        Ticks::useManualClock(true);
        gCurrency = "$";
        gManagerOpen = false;
    }
    void cleanup()
    {
        delete home;
        home = nullptr;
    }

    void gesturesOpenExactlyTheEditableCells_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("column");   // the cell clicked
        QTest::addColumn<Gesture>("how");
        QTest::addColumn<int>("edited");   // the cell whose editor opens, -1 none
        const QList<QPair<const char *, Gesture>> gestures{{"double-click", Gesture::DoubleClick},
                                                           {"F2", Gesture::F2},
                                                           {"Return", Gesture::Return},
                                                           {"typing", Gesture::Typing}};
        for (const auto &[name, how] : gestures) {
            QTest::addRow("sessions Description, %s", name) << "sessions" << 4 << how << 4;
            for (const char *list : {"flatrate", "payments"})
                for (int c : {0, 1, 2})
                    QTest::addRow("%s column %d, %s", list, c, name) << list << c << how << c;
        }
        // A cell that is not editable never opens; F2 or Return on its row
        // opens the row's editable cell, typing opens nothing.
        for (int c : {0, 1, 2, 3})
            QTest::addRow("sessions column %d, double-click", c) << "sessions" << c << Gesture::DoubleClick << -1;
        QTest::newRow("sessions Date, F2") << "sessions" << 0 << Gesture::F2 << 4;
        QTest::newRow("sessions Amount, Return") << "sessions" << 3 << Gesture::Return << 4;
        QTest::newRow("sessions Time, typing") << "sessions" << 1 << Gesture::Typing << -1;
    }
    void gesturesOpenExactlyTheEditableCells()
    {
        QFETCH(QString, list);
        QFETCH(int, column);
        QFETCH(Gesture, how);
        QFETCH(int, edited);
        Window win;
        ListBox *box = win.show(list);
        const QStringList before = box->rowCells(1);
        gesture(box, 1, column, how);
        QCOMPARE(box->firstSelectedRow(), 1);
        if (edited < 0) {
            QVERIFY(!box->activeCellEditor());
            QCOMPARE(box->rowCells(1), before);
            return;
        }
        QLineEdit *editor = box->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(box->editingRow(), 1);
        QCOMPARE(box->editingColumn(), edited);
        // Typing replaces the text with what is typed; the other gestures
        // open the cell on its text, all of it selected.
        if (how == Gesture::Typing) {
            QCOMPARE(editor->text(), QString("Z"));
            QTest::keyClicks(editor, "12");
        } else {
            QCOMPARE(editor->text(), before.at(edited));
            QCOMPARE(editor->selectedText(), before.at(edited));
            QTest::keyClicks(editor, "Z12");
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!box->activeCellEditor());
        const bool amount = list != "sessions" && edited == 1;
        if (!amount) {
            QCOMPARE(box->cell(1, edited), QString("Z12"));
            return;
        }
        // "Z12" is 12: the amount's lost-focus rule makes money text of it
        // and recomputes the list's total and the grand total.
        QCOMPARE(box->cell(1, 1), QString("$12.00"));
        QCOMPARE(box->cell(1, 3), QString("$12.00"));
        QLabel *total = list == "flatrate" ? win.w->totalFlatRateLabel : win.w->totalpaymentsLabel;
        QCOMPARE(total->text(), list == "flatrate" ? QString("$19.00") : QString("$17.00"));
    }

    // The cell keys run on an edit the user opened: Tab from Date to Amount,
    // Down to the next row, Tab on to Description, whose text is selected.
    void cellKeysRunOnARealEdit()
    {
        Window win;
        ListBox *box = win.show("flatrate");
        gesture(box, 0, 0, Gesture::DoubleClick);
        QVERIFY(box->activeCellEditor());
        QTest::keyClick(box->activeCellEditor(), Qt::Key_Tab);
        QCOMPARE(box->editingColumn(), 1);
        QCOMPARE(box->activeCellEditor()->selectedText(), QString("$7.00"));
        QTest::keyClicks(box->activeCellEditor(), "30");
        QTest::keyClick(box->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(box->cell(0, 1), QString("$30.00"));   // left: formatted and counted
        QCOMPARE(win.w->totalFlatRateLabel->text(), QString("$37.00"));
        QCOMPARE(box->editingRow(), 1);
        QCOMPARE(box->editingColumn(), 1);
        QTest::keyClick(box->activeCellEditor(), Qt::Key_Tab);
        QCOMPARE(box->editingColumn(), 2);
        QCOMPARE(box->activeCellEditor()->selectedText(), QString("item 1"));
    }

    // Tab ends the typing in a cell, whether the editor moves on or stays
    // (the end of a list's Tab chain); Escape afterwards closes the editor
    // and never takes the text back.
    void tabKeepsTheTextThatEscapeThenLeaves_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("columnAfterTab");
        QTest::newRow("sessions Description, the editor stays") << "sessions" << 4 << 4;
        QTest::newRow("flat rate Description, the editor stays") << "flatrate" << 2 << 2;
        QTest::newRow("payments Description, the editor stays") << "payments" << 2 << 2;
        QTest::newRow("flat rate Date, on to Amount") << "flatrate" << 0 << 1;
        QTest::newRow("payments Date, on to Amount") << "payments" << 0 << 1;
    }
    void tabKeepsTheTextThatEscapeThenLeaves()
    {
        QFETCH(QString, list);
        QFETCH(int, column);
        QFETCH(int, columnAfterTab);
        Window win;
        ListBox *box = win.show(list);
        const QStringList before = box->rowCells(0);
        gesture(box, 0, column, Gesture::DoubleClick);
        QVERIFY(box->activeCellEditor());
        QTest::keyClicks(box->activeCellEditor(), column == 0 ? "2024-04-01" : "Call");
        QTest::keyClick(box->activeCellEditor(), Qt::Key_Tab);
        QVERIFY(box->activeCellEditor());
        QCOMPARE(box->editingColumn(), columnAfterTab);
        QTest::keyClick(box->activeCellEditor(), Qt::Key_Escape);
        QVERIFY(!box->activeCellEditor());
        QStringList expected = before;
        expected[column] = column == 0 ? "2024-04-01" : "Call";
        QCOMPARE(box->rowCells(0), expected);
    }

    // Leaving an edit by clicking another cell keeps what was typed.
    void clickingElsewhereEndsTheEditKeepingTheText()
    {
        Window win;
        ListBox *box = win.show("sessions");
        gesture(box, 0, 4, Gesture::DoubleClick);
        QVERIFY(box->activeCellEditor());
        QTest::keyClicks(box->activeCellEditor(), "Call");
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, cellCentre(box, 1, 0));
        QVERIFY(!box->activeCellEditor());
        QCOMPARE(box->cell(0, 4), QString("Call"));
        QCOMPARE(box->firstSelectedRow(), 1);
    }
};

HL_TEST(EditingInPlaceTest)
#include "tst_editing_in_place.moc"
