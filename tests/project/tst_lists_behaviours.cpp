// The behaviours shared by the money lists: amount sort, cell keys, shading.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "project/amount_sort_key.h"
#include "project/list_behaviours.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ListBehaviours;

namespace {

// A sessions-shaped list: Date, Time, Rate, Amount, Description, hidden copy.
struct SessionsList {
    QWidget window;
    ListBox *list;
    QTimer restoring;
    explicit SessionsList(const QStringList &amounts, const QStringList &copies = {}) : list(new ListBox(&window, 6))
    {
        window.resize(600, 300);
        list->setGeometry(0, 0, 600, 300);
        list->setHeadings({"Date", "Time", "Rate", "Amount", "Description", ""});
        list->setColumnWidthsPercent({15, 15, 10, 15, 45, 0});
        for (int i = 0; i < amounts.size(); ++i)
            list->addRow({QString("row%1").arg(i), "01:00", "30.00", amounts.at(i), QString("d%1").arg(i),
                          copies.isEmpty() ? amounts.at(i) : copies.at(i)});
        list->headerPressed = [this](int column) {
            if (column == kSessionAmounts.amount)
                return amountHeaderPressed(list, kSessionAmounts, "sessions", &restoring);
            return true;
        };
        window.show();
    }
    void clickHeading(int column)
    {
        QHeaderView *h = list->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->cell(r, c);
        return out;
    }
    void restore() { restoreNamedList(gBox, {{"sessions", list, kSessionAmounts}}); }
};

// Gives the current order of the rows as one string, for example "row2 row1 row0", which can be
// compared directly with the data tables.
QString tagOrder(const SessionsList &s)
{
    return s.column(0).join(' ');
}

}

class ListBehavioursTest : public QObject {
    Q_OBJECT
private slots:
    // gBox is global and would keep the name recorded by the test before.
    void init() { gBox.clear(); }

    void amountSortOrdersByValue_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("ascending");   // row tags in sorted order

