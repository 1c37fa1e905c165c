#include "project/list_behaviours.h"

#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "project/amount_sort_key.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {

// An amount cell: compares with another cell by the amounts' values, so the
// list's own sort orders the rows by value while every text stays as it is.
// The value is worked out once per text (and currency), not at every
// comparison: a sort of ten thousand rows compares some hundred thousand times.
class AmountCell : public QTableWidgetItem {
public:
    // The copy takes over the item's data and flags but not its place in the table; setItem gives
    // it that.
    explicit AmountCell(const QTableWidgetItem &from) : QTableWidgetItem(from) {}
    // Without this override, a cloned cell would be a plain item and would compare by text again.
    QTableWidgetItem *clone() const override { return new AmountCell(*this); }
    void setData(int role, const QVariant &value) override
    {
        QTableWidgetItem::setData(role, value);
        // Setting the text passes through here too, so a changed cell can't go on being sorted by
        // its old value.
        m_keyed = false;
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *o = dynamic_cast<const AmountCell *>(&other);
        // The other cell may still be a plain item. It is then compared without the stored keys,
        // but in the same order, so a mixed column sorts consistently.
        if (!o)
            return AmountSortKey::lessThan(text(), other.text(), gCurrency);
        const Key &a = key(), &b = o->key();
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == 1)
            return a.value < b.value;
        if (a.rank == 2)
            return a.text < b.text;
        // Two empty texts are equal, and a sort needs false for equal cells in both directions.
        return false;
    }

private:
    // The same order as AmountSortKey::lessThan: empty texts, then texts
    // with a value by value, then the others by text.
    struct Key {
        int rank = 0;
        double value = 0;
        QString text;
    };
    const Key &key() const
    {
        // The key is renewed after a change of text or of gCurrency. With "$" as currency,
        // "$-20.00" gives rank 1 and value -20, a blank text gives rank 0, and "n/a" gives rank 2
        // with an unused value of 0.
        if (!m_keyed || m_currency != gCurrency) {
            m_key.text = text();
            const std::optional<double> v = AmountSortKey::value(m_key.text, gCurrency);
            m_key.rank = m_key.text.trimmed().isEmpty() ? 0 : (v ? 1 : 2);
            m_key.value = v.value_or(0);
            m_currency = gCurrency;
            m_keyed = true;
        }
        return m_key;
    }
    mutable Key m_key;
    mutable QString m_currency;
    mutable bool m_keyed = false;
};

bool isAmountCell(const QTableWidgetItem *item)
{
    return dynamic_cast<const AmountCell *>(item) != nullptr;
}

void startOneShot(QTimer *timer)
{
    if (!timer)
        return;
    timer->setSingleShot(true);
    Ticks::startTimer(timer, 50);
}

}

namespace ListBehaviours {

// ---- amount sort -------------------------------------------------------------

void sortColumnByAmount(ListBox *list, int column)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    const bool sorting = list->isSortingEnabled();
    // While sorting is on, placing an item in the sorted column can move its row at once, and the
    // loop would skip some rows and meet others twice. Switching it back on below sorts the list
    // again.
    list->setSortingEnabled(false);
    for (int r = 0; r < list->rowCount(); ++r) {
        QTableWidgetItem *item = list->item(r, column);
        // A cell that was never filled has no item to compare, so an empty text is written to
        // create one.
        if (!item) {
            list->setCell(r, column, QString());
            item = list->item(r, column);
        }
        // Cells converted earlier stay in place with their stored keys, so repeating the sort
        // needs no second conversion.
        if (!item || isAmountCell(item))
            continue;
        auto *cell = new AmountCell(*item);
        list->setItem(r, column, cell);   // deletes the plain cell
    }
    list->setSortingEnabled(sorting);
}

void prepareAmountSort(ListBox *list, const AmountColumns &columns, QTimer *restoringTimer)
{
    sortColumnByAmount(list, columns.amount);
    startOneShot(restoringTimer);
}

bool amountHeaderPressed(ListBox *list, const AmountColumns &columns, const QString &boxName, QTimer *restoringTimer)
{
    if (!boxName.isNull())
        gBox = boxName;
    prepareAmountSort(list, columns, restoringTimer);
    return false;
}

