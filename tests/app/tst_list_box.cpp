// The list control's rows in bulk and its selection, as clicks make it.
#include "app/list_box.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// Reads one column from top to bottom, so that a test can compare the order of all rows at once.
QStringList columnOf(const ListBox &list, int column)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.cell(r, column);
    return out;
}

// Clicks the middle of a row's first cell, with the given keys held.
void clickRow(ListBox &list, int row, Qt::KeyboardModifiers keys = {})
{
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list itself.
    const QRect cell = list.visualRect(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, cell.center());
}

// How far from its cell's left and right edges a cell's text is drawn:
// the first and last columns of pixels that differ from the background.
QPair<int, int> textMargins(ListBox &list, int row, int column)
{
    // grab() renders the viewport even when the list is not shown. Cell coordinates then serve as
    // image coordinates, which holds at a device pixel ratio of 1.
    const QImage image = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(row, column));
    // The pixel just inside the corner stands for the background, so no text may reach it.
    const QRgb background = image.pixel(cell.left() + 1, cell.top() + 1);
    int left = -1, right = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                if (left < 0)
                    left = x;
                right = x;
                // One differing pixel settles a column of pixels. left keeps the first such
                // column, and right ends up as the last.
                break;
            }
        }
    }
    // A cell with nothing drawn gives -1 twice, which the callers' checks for at least 0 turn into
    // a failure.
    if (left < 0)
        return {-1, -1};
    return {left - cell.left(), cell.right() - right};
}

}

class ListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void addRowsAppendsWithEmptyMissingCells()
    {
        ListBox list(nullptr, 3);
        list.addRow({"first", "1", "x"});
        // Against three columns, one row is too short, one too long and one empty: missing cells
        // are filled with empty text, the fourth cell is dropped, and the empty row still counts
        // as a row.
        list.addRows({{"b"}, {"c", "3", "z", "dropped"}, {}});
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(list.rowCells(1), QStringList({"b", "", ""}));
        QCOMPARE(list.rowCells(2), QStringList({"c", "3", "z"}));
        QCOMPARE(list.rowCells(3), QStringList({"", "", ""}));
        QCOMPARE(list.lastIndex(), 3);
        // An empty batch must leave both the row count and the last index as they were.
        list.addRows({});
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(list.lastIndex(), 3);
    }

    void addRowsToASortingListSortsThemOnce()
    {
        ListBox list(nullptr, 2);
        list.setColumnEditable(1, true);
        list.addRows({{"m", "1"}, {"c", "2"}});
        list.setSortingEnabled(true);
        list.sortByColumn(0, Qt::AscendingOrder);
        // The batch arrives while the list sorts by column 0, so its rows must land between the
        // old ones. The second column proves that cells travel with their row: "a" keeps "4" and
        // "z" keeps "3".
        list.addRows({{"z", "3"}, {"a", "4"}, {"k", "5"}});
        QCOMPARE(columnOf(list, 0), QStringList({"a", "c", "k", "m", "z"}));
        QCOMPARE(columnOf(list, 1), QStringList({"4", "2", "5", "1", "3"}));
        QVERIFY(list.isSortingEnabled());
        // Cells made in bulk take the column's settings as single rows do.
        QVERIFY(list.item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(list.item(0, 0)->flags() & Qt::ItemIsEditable));
    }

    void cellsDrawInTheirColumnsAlignment()
    {
        ListBox list(nullptr, 2);
        list.resize(400, 200);
        list.setColumnWidth(0, 180);
        list.setColumnWidth(1, 180);
        list.setColumnAlignment(1, Qt::AlignRight);
        list.addRow({"12.50", "12.50"});
        list.addRows({{"12.50", "12.50"}});
        for (int row = 0; row < 2; ++row) {
            const auto left = textMargins(list, row, 0), right = textMargins(list, row, 1);
            QVERIFY2(left.first >= 0 && left.first < 10 && left.second > 100, qPrintable(QString::number(left.first)));
            QVERIFY2(right.second >= 0 && right.second < 10 && right.first > 100,
                     qPrintable(QString::number(right.second)));
        }
        // A column aligned once it has rows draws them all that way, and
        // its editor takes the alignment too.
        list.setColumnAlignment(0, Qt::AlignRight);
        const auto moved = textMargins(list, 0, 0);
        QVERIFY2(moved.second >= 0 && moved.second < 10 && moved.first > 100,
                 qPrintable(QString::number(moved.second)));
        list.setColumnEditable(0, true);
        list.show();
        list.editCell(1, 0);
        QVERIFY(list.activeCellEditor());
        QCOMPARE(list.activeCellEditor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void removeListRowsTakesEachRowOnce_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("scattered, any order, repeats")
            << QList<int>{7, 2, 3, 3, 9, 0} << QStringList({"1", "4", "5", "6", "8"});
        QTest::newRow("one run") << QList<int>{4, 5, 6} << QStringList({"0", "1", "2", "3", "7", "8", "9"});
        QTest::newRow("rows that are not there")
            << QList<int>{-1, 10, 42, 5} << QStringList({"0", "1", "2", "3", "4", "6", "7", "8", "9"});
        QTest::newRow("runs reaching past either end")
            << QList<int>{-1, 0, 1, 8, 9, 10} << QStringList({"2", "3", "4", "5", "6", "7"});
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QStringList();
        QTest::newRow("none") << QList<int>{} << QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    }
    void removeListRowsTakesEachRowOnce()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, left);
        ListBox list(nullptr, 1);
        for (int i = 0; i < 10; ++i)
            list.addRow({QString::number(i)});
        list.removeListRows(rows);
        QCOMPARE(columnOf(list, 0), left);
    }

    void selectionFollowsClicksRemovalsAndSorts()
    {
        ListBox list(nullptr, 2);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.resize(300, 400);
        for (int i = 0; i < 8; ++i)
            list.addRow({QString::number(i), QString::number(100 - i)});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        int changes = 0;
        connect(&list, &ListBox::change, this, [&] { ++changes; });

        QCOMPARE(list.selectedRowCount(), 0);
        QCOMPARE(list.firstSelectedRow(), -1);
        clickRow(list, 5);
        clickRow(list, 1, Qt::ControlModifier);
        clickRow(list, 3, Qt::ControlModifier);
        QCOMPARE(list.selectedRows(), QList<int>({1, 3, 5}));
        QCOMPARE(list.selectedRowCount(), 3);
        QCOMPARE(list.firstSelectedRow(), 1);
        QVERIFY(list.isRowSelected(3));
        QVERIFY(!list.isRowSelected(4));
        QCOMPARE(changes, 3);

        clickRow(list, 3, Qt::ControlModifier);   // off again
        QCOMPARE(list.selectedRows(), QList<int>({1, 5}));
        clickRow(list, 7, Qt::ControlModifier);
        QCOMPARE(list.selectedRows(), QList<int>({1, 5, 7}));

        // Rows above the selection go: the selected rows move up with them.
        list.removeListRows({0, 1});
        QCOMPARE(columnOf(list, 0), QStringList({"2", "3", "4", "5", "6", "7"}));
        QCOMPARE(list.selectedRows(), QList<int>({3, 5}));
        // A sort moves the selected rows with their cells.
        list.sortByColumnText(1, Qt::AscendingOrder);
        QCOMPARE(columnOf(list, 0), QStringList({"7", "6", "5", "4", "3", "2"}));
        QCOMPARE(list.selectedRows(), QList<int>({0, 2}));
        QVERIFY(!list.isRowSelected(1));

        list.setSelectedRow(-1);
        QCOMPARE(list.selectedRowCount(), 0);
        clickRow(list, 4);
        QCOMPARE(list.selectedRows(), QList<int>({4}));
        list.deleteAllRows();
        QCOMPARE(list.selectedRowCount(), 0);
        QCOMPARE(list.firstSelectedRow(), -1);
    }
};

HL_TEST(ListBoxTest)
#include "tst_list_box.moc"