        QTest::newRow("dollars") << "$" << QStringList{"$1,250.00", "$80.00", "$5.50"} << "row2 row1 row0";
        QTest::newRow("symbol of several characters before 0")
            << "#$" << QStringList{"#$1,000.00", "#$900.00"} << "row1 row0";
        QTest::newRow("negative amounts")
            << "$" << QStringList{"$5.50", "$-20.00", "$0.00", "$-1,250.00", "-$3.00"} << "row3 row1 row4 row2 row0";
        QTest::newRow("another symbol") << "$" << QStringList{"€1,000.00", "$999.00", "£5.00"} << "row2 row1 row0";
        QTest::newRow("empty and unreadable amounts")
            << "$" << QStringList{"$10.00", "", "n/a", "$2.00"} << "row1 row3 row0 row2";
        QTest::newRow("equal amounts keep their order")
            << "$" << QStringList{"$7.00", "$1.00", "$7.00"} << "row1 row0 row2";
    }
    void amountSortOrdersByValue()
    {
        QFETCH(QString, currency);
        QFETCH(QStringList, amounts);
        QFETCH(QString, ascending);
        TempHome home;
        gCurrency = currency;
        SessionsList s(amounts);
        QHash<QString, QString> before;
        for (int r = 0; r < s.list->rowCount(); ++r)
            before.insert(s.list->cell(r, 0), s.list->cell(r, 3));

        s.clickHeading(3);
        QCOMPARE(gBox, QString("sessions"));
        QVERIFY(s.restoring.isActive());
        QVERIFY(s.restoring.isSingleShot());
        QCOMPARE(s.restoring.interval(), 50);
        QCOMPARE(tagOrder(s), ascending);
        // Every row still shows exactly its own amount, before and after the restore.
        for (int r = 0; r < s.list->rowCount(); ++r)
            QCOMPARE(s.list->cell(r, 3), before.value(s.list->cell(r, 0)));
        // The restoring timer runs on the test's clock: 50 ms are three ticks.
        Ticks::advance(2);
        QVERIFY(s.restoring.isActive());
        Ticks::advance(1);
        QVERIFY(!s.restoring.isActive());
        s.restore();
        for (int r = 0; r < s.list->rowCount(); ++r) {
            QCOMPARE(s.list->cell(r, 3), before.value(s.list->cell(r, 0)));
            QCOMPARE(s.list->cell(r, 5), s.list->cell(r, 3));
        }

        // A second click reverses the order (ties keep theirs).
        s.clickHeading(3);
        if (QTest::currentDataTag() != QByteArray("equal amounts keep their order")) {
            QStringList reversed = ascending.split(' ');
            std::reverse(reversed.begin(), reversed.end());
            QCOMPARE(tagOrder(s), reversed.join(' '));
        }
        for (int r = 0; r < s.list->rowCount(); ++r)
            QCOMPARE(s.list->cell(r, 3), before.value(s.list->cell(r, 0)));
    }

    // Even with no rows the press replaces the earlier name and starts the timer. Restoring then
    // has to cope with an empty list.
    void emptyListRecordsItsNameAndChangesNothing()
    {
        TempHome home;
        gCurrency = "$";
        gBox = "payments";
        SessionsList s({});
        s.clickHeading(3);
        QCOMPARE(gBox, QString("sessions"));
        QVERIFY(s.restoring.isActive());
        QCOMPARE(s.list->rowCount(), 0);
        s.restore();
        QCOMPARE(s.list->rowCount(), 0);
    }

    // The visible amount always wins over its copy. If the sort or the restore used the copies,
    // the $12.00 row would turn into $99.00 and the $30.00 row would become empty. Instead the
    // copies are brought into line with the amounts.
    void staleOrEmptyCopyNeverReplacesAnAmount()
    {
        TempHome home;
        gCurrency = "$";
        // Copies as an older file may hold them: one empty, one out of date.
        SessionsList s({"$30.00", "$12.00", "$45.00"}, {"", "$99.00", "$45.00"});
        s.clickHeading(3);
        QCOMPARE(s.column(3), QStringList({"$12.00", "$30.00", "$45.00"}));
        s.restore();
        QCOMPARE(s.column(3), QStringList({"$12.00", "$30.00", "$45.00"}));
        QCOMPARE(s.column(5), QStringList({"$12.00", "$30.00", "$45.00"}));
    }

    // A name that is not in the given table, or an empty one, changes nothing. With the right name
    // the copy takes the amount's value, $1.00, and not the other way round.
    void restoreTouchesOnlyTheNamedList()
    {
        TempHome home;
        SessionsList s({"$1.00"}, {"$2.00"});
        restoreNamedList("flatrate", {{"sessions", s.list, kSessionAmounts}});
        restoreNamedList("", {{"sessions", s.list, kSessionAmounts}});
        QCOMPARE(s.list->cell(0, 5), QString("$2.00"));
        restoreNamedList("sessions", {{"sessions", s.list, kSessionAmounts}});
        QCOMPARE(s.list->cell(0, 3), QString("$1.00"));
        QCOMPARE(s.list->cell(0, 5), QString("$1.00"));
    }

    // Fills the copies without any sort, overwriting whatever they held, be it empty or
    // unreadable.
    void fillCopiesCopiesEveryAmount()
    {
        TempHome home;
        SessionsList s({"$1.00", "$2.00"}, {"", "x"});
        fillCopies(s.list, kSessionAmounts);
        QCOMPARE(s.column(5), QStringList({"$1.00", "$2.00"}));
    }

    void textSortedColumnsAreNotAffected()
    {
        // A list sorted by amount still sorts its other columns by text.
        TempHome home;
        gCurrency = "$";
        SessionsList s({"$3.00", "$1.00", "$2.00"});
        s.list->setCell(0, 4, "b");
        s.list->setCell(1, 4, "c");
        s.list->setCell(2, 4, "a");
        // Puts the list through an amount sort first, so that what this leaves behind would be
        // seen if it disturbed the text sort that follows.
        s.clickHeading(3);
        s.list->sortByColumnText(4, Qt::AscendingOrder);
        QCOMPARE(s.column(4), QStringList({"a", "b", "c"}));
    }

    void projectListSortsByAmountOnItsOwnTimer()
    {
        // The manager's project list: amounts in column 5, copies in column 9,
        // its own restoring timer, no name recorded; sorted ascending by the
        // caller once the steps have run.
        TempHome home;
        gCurrency = "$";
        // Set to another list's name beforehand. It must still be there afterwards, since this
        // sort does not record one.
        gBox = "flatrate";
        QWidget window;
        auto *list = new ListBox(&window, 10);
        for (const QString &amount : QStringList{"$1,234.56", "$99.00", "$5.00", "$-12.00"})
            list->addRow({"", "2024-03-01", "100000", "Acme", "Website", amount, "0", "", "", amount});
        QTimer timer;
        // Prepares the amounts and starts the timer but does not order the rows; the caller does
        // that next.
        prepareAmountSort(list, kProjectListAmounts, &timer);
        QVERIFY(timer.isActive());
        QCOMPARE(gBox, QString("flatrate"));
        // After the preparation this call orders the column by value: -12, 5, 99, 1,234.56. Plain
        // text order would put "$1,234.56" ahead of "$5.00".
        list->sortByColumnText(5, Qt::AscendingOrder);
        QStringList shown;
        for (int r = 0; r < list->rowCount(); ++r)
            shown << list->cell(r, 5);
        QCOMPARE(shown, QStringList({"$-12.00", "$5.00", "$99.00", "$1,234.56"}));
        restoreAmounts(list, kProjectListAmounts);
        for (int r = 0; r < list->rowCount(); ++r) {
            QCOMPARE(list->cell(r, 5), shown.at(r));
            QCOMPARE(list->cell(r, 9), shown.at(r));
        }
        // a row whose copy is empty keeps its amount
        list->setCell(0, 9, QString());
        // An empty copy must not wipe the amount beside it, so a restore may safely be run on a
        // row whose copy was never filled.
        restoreAmounts(list, kProjectListAmounts);
        QCOMPARE(list->cell(0, 5), QString("$-12.00"));
    }

    void amountValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("value");
        QTest::newRow("money text") << "$1,250.00"
                                    << "$" << 1250.0;
        QTest::newRow("long symbol") << "CHF 1,250.50"
                                     << "CHF " << 1250.5;
        QTest::newRow("minus after symbol") << "$-1,250.00"
                                            << "$" << -1250.0;
        QTest::newRow("minus before symbol") << "-$80.00"
                                             << "$" << -80.0;
        QTest::newRow("parentheses") << "($80.00)"
                                     << "$" << -80.0;
        QTest::newRow("comma decimals") << "€1.234,56"
                                        << "$" << 1234.56;
        QTest::newRow("plain number") << "5.5"
                                      << "$" << 5.5;
        QTest::newRow("grouping only") << "1,000,000"
                                       << "$" << 1000000.0;
        QTest::newRow("parentheses after symbol") << "$(80.00)"
                                                  << "$" << -80.0;
        QTest::newRow("leading decimal comma") << ",50"
                                               << "$" << 0.5;
        QTest::newRow("blank between groups") << "1 234,50"
                                              << "$" << 1234.5;
        QTest::newRow("full stops between groups") << "12.345.678"
                                                   << "$" << 12345678.0;
    }
    void amountValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, currency);
        QFETCH(double, value);
        const auto v = AmountSortKey::value(text, currency);
        QVERIFY(v.has_value());
        QCOMPARE(*v, value);
    }

    // A text the totals cannot read has no value in the sort either: it
    // sorts after every amount, by its text.
    void unreadableAmountsHaveNoValue()
    {
        // An exponent is not accepted, so "1e3" is not read as 1000. In "1.2.3" the full stops do
        // not stand between groups of three, unlike in 12.345.678.
        for (const char *text : {"1e3", "1.2.3", "soon"})
            QVERIFY2(!AmountSortKey::value(text, "$").has_value(), text);
        // Were "1e3" read as 1000 it would sort before $999,999.00. Having no value, it comes
        // after.
        QVERIFY(AmountSortKey::lessThan("$999,999.00", "1e3", "$"));
    }

    // ---- cell keys -------------------------------------------------------------

    void cellKeys_data()
    {
        QTest::addColumn<QString>("rules");   // sessions, ledger
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<bool>("handled");

        QTest::newRow("up at the first row stays") << "sessions" << 0 << 4 << 30 << 0 << 4 << true;
        QTest::newRow("up moves to the row above") << "sessions" << 2 << 4 << 30 << 1 << 4 << true;
        QTest::newRow("down moves to the row below") << "sessions" << 0 << 4 << 31 << 1 << 4 << true;
        QTest::newRow("down at the last row stays") << "sessions" << 2 << 4 << 31 << 2 << 4 << true;
        QTest::newRow("tab in Description stays") << "sessions" << 1 << 4 << 9 << 1 << 4 << true;
        QTest::newRow("ledger tab Date to Amount") << "ledger" << 1 << 0 << 9 << 1 << 1 << true;
        QTest::newRow("ledger tab Amount to Description") << "ledger" << 1 << 1 << 9 << 1 << 2 << true;
        QTest::newRow("ledger tab Description stays") << "ledger" << 1 << 2 << 9 << 1 << 2 << true;
        QTest::newRow("ledger up") << "ledger" << 1 << 1 << 30 << 0 << 1 << true;
        QTest::newRow("other key goes to the editor") << "ledger" << 1 << 1 << int('a') << 1 << 1 << false;
    }
    void cellKeys()
    {
        QFETCH(QString, rules);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        QFETCH(bool, handled);

        QWidget window;
        window.resize(500, 200);
        auto *list = new ListBox(&window, 6);
        list->setGeometry(0, 0, 500, 200);
        for (int r = 0; r < 3; ++r)
            list->addRow({QString("date%1").arg(r), QString("amount%1").arg(r), QString("text%1").arg(r), "",
                          QString("description%1").arg(r), ""});
        const CellKeyRules keyRules = rules == "sessions" ? sessionsKeys({}) : ledgerKeys();
        if (rules == "sessions") {
            list->setColumnEditable(4, true);
        } else {
            for (int c = 0; c < 3; ++c)
                list->setColumnEditable(c, true);
        }
        bool answered = false;
        list->cellKeyDown = [&](int r, int c, QChar k) {
            answered = cellKeyDown(list, r, c, k, keyRules);
            return answered;
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        list->editCell(row, column);
        QLineEdit *editor = list->activeCellEditor();
        QVERIFY(editor);
        const QString before = editor->text();
        if (key == 30)
            QTest::keyClick(editor, Qt::Key_Up);
        else if (key == 31)
            QTest::keyClick(editor, Qt::Key_Down);
        else if (key == 9)
            QTest::keyClick(editor, Qt::Key_Tab);
        else
            QTest::keyClick(editor, char(key));
        QCOMPARE(answered, handled);
        QCOMPARE(list->editingRow(), toRow);
        QCOMPARE(list->editingColumn(), toColumn);
        QLineEdit *now = list->activeCellEditor();
        QVERIFY(now);
        if (handled) {
            // the key never reaches the text, which is selected whole
            QCOMPARE(now->text(), list->cell(toRow, toColumn));
            QCOMPARE(now->selectedText(), now->text());
            // repeated presses keep moving from the edited row
            QVERIFY(list->isRowSelected(toRow));
        } else {
            QVERIFY(now->text() != before);
        }
    }

    // Code 24 is the character that comes with Ctrl+X. The rules run the callback and then answer
    // false, so the editor still gets the key.
    void code24CallsTheCallbackFirstAndGoesOn()
    {
        QWidget window;
        auto *list = new ListBox(&window, 6);
        list->setGeometry(0, 0, 500, 200);
        list->addRow({"2024-01-01", "01:00", "30.00", "$30.00", "work", "$30.00"});
        list->setColumnEditable(4, true);
        int totals = 0;
        const CellKeyRules rules = sessionsKeys([&] { ++totals; });
        // Holds each answer in turn, so the check shows that the rules were asked exactly once and
        // answered false.
        QList<bool> answers;
        list->cellKeyDown = [&](int r, int c, QChar k) {
            answers << cellKeyDown(list, r, c, k, rules);
            return answers.last();
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->editCell(0, 4);
        QLineEdit *editor = list->activeCellEditor();
        QVERIFY(editor);
        // Built by hand so that the event's text is exactly character 24, which is what the rules
        // look at.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
        QApplication::sendEvent(editor, &press);
        QCOMPARE(totals, 1);
        QCOMPARE(answers, QList<bool>({false}));
        // Tab, arrows and Return never recompute the grand total.
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Tab);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Up);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(totals, 1);
        // These calls go straight to the rules, without an editor: both codes are left to the
        // editor and the callback does not run.
        QVERIFY(!cellKeyDown(list, 0, 4, QChar(13), rules));
        QVERIFY(!cellKeyDown(list, 0, 4, QChar(3), rules));
        QCOMPARE(totals, 1);
    }

    void noSelectedRowLetsOtherKeysThrough()
    {
        QWidget window;
        auto *list = new ListBox(&window, 4);
        list->addRow({"a", "b", "c", ""});
        const CellKeyRules rules = ledgerKeys();
        list->setSelectedRow(-1);
        QVERIFY(!cellKeyDown(list, -1, 0, kKeyTab, rules));
        QVERIFY(cellKeyDown(list, -1, 0, kKeyUp, rules));
    }

    // Tab goes from column 0 to 1 to 2 and then leaves the list for the email field given to
    // clientKeys. From a later column, such as 4, it stays in the cell.
    void clientChainEndsInTheEmailField()
    {
        QWidget window;
        window.resize(600, 300);
        auto *list = new ListBox(&window, 7);
        list->setGeometry(0, 0, 400, 300);
        auto *email = new QLineEdit(&window);
        email->setGeometry(420, 10, 150, 20);
        for (int c = 0; c < 6; ++c)
            list->setColumnEditable(c, true);
        list->addRow({"Acme", "Ann", "Lee", "ann@acme.test", "", "", ""});
        const CellKeyRules rules = clientKeys(email);
        list->cellKeyDown = [&](int r, int c, QChar k) { return cellKeyDown(list, r, c, k, rules); };
        window.show();
        // A widget gets the keyboard focus only in an active window, so the check on the email
        // field needs the window to be active and not just visible.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->editCell(0, 0);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Tab);
        QCOMPARE(list->editingColumn(), 1);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Tab);
        QCOMPARE(list->editingColumn(), 2);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Tab);
        // The focus may change only after further events have been handled, so the check is
        // repeated for a while.
        QTRY_VERIFY(email->hasFocus());
        // Leaving the chain must close the edit without changing the cell.
        QCOMPARE(list->cell(0, 2), QString("Lee"));
        // from the details columns Tab keeps the editor
        list->editCell(0, 4);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Tab);
        QCOMPARE(list->editingColumn(), 4);
    }

    // ---- shading ---------------------------------------------------------------

    void rowColours_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("selectedColour");
        QTest::addColumn<QColor>("colour");
        // Even rows are tinted and odd rows white, counting from 0. The selection colour replaces
        // either, but only when selectedColour is set; in the manager's style a selected row looks
        // like the others.
        QTest::newRow("row 0") << 0 << false << true << QColor(241, 245, 250);
        QTest::newRow("row 1") << 1 << false << true << QColor(255, 255, 255);
        QTest::newRow("row 4") << 4 << false << true << QColor(241, 245, 250);
        QTest::newRow("row 5") << 5 << false << true << QColor(255, 255, 255);
        QTest::newRow("selected odd row") << 3 << true << true << QColor(63, 168, 218);
        QTest::newRow("selected, manager style") << 3 << true << false << QColor(255, 255, 255);
        QTest::newRow("selected even, manager style") << 2 << true << false << QColor(241, 245, 250);
    }
    void rowColours()
    {
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(bool, selectedColour);
        QFETCH(QColor, colour);
        QCOMPARE(rowColour(row, selected, selectedColour), colour);
    }

    void shadingPaintsEveryColumnOfARow()
    {
        QWidget window;
        window.resize(400, 300);
        auto *list = new ListBox(&window, 3);
        list->setGeometry(0, 0, 400, 300);
        list->setDefaultRowHeight(25);
        list->setColumnWidthsPercent({30, 30, 40});
        for (int r = 0; r < 6; ++r)
            list->addRow({"", "", ""});
        installShading(list, Shading::SelectedColour);
        list->setSelectedRow(3);
        auto *elsewhere = new QLineEdit(&window);   // keeps the focus frame off the list
        elsewhere->setGeometry(0, 280, 50, 20);
        window.show();
        elsewhere->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = list->viewport()->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        auto pixel = [&](int row, int column) {
            const QRect cell = list->visualItemRect(list->item(row, column));
            return shot.pixelColor(int((cell.center().x()) * dpr), int(cell.center().y() * dpr));
        };
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(pixel(3, c), QColor(63, 168, 218));
            QCOMPARE(pixel(0, c), QColor(241, 245, 250));
            QCOMPARE(pixel(1, c), QColor(255, 255, 255));
            QCOMPARE(pixel(4, c), QColor(241, 245, 250));
            QCOMPARE(pixel(5, c), QColor(255, 255, 255));
        }
    }

    void shadeCellAnswers()
    {
        QWidget window;
        auto *list = new ListBox(&window, 2);
        list->addRow({"a", "b"});
        list->addRow({"c", "d"});
        list->setSelectedRow(1);
        QImage img(10, 10, QImage::Format_RGB32);
        QPainter p(&img);
        QVERIFY(shadeCell(list, p, 1, 0, QRect(0, 0, 10, 10), Shading::SelectedColour));
        QVERIFY(!shadeCell(list, p, 0, 0, QRect(0, 0, 10, 10), Shading::SelectedColour));
        QVERIFY(!shadeCell(list, p, 1, 1, QRect(0, 0, 10, 10), Shading::Alternating));
        QCOMPARE(img.pixelColor(5, 5), QColor(255, 255, 255));
        QVERIFY(!shadeCell(list, p, 0, 0, QRect(0, 0, 10, 10), Shading::AlternatingWhiteAfterColumn0));
        QCOMPARE(p.pen().color(), QColor(Qt::white));
        p.end();
        QCOMPARE(img.pixelColor(5, 5), QColor(241, 245, 250));
    }
};

HL_TEST(ListBehavioursTest)
#include "tst_lists_behaviours.moc"
