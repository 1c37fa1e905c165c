#include "app/list_box.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <limits>

namespace {
// Keeps the picture's address beside the decoration: the role is above Qt::UserRole, so the views
// do not draw it.
const int kPictureRole = Qt::UserRole + 41;
}

class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    // Without a hook the base class paints as usual. With one, the hook fills the background
    // first. An unselected cell, or a background the hook calls complete, then gets only its text
    // and picture; a selected cell with an incomplete background still goes to the base class,
    // which adds the normal highlight.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        if (m_list->cellBackgroundPaint) {
            // A pen, brush or clip set by the hook must not carry over into the text drawn next,
            // hence the save and restore.
            painter->save();
            const bool complete = m_list->cellBackgroundPaint(*painter, index.row(), index.column(), option.rect);
            painter->restore();
            if (complete) {
                // The program painted the selection itself: draw the text plain.
                opt.state &= ~QStyle::State_Selected;
            }
            opt.backgroundBrush = Qt::NoBrush;
            if (complete || !(option.state & QStyle::State_Selected)) {
                initStyleOption(&opt, index);
                opt.state &= ~QStyle::State_Selected;
                opt.backgroundBrush = Qt::NoBrush;
                // The text turns white whenever the hook answers true, so a hook must do that only
                // over a background on which white can be read.
                if (complete)
                    opt.palette.setColor(QPalette::Text, Qt::white);
                // Paint only text and decoration over the program's background.
                const QWidget *w = m_list;
                QStyle *style = w->style();
                opt.features &= ~QStyleOptionViewItem::Alternate;
                // Drawn by the style directly: the base paint() would fill the option from the
                // model again and take the cell's own background brush back.
                style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
                return;
            }
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

    // A cell draws in its column's alignment unless it names one of its own:
    // the cells keep no alignment each.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class must fill the option first, since it sets a default alignment that the
        // column's one then replaces.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = m_list->m_alignment.value(index.column(), Qt::AlignLeft | Qt::AlignVCenter);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(std::numeric_limits<int>::max());   // a cell of any length is edited whole
        editor->setAlignment(m_list->m_alignment.value(index.column(), Qt::AlignLeft | Qt::AlignVCenter));
        editor->installEventFilter(const_cast<ListBoxDelegate *>(this));
        m_list->m_editRow = index.row();
        m_list->m_editColumn = index.column();
        m_list->m_editor = editor;
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::DisplayRole);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_list->cellKeyDown) {
            auto *ke = static_cast<QKeyEvent *>(event);
            QChar key;
            switch (ke->key()) {
            case Qt::Key_Up:
                key = QChar(30);
                break;
            case Qt::Key_Down:
                key = QChar(31);
                break;
            case Qt::Key_Tab:
                key = QChar(9);
                break;
            case Qt::Key_Backtab:
                key = QChar(9);
                break;
            case Qt::Key_Return:
                key = QChar(13);
                break;
            case Qt::Key_Enter:
                key = QChar(3);
                break;
            case Qt::Key_Escape:
                key = QChar(27);
                break;
            default:
                if (!ke->text().isEmpty())
                    key = ke->text().at(0);
            }
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
                // Tab ends the typing in this cell: its text is the cell's
                // whether the editor moves on or stays, so that Escape
                // afterwards never takes it back.
                emit const_cast<ListBoxDelegate *>(this)->commitData(qobject_cast<QWidget *>(object));
            }
            if (!key.isNull()) {
                const int row = m_list->m_editRow, col = m_list->m_editColumn;
                if (m_list->cellKeyDown(row, col, key))
                    return true;
            }
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit const_cast<ListBoxDelegate *>(this)->commitData(editor);
                emit const_cast<ListBoxDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Up
                || ke->key() == Qt::Key_Down)
                return true;   // without a hook these keys stay in the cell
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ListBox *m_list;
};

