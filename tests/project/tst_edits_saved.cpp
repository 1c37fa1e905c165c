// Text typed into a project window reaches its file as each edit ends: a
// cell edit of any list, the notes as they lose the focus. An edit that
// changes nothing writes nothing.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <sys/stat.h>

namespace {

const char *const kName = "0|2024-03-05|Acme|Website|100001";

QStringList projectLines()
{
    return {
        "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Landing page@#@$50.00@#@",
        "flatrate@#@2024-03-06@#@$20.00@#@Hosting@#@$20.00@#@",
        "payment@#@2024-03-07@#@$10.00@#@Deposit@#@$10.00@#@",
        "#####",
        "0",
        "100001",
        "$60.00",
        "2024-03-05@#@Started@#@",
        "#####",
        "First note",
        "#####",
        "50",
    };
}

// The file's inode: a replacing write gives the file a new one.
quint64 inodeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

QPoint cellCentre(ListBox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

ListBox *showList(SessionWindow *w, int tab)
{
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    return tab == 0 ? w->sessionBox : tab == 1 ? w->flatRateListbox : w->paymentsListbox;
}

// Double-clicks the cell, replaces its text with `text` and presses Return.
void typeIntoCell(ListBox *list, int row, int column, const QString &text)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    QLineEdit *editor = list->activeCellEditor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!list->activeCellEditor());
}

}

class EditsSavedTest : public QObject {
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
        QCOMPARE(Fixture::read(path), Fixture::lines(projectLines()));   // opening writes nothing new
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

    void eachFinishedCellEditSavesTheProject_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("grandTotal");
        QTest::newRow("session description")
            << 0 << 4 << "Checkout" << 0 << "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Checkout@#@$50.00@#@"
            << "$60.00";
        QTest::newRow("flat-rate description")
            << 1 << 2 << "Domain" << 1 << "flatrate@#@2024-03-06@#@$20.00@#@Domain@#@$20.00@#@"
            << "$60.00";
        QTest::newRow("flat-rate amount")
            << 1 << 1 << "99.90" << 1 << "flatrate@#@2024-03-06@#@$99.90@#@Hosting@#@$99.90@#@"
            << "$139.90";
        QTest::newRow("payment description")
            << 4 << 2 << "Advance" << 2 << "payment@#@2024-03-07@#@$10.00@#@Advance@#@$10.00@#@"
            << "$60.00";
        QTest::newRow("payment amount") << 4 << 1 << "25" << 2 << "payment@#@2024-03-07@#@$25.00@#@Deposit@#@$25.00@#@"
                                        << "$45.00";
    }
    void eachFinishedCellEditSavesTheProject()
    {
        QFETCH(int, tab);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, line);
        QFETCH(QString, written);
        QFETCH(QString, grandTotal);
        ScriptedDialogs dialogs;
        ListBox *list = showList(w, tab);
        typeIntoCell(list, 0, column, typed);
        QStringList expected = projectLines();
        expected[line] = written;
        expected[6] = grandTotal;
        QCOMPARE(Fixture::read(path), Fixture::lines(expected));
        // The focus stays on the list, where Return left it.
        QCOMPARE(QApplication::focusWidget(), list);

        // The same text again: the file is not written.
        const quint64 before = inodeOf(path);
        QVERIFY(before != 0);
        typeIntoCell(list, 0, column, list->cell(0, column));
        QCOMPARE(inodeOf(path), before);
        QCOMPARE(Fixture::read(path), Fixture::lines(expected));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void notesAreSavedWhenTheyLoseTheFocus()
    {
        ScriptedDialogs dialogs;
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->notesField->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w->notesField);
        QTest::keyClick(w->notesField, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->notesField, " and a second");
        QCOMPARE(Fixture::read(path), Fixture::lines(projectLines()));   // still typing

        QTest::mouseClick(w->rateField, Qt::LeftButton);
        QStringList expected = projectLines();
        expected[9] = "First note and a second";
        QCOMPARE(Fixture::read(path), Fixture::lines(expected));
        QCOMPARE(QApplication::focusWidget(), w->rateField);   // the click put it there

        // In and out again without a change: nothing is written.
        const quint64 before = inodeOf(path);
        QTest::mouseClick(w->notesField->viewport(), Qt::LeftButton);
        QTest::mouseClick(w->rateField, Qt::LeftButton);
        QCOMPARE(inodeOf(path), before);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A click on a heading sorts the rows; the edit still open ends first, so
    // the rows sort by what was typed, and the file holds it.
    void anOpenEditEndsBeforeASort()
    {
        ScriptedDialogs dialogs;
        ListBox *list = showList(w, 0);
        list->addRow({"2024-03-06", "01:00", "50", "$50.00", "Menu", "$50.00"});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 4));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 4));
        QLineEdit *editor = list->activeCellEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Zebra");
        QHeaderView *header = list->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
        QVERIFY(!list->activeCellEditor());
        QCOMPARE(list->cell(0, 4) + "," + list->cell(1, 4), QString("Menu,Zebra"));
        QCOMPARE(list->cell(1, 0), QString("2024-03-05"));
        QVERIFY(Fixture::read(path).contains("@#@Zebra@#@"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A file holding a line the window cannot show is kept as it was before
    // the first edit's save, even an edit that changes nothing (the file
    // differs from what the window shows), and the user is told then; the
    // edits after it in the same window save the project alone, without a
    // word.
    void contentTheWindowCannotShowIsKeptAndToldOnceOverManyEdits()
    {
        {
            ScriptedDialogs stray;
            w->closeWithoutAsking();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QStringList lines = projectLines();
        lines.insert(1, "Session@#@2024-03-04@#@01:00@#@50@#@$50.00@#@Old tag@#@$50.00@#@");
        const QByteArray original = Fixture::lines(lines);
        Fixture::write(path, original);
        w = openProjectWindow(path);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString others = gDataFolder + "/Other versions";

        QCOMPARE(Fixture::read(path), original);   // opening wrote nothing
        QVERIFY(!QFileInfo::exists(others));
        ScriptedDialogs dialogs;
        dialogs.message("held content this window cannot show");
        typeIntoCell(showList(w, 0), 0, 4, "Landing page");
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QStringList kept = QDir(others).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Fixture::read(others + "/" + kept.first()), original);
        QVERIFY(!Fixture::read(path).contains("Old tag"));

        typeIntoCell(showList(w, 0), 0, 4, "Checkout");

        typeIntoCell(showList(w, 1), 0, 2, "Domain");
        typeIntoCell(showList(w, 4), 0, 2, "Advance");
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->notesField->viewport(), Qt::LeftButton);
        QTest::keyClick(w->notesField, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->notesField, " and more");
        QTest::mouseClick(w->rateField, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(QDir(others).entryList(QDir::Files), kept);
        const QByteArray written = Fixture::read(path);
        QVERIFY(written.contains("@#@Checkout@#@") && written.contains("@#@Domain@#@")
                && written.contains("@#@Advance@#@") && written.contains("\nFirst note and more\n")
                && !written.contains("Old tag"));
    }
};

HL_TEST(EditsSavedTest)
#include "tst_edits_saved.moc"
