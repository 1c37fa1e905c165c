// One user action reads the project file once and writes it once, however
// many totals it recomputes: an amount edited, a session ended or deleted,
// an item deleted, a selection emptied. The save leaves the keyboard focus
// where the user put it.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "app/ticks.h"
#include "ledger/project_file.h"
#include "project/edit_session_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace {

const char *const kName = "0|2024-03-05|Acme|Website|100001";

QStringList projectLines()
{
    return {
        "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Landing page@#@$50.00@#@",
        "session@#@2024-03-06@#@02:00@#@50@#@$100.00@#@Checkout@#@$100.00@#@",
        "flatrate@#@2024-03-06@#@$20.00@#@Hosting@#@$20.00@#@",
        "payment@#@2024-03-07@#@$10.00@#@Deposit@#@$10.00@#@",
        "#####",
        "0",
        "100001",
        "$160.00",
        "2024-03-05@#@Started@#@",
        "#####",
        "First note",
        "#####",
        "50",
    };
}

QPoint cellCentre(ListBox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

void clickCell(ListBox *list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
}

void clickEmptyArea(ListBox *list)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
}

ListBox *showList(SessionWindow *w, int tab)
{
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    return tab == 0 ? w->sessionBox : tab == 1 ? w->flatRateListbox : w->paymentsListbox;
}

// Counts the reads of the project file and the files put in place in the
// program folder while it lives.
struct FileCounts {
    int reads = 0;
    int writes = 0;
    explicit FileCounts(const QString &path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        ProjectFileTesting::setReadObserver([this, path](const QString &read) {
            if (QFileInfo(read).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
                ++reads;
        });
        SafeFile::Testing::setObserver([this, folder](const QString &written) {
            // the project files only: a change of name also writes the
            // hidden note that finishes an interrupted rename
            const QFileInfo info(written);
            if (info.absolutePath() == folder && !info.fileName().startsWith(QLatin1Char('.')))
                ++writes;
        });
    }
    ~FileCounts()
    {
        ProjectFileTesting::setReadObserver({});
        SafeFile::Testing::setObserver({});
    }
};

}