ListBox::ListBox(QWidget *parent, int columns) : QTableWidget(0, columns, parent)
{
    // Must come before the closeEditor connection below, which is made to this delegate. The view
    // connects itself here, and so handles the closing before the list does.
    setItemDelegate(new ListBoxDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // An editable cell opens its editor as users of item views expect: a
    // double-click, F2 and Return on the selected row, and typing (the typed
    // character starts the new text); see edit() and keyPressEvent().
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // applyColumnWidths() fits the visible columns to the viewport, so there is normally nothing
    // to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    m_editable = QList<bool>(columns, false);
    m_alignment = QList<Qt::Alignment>(columns, Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::headerClicked);
    // The selected rows are read again after any change to the rows the
    // selection refers to (and to the selection: see selectionChanged()).
    QAbstractItemModel *rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &ListBox::forgetSelectedRows);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &ListBox::forgetSelectedRows);
    connect(rows, &QAbstractItemModel::rowsMoved, this, &ListBox::forgetSelectedRows);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &ListBox::forgetSelectedRows);
    connect(rows, &QAbstractItemModel::modelReset, this, &ListBox::forgetSelectedRows);
    connect(this, &QTableWidget::itemSelectionChanged, this, &ListBox::change);
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // The numbers are copied and the fields reset before the signal goes out. A slot
                // therefore finds no active editor and may open another cell, whose new numbers
                // are not wiped afterwards.
                const int r = m_editRow, c = m_editColumn;
                m_editRow = m_editColumn = -1;
                Q_UNUSED(hint);
                // The row may have been removed while its editor was open; then no signal is sent.
                if (r >= 0 && r < rowCount())
                    emit cellLostFocus(r, c);
            });
}

ListBox::~ListBox()
{
    // The table's own destructor clears the model and the selection, and
    // by then this part of the object is gone: nothing of it may run.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, &QTableWidget::itemSelectionChanged, this, &ListBox::change);
    disconnect(itemDelegate(), nullptr, this, nullptr);
}

// A missing cell and a position outside the table both read as an empty string.
QString ListBox::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    if (!it)
        return QString();
    // The text as stored, without a conversion when it is one already.
    const QVariant text = it->data(Qt::DisplayRole);
    if (text.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString *>(text.constData());
    return text.toString();
}

// An existing cell gets only new text and keeps its flags and row picture; a missing one is made
// first. Positions outside the table are ignored.
void ListBox::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, newCell(column, text));
}

// The caller owns the returned item until setItem() hands it to the table.
QTableWidgetItem *ListBox::newCell(int column, const QString &text) const
{
    // The text only: the column's alignment is drawn by the delegate.
    auto *it = new QTableWidgetItem(text);
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_editable.value(column))
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    return it;
}

QStringList ListBox::rowCells(int row) const
{
    QStringList cells;
    cells.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        cells << cell(row, c);
    return cells;
}

// Cells are matched by position: with three columns, {"a", "b"} gives a third, empty cell, and a
// fourth string would be dropped.
int ListBox::addRow(const QStringList &cells)
{
    const bool sorting = isSortingEnabled();
    // With sorting on, the new row could move as soon as its sort cell is set, and the remaining
    // cells would land in another row.
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < columnCount(); ++c)
        setCell(row, c, c < cells.size() ? cells.at(c) : QString());
    setSortingEnabled(sorting);
    m_lastIndex = row;
    return row;
}

void ListBox::addRows(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    // Ten rows present and three given make first 10 and last 12.
    const int first = rowCount();
    const int last = first + int(rows.size()) - 1;
    const int columns = columnCount();
    // The rows are added before the model's signals are blocked, because the view, its headers and
    // the selected-row cache must hear of them.
    setRowCount(last + 1);
    {
        // The new rows' cells are announced once, as one block, below.
        const QSignalBlocker quiet(model());
        // The new rows have no cells yet: each is made and put in place.
        for (int r = first; r <= last; ++r) {
            const QStringList &cells = rows.at(r - first);
            for (int c = 0; c < columns; ++c)
                setItem(r, c, newCell(c, c < cells.size() ? cells.at(c) : QString()));
        }
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(last, columns - 1));
    setSortingEnabled(sorting);
    m_lastIndex = last;
}

void ListBox::removeListRow(int row)
{
    if (row >= 0 && row < rowCount())
        removeRow(row);
}

// Works on its own copy of the numbers: drops those out of range, sorts downwards and removes
// repeats. In a list of ten rows {7, 3, 4, 4, 99} becomes {7, 4, 3}, removed as row 7 and then
// rows 3 to 4 together.
void ListBox::removeListRows(QList<int> rows)
{
    const int count = rowCount();
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, so that the rows still to go keep their numbers.
    for (qsizetype i = 0; i < rows.size();) {
        const int bottom = rows.at(i);
        int top = bottom;
        // The increment in the condition also moves the outer loop on, so when the run ends i
        // stands at the start of the next one.
        while (++i < rows.size() && rows.at(i) == top - 1)
            --top;
        model()->removeRows(top, bottom - top + 1);
    }
}

// Headings, column settings and the sort column stay, so a later click on the same heading still
// reverses the direction.
void ListBox::deleteAllRows()
{
    setRowCount(0);
    m_lastIndex = -1;
}