void restoreAmounts(ListBox *list, const AmountColumns &columns)
{
    if (!list)
        return;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString shown = list->cell(r, columns.amount);
        // Copies that already match are not written again, unlike in fillCopies, which writes
        // every row.
        if (list->cell(r, columns.copy) != shown)
            list->setCell(r, columns.copy, shown);
    }
}

void fillCopies(ListBox *list, const AmountColumns &columns)
{
    if (!list)
        return;
    for (int r = 0; r < list->rowCount(); ++r)
        list->setCell(r, columns.copy, list->cell(r, columns.amount));
}

void restoreNamedList(const QString &box, const QList<NamedAmountList> &lists)
{
    if (box.isEmpty())
        return;
    for (const NamedAmountList &l : lists) {
        // The first list of that name is the one restored; a later entry with the same name is not
        // reached.
        if (l.boxName == box) {
            restoreAmounts(l.list, l.columns);
            return;
        }
    }
}

// ---- spreadsheet cell keys ---------------------------------------------------

CellKeyRules sessionsKeys(std::function<void()> grandTotal)
{
    CellKeyRules rules;
    // Tab walks from column 0 to column 4. Column 4 has no entry, so Tab there is consumed without
    // moving.
    rules.tabNext = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    rules.onCode24 = std::move(grandTotal);
    return rules;
}

CellKeyRules ledgerKeys()
{
    CellKeyRules rules;
    rules.tabNext = {{0, 1}, {1, 2}};
    return rules;
}

CellKeyRules clientKeys(QWidget *emailField)
{
    CellKeyRules rules;
    rules.tabNext = {{0, 1}, {1, 2}};
    rules.focusWidget = emailField;
    // Tab in column 2 leaves the list for the email field; without that widget, column 2 has no
    // next column.
    rules.focusFromColumn = 2;
    return rules;
}

void selectEditorText(ListBox *list)
{
    if (!list)
        return;
    if (QLineEdit *editor = list->activeCellEditor())
        editor->setSelection(0, int(editor->text().size()));
}

bool cellKeyDown(ListBox *list, int row, int column, QChar key, const CellKeyRules &rules)
{
    if (!list)
        return false;
    if (key == kKeyGrandTotal && rules.onCode24)
        rules.onCode24();

    int selected = list->editingRow();
    if (selected < 0)
        selected = (row >= 0 && row < list->rowCount() && list->isRowSelected(row)) ? row : list->firstSelectedRow();

    if (key == kKeyUp) {
        if (selected - 1 >= 0)
            list->editCell(selected - 1, column);
        selectEditorText(list);
        return true;
    }
    if (key == kKeyDown) {
        if (selected + 1 <= list->rowCount() - 1)
            list->editCell(selected + 1, column);
        selectEditorText(list);
        return true;
    }
    if (selected < 0)
        return false;
    if (key == kKeyTab) {
        if (rules.focusWidget && column == rules.focusFromColumn) {
            rules.focusWidget->setFocus(Qt::TabFocusReason);
        } else if (rules.tabNext.contains(column)) {
            const int next = rules.tabNext.value(column);
            if (next >= 0 && next < list->columnCount())
                list->editCell(selected, next);
        }
        selectEditorText(list);
        return true;
    }
    return false;
}

// ---- row shading -------------------------------------------------------------

QColor rowColour(int row, bool selected, bool selectedColour)
{
    if (selected && selectedColour)
        return kSelectedRowColour;
    return row % 2 == 0 ? kEvenRowColour : kOddRowColour;
}

bool shadeCell(const ListBox *list, QPainter &painter, int row, int column, const QRect &rect, Shading style)
{
    const bool selected = list && row >= 0 && row < list->rowCount() && list->isRowSelected(row);
    const bool selectedColour = style == Shading::SelectedColour;
    painter.fillRect(rect, rowColour(row, selected, selectedColour));
    if (style == Shading::AlternatingWhiteAfterColumn0 && column == 0)
        painter.setPen(Qt::white);
    return selected && selectedColour;
}

void installShading(ListBox *list, Shading style)
{
    if (!list)
        return;
    // The callback is stored in the very list it points to, so the pointer is valid whenever that
    // list calls it. Installing again replaces the earlier style.
    list->cellBackgroundPaint = [list, style](QPainter &painter, int row, int column, const QRect &rect) {
        return shadeCell(list, painter, row, column, rect, style);
    };
}

}