class OneSaveTest : public QObject {
    Q_OBJECT
    TempHome *home = nullptr;
    QString path;
    QPointer<SessionWindow> w;

private slots:
    void init()
    {
        home = new TempHome;
        home->makeProgramFolders();
        Ticks::useManualClock(true);
        gManagerOpen = false;
        path = Fixture::write(gHRLFolder + "/" + kName, Fixture::lines(projectLines()));
        w = openProjectWindow(path);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        if (w) {
            ScriptedDialogs stray;
            w->closeWithoutAsking();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        delete home;
        home = nullptr;
    }

    // The file holds the grand total the window shows afterwards.
    void eachActionReadsAndWritesTheFileOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("grandTotal");
        QTest::newRow("flat-rate amount edited") << "flat-rate amount" << 1 << "$219.90";
        QTest::newRow("payment amount edited") << "payment amount" << 1 << "$145.00";
        QTest::newRow("session description edited") << "session description" << 1 << "$160.00";
        QTest::newRow("session ended") << "end" << 1 << "$161.67";
        QTest::newRow("session deleted") << "delete session" << 1 << "$110.00";
        QTest::newRow("flat-rate item deleted") << "delete flat rate" << 1 << "$140.00";
        QTest::newRow("payment deleted") << "delete payment" << 1 << "$170.00";
        QTest::newRow("window closed while an amount is typed") << "close" << 1 << "$219.90";
        QTest::newRow("payment selection emptied, nothing changed") << "empty selection" << 0 << "$160.00";
    }
    void eachActionReadsAndWritesTheFileOnce()
    {
        QFETCH(QString, action);
        QFETCH(int, writes);
        QFETCH(QString, grandTotal);
        ScriptedDialogs dialogs;
        // What the action's own clicks do before it ends is not counted.
        QPointer<QWidget> focusAfter;
        std::optional<FileCounts> counts;
        if (action == "flat-rate amount" || action == "payment amount" || action == "session description") {
            ListBox *list = showList(w, action == "flat-rate amount" ? 1 : action == "payment amount" ? 4 : 0);
            const int column = action == "session description" ? 4 : 1;
            clickCell(list, 0, column);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, column));
            QLineEdit *editor = list->activeCellEditor();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor,
                             action == "flat-rate amount"     ? "79.90"
                                 : action == "payment amount" ? "25"
                                                              : "Cart");
            counts.emplace(path);
            // The edit ends with a click on the rate field: the focus is there after the save.
            QTest::mouseClick(w->rateField, Qt::LeftButton);
            focusAfter = w->rateField;
        } else if (action == "close") {
            ListBox *list = showList(w, 1);
            clickCell(list, 0, 1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 1));
            QVERIFY(list->activeCellEditor());
            list->activeCellEditor()->selectAll();
            QTest::keyClicks(list->activeCellEditor(), "79.90");
            counts.emplace(path);
            w->close();   // the close ends the edit and saves what was typed
        } else if (action == "end") {
            QTest::mouseClick(w->startButton, Qt::LeftButton);
            Ticks::advanceSeconds(90);
            counts.emplace(path);
            QTest::mouseClick(w->endButton, Qt::LeftButton);
            QCOMPARE(w->sessionBox->rowCount(), 3);
            focusAfter = w->endButton;
        } else if (action == "delete session" || action == "delete flat rate" || action == "delete payment") {
            const int tab = action == "delete session" ? 0 : action == "delete flat rate" ? 1 : 4;
            ListBox *list = showList(w, tab);
            clickCell(list, 0, 0);
            QPushButton *button = tab == 0 ? w->DeleteButton
                : tab == 1                 ? w->DeleteFlatRateButton
                                           : w->DeletePaymentButton;
            QVERIFY(button->isEnabled());
            dialogs.confirm("Are you sure you want to delete this item?", true);
            counts.emplace(path);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(list->rowCount(), tab == 0 ? 1 : 0);
        } else if (action == "empty selection") {
            ListBox *list = showList(w, 4);
            clickCell(list, 0, 0);
            counts.emplace(path);
            clickEmptyArea(list);
            QCOMPARE(list->firstSelectedRow(), -1);
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(counts->writes, writes);
        QCOMPARE(counts->reads, 1);   // the save's look at the file as it is
        if (action != "close")
            QCOMPARE(w->grandTotalLabel->text(), grandTotal);
        QCOMPARE(parseProject(Fixture::read(path)).grandTotal, grandTotal);
        if (focusAfter)
            QCOMPARE(QApplication::focusWidget(), focusAfter.data());
    }

    // The totals kept between actions follow the rows when the list is
    // sorted: the session edited after the sort is the one shown there.
    void theTotalsFollowASortedList()
    {
        ScriptedDialogs dialogs;
        ListBox *list = showList(w, 0);
        QHeaderView *header = list->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
        QCOMPARE(list->cell(0, 4), QString("Checkout"));
        clickCell(list, 0, 0);
        QTest::mouseClick(w->EditButton, Qt::LeftButton);
        EditSessionWindow1 *d = existing<EditSessionWindow1>();
        QVERIFY(d);
        d->timeField->setFocus();
        d->timeField->selectAll();
        QTest::keyClicks(d->timeField, "03:00");
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        QCOMPARE(list->cell(0, 3), QString("$150.00"));
        QCOMPARE(w->totalLabel->text(), QString("$200.00"));
        QCOMPARE(w->totalTimeLabel->text(), QString("4 hr.  0 min."));
        QCOMPARE(w->grandTotalLabel->text(), QString("$210.00"));
        QCOMPARE(parseProject(Fixture::read(path)).grandTotal, QString("$210.00"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A status chosen in the window, and a rate typed into its field, are
    // each read and written once, and the focus stays where it was.
    void aStatusOrARateIsReadAndWrittenOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("status chosen from its list") << "status";
        QTest::newRow("rate typed, Return") << "rate";
    }
    void aStatusOrARateIsReadAndWrittenOnce()
    {
        QFETCH(QString, action);
        ScriptedDialogs dialogs;
        std::optional<FileCounts> counts;
        QWidget *focus = nullptr;
        if (action == "status") {
            focus = w->StatusPopup;
            w->StatusPopup->setFocus();
            counts.emplace(path);
            // The down arrow opens the list; the next status is chosen from it.
            QTest::keyClick(w->StatusPopup, Qt::Key_Down);
            QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
            QTest::keyClick(w->StatusPopup->view(), Qt::Key_Return);
            QCOMPARE(w->StatusPopup->currentIndex(), 1);
        } else if (action == "rate") {
            focus = w->rateField;
            w->rateField->setFocus();
            w->rateField->selectAll();
            counts.emplace(path);
            QTest::keyClicks(w->rateField, "75");
            QTest::keyClick(w->rateField, Qt::Key_Return);
            QCOMPARE(w->rateField->text(), QString("75"));
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(counts->reads, 1);
        QCOMPARE(counts->writes, 1);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
};

HL_TEST(OneSaveTest)
#include "tst_one_save.moc"