// Stores the address for comparison and a pixmap value for drawing. Both sit on the cell's item,
// so they follow the row through a sort. The caller keeps ownership, and the pixmap must outlive
// any use of the pointer that rowPicture() returns.
void ListBox::setRowPicture(int row, const QPixmap *picture)
{
    if (row < 0 || row >= rowCount())
        return;
    if (!item(row, 0))
        setCell(row, 0, QString());
    QTableWidgetItem *it = item(row, 0);
    it->setData(kPictureRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(picture)));
    it->setData(Qt::DecorationRole, picture ? QVariant(*picture) : QVariant());
}

const QPixmap *ListBox::rowPicture(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    if (!it)
        return nullptr;
    // A cell that was never given a picture has no value under this role, which converts to 0 and
    // so to nullptr.
    return reinterpret_cast<const QPixmap *>(it->data(kPictureRole).value<quintptr>());
}

void ListBox::setHeadings(const QStringList &headings)
{
    setHorizontalHeaderLabels(headings);
    horizontalHeader()->setVisible(true);
}

void ListBox::setColumnWidthsPercent(const QList<int> &percents)
{
    m_percents = percents;
    applyColumnWidths();
}

// The last visible column takes what the others leave, whatever its own percentage. With {15, 15,
// 10, 15, 50, 0} and 400 units, the first four get 60, 60, 40 and 60, the fifth gets 180 instead
// of 200, and the sixth is hidden. This also absorbs the rounding of the whole-number division.
void ListBox::applyColumnWidths()
{
    if (m_percents.isEmpty())
        return;
    const int total = viewport()->width() > 0 ? viewport()->width() : width();
    int lastVisible = -1;
    for (int c = 0; c < columnCount(); ++c)
        if (m_percents.value(c) > 0)
            lastVisible = c;
    int used = 0;
    for (int c = 0; c < columnCount(); ++c) {
        // A column beyond the end of the percentages reads as 0 and is hidden.
        const int p = m_percents.value(c);
        setColumnHidden(c, p == 0);
        if (p == 0)
            continue;
        const int w = c == lastVisible ? qMax(0, total - used) : total * p / 100;
        setColumnWidth(c, w);
        used += w;
    }
}

void ListBox::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Dropped before the base class runs, so that whatever it sets off reads the new selection and
    // not the cached one.
    forgetSelectedRows();
    QTableWidget::selectionChanged(selected, deselected);
}

// The event concerns the viewport, so the widths are also worked out again when the vertical
// scroll bar appears or goes away.
void ListBox::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::setColumnEditable(int column, bool editable)
{
    if (column < 0 || column >= columnCount())
        return;
    // The list was sized for the constructor's column count; columns added since then start as not
    // editable.
    if (m_editable.size() < columnCount())
        m_editable.resize(columnCount());
    m_editable[column] = editable;
    // Each cell carries its own editable flag, so cells already made must be changed too; later
    // ones get theirs in newCell().
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, column))
            it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
}

bool ListBox::columnEditable(int column) const
{
    return m_editable.value(column);
}

void ListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (m_alignment.size() < columnCount())
        m_alignment.resize(columnCount());
    if (column < 0 || column >= columnCount())
        return;
    m_alignment[column] = alignment | Qt::AlignVCenter;
    // Alignment is no part of the model's data, so no change signal would repaint the cells.
    viewport()->update();
}

void ListBox::setDefaultRowHeight(int points)
{
    // The header's minimum is lowered first so that it cannot limit a small row height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(points);
}

int ListBox::firstSelectedRow() const
{
    const QList<int> &rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void ListBox::setSelectedRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

bool ListBox::isRowSelected(int row) const
{
    const QList<int> &rows = selectedRows();
    // The binary search relies on selectedRows() being in ascending order.
    return std::binary_search(rows.begin(), rows.end(), row);
}

int ListBox::selectedRowCount() const
{
    return int(selectedRows().size());
}

// Builds the list from the selection's ranges instead of asking for one index per selected cell.
// The returned reference is to the cache, so a caller that changes the selection or the rows while
// walking it must take a copy first.
const QList<int> &ListBox::selectedRows() const
{
    if (m_selectedValid)
        return m_selectedRows;
    // The ranges' row spans, merged: each selected row once, in order.
    QList<std::pair<int, int>> spans;
    if (const QItemSelectionModel *s = selectionModel()) {
        const QItemSelection selection = s->selection();
        spans.reserve(selection.size());
        for (const QItemSelectionRange &r : selection)
            if (r.isValid())
                spans.append({r.top(), r.bottom()});
    }
    std::sort(spans.begin(), spans.end());
    m_selectedRows.clear();
    int next = 0;   // rows below this one are in the list already
    for (const auto &[top, bottom] : spans) {
        // Overlapping spans add no row twice: after 2 to 5 next is 6, so a span of 4 to 7 adds
        // only 6 and 7.
        for (int row = qMax(top, next); row <= bottom; ++row)
            m_selectedRows.append(row);
        next = qMax(next, bottom + 1);
    }
    m_selectedValid = true;
    return m_selectedRows;
}

void ListBox::editCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (!item(row, column))
        setCell(row, column, QString());
    QTableWidgetItem *it = item(row, column);
    if (!(it->flags() & Qt::ItemIsEditable))
        return;
    commitOpenEditor();   // the open editor closes first, keeping what was typed
    if (selectionMode() == QAbstractItemView::SingleSelection || !isRowSelected(row))
        setSelectedRow(row);
    setCurrentCell(row, column);
    editItem(it);
}

QLineEdit *ListBox::activeCellEditor() const
{
    // The row is checked because a closed editor is deleted later by the view, and the pointer can
    // still be set for a while.
    return m_editRow >= 0 ? m_editor.data() : nullptr;
}

bool ListBox::commitOpenEditor()
{
    QLineEdit *open = activeCellEditor();
    if (!open)
        return false;
    QAbstractItemDelegate *d = itemDelegate();
    emit d->commitData(open);
    emit d->closeEditor(open, QAbstractItemDelegate::NoHint);
    return true;
}

void ListBox::sortByColumnText(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // Recorded even when no sort turns out to be needed, because headerClicked() uses both to
    // choose the next direction.
    m_sortColumn = column;
    m_direction[column] = order;
    // QTableWidget's sort is stable: rows already in order stay as they are,
    // so they need no sort (a rebuild fills its rows in order).
    if (!inOrder(column, order))
        sortItems(column, order);
    horizontalHeader()->setSortIndicatorShown(false);
}

// Compares each cell with the one above it, using the items' own less-than. Equal neighbours pass
// in both directions, and an empty list counts as in order.
bool ListBox::inOrder(int column, Qt::SortOrder order) const
{
    const QTableWidgetItem *previous = nullptr;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, column);
        if (!it)
            return false;   // rows without a cell sort last: leave that to the sort
        if (previous && (order == Qt::AscendingOrder ? *it < *previous : *previous < *it))
            return false;
        previous = it;
    }
    return true;
}

Qt::SortOrder ListBox::columnSortDirection(int column) const
{
    return m_direction.value(column, Qt::AscendingOrder);
}

// Only stores the direction. The next heading click uses it as it is if another column is sorted,
// and reverses it if this one is.
void ListBox::setColumnSortDirection(int column, Qt::SortOrder order)
{
    m_direction[column] = order;
}

void ListBox::headerClicked(int column)
{
    // The rows move: an edit still open ends first, in the row it was made in.
    commitOpenEditor();
    if (headerPressed && headerPressed(column))
        return;
    // The list's own header-click sort: a repeated click on the same heading
    // reverses the direction.
    Qt::SortOrder order = Qt::AscendingOrder;
    if (m_sortColumn == column)
        order = columnSortDirection(column) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        order = columnSortDirection(column);
    sortByColumnText(column, order);
}

int ListBox::firstEditableColumn() const
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnEditable(c) && !isColumnHidden(c))
            return c;
    return -1;
}

bool ListBox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // F2 or Return on the selected row opens its current cell, or, when that
    // one cannot be edited (a row chosen by a click on its Date cell, say),
    // the first cell of the row that can. Typing opens only a cell that can
    // be edited: what is typed on another cell (a time or an amount) never
    // lands in a cell the user did not choose.
    QModelIndex target = index;
    if (trigger == EditKeyPressed && index.isValid()) {
        const QTableWidgetItem *it = item(index.row(), index.column());
        if (!it || !(it->flags() & Qt::ItemIsEditable)) {
            const int column = firstEditableColumn();
            if (column < 0)
                return QTableWidget::edit(index, trigger, event);
            if (!item(index.row(), column))
                setCell(index.row(), column, QString());
            target = model()->index(index.row(), column);
            setCurrentIndex(target);
        }
    }
    return QTableWidget::edit(target, trigger, event);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter on the selected row edit it, as F2 does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState
        && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && isRowSelected(currentRow())
        && firstEditableColumn() >= 0) {
        if (edit(currentIndex(), EditKeyPressed, event))
            return;
    }
    QTableWidget::keyPressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first, so on an editable cell the editor is already open when
    // doubleClick is sent. Empty space below the rows sends nothing.
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit doubleClick();
}
