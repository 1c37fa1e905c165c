#pragma once
// The multi-column list control every window uses: text cells, a heading
// row, a row picture shown in column 0, editable text cells with a key hook
// and a lost-focus signal, a heading-click hook that may skip the list's own
// sort, and a cell-background hook for the program's row shading.
#include <QPointer>
#include <QTableWidget>

#include <functional>

class QPixmap;
class QLineEdit;

class ListBox : public QTableWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent, int columns = 1);
    ~ListBox() override;

    // ---- cells and rows ------------------------------------------------------
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QStringList rowCells(int row) const;
    // Appends a row (cells beyond the given ones are empty); returns its index.
    int addRow(const QStringList &cells = {});
    // Appends rows in one go: sorting and the model's per-cell signals are
    // suspended once around the batch, and the list sorts (when it sorts
    // itself) once at the end. lastIndex() is the last row appended.
    void addRows(const QList<QStringList> &rows);
    int lastIndex() const { return m_lastIndex; }
    void removeListRow(int row);
    // Removes the given rows (any order, repeats ignored), each run of
    // adjacent rows at once.
    void removeListRows(QList<int> rows);
    void deleteAllRows();

    // The row picture, shown in column 0. The pointer is kept as given so that
    // callers can compare it with a named picture by identity; nullptr: none.
    void setRowPicture(int row, const QPixmap *picture);
    const QPixmap *rowPicture(int row) const;

    // ---- columns -----------------------------------------------------------
    void setHeadings(const QStringList &headings);
    // Widths as percentages of the list's width, e.g. {15, 15, 10, 15, 50, 0};
    // a zero-width column is hidden.
    void setColumnWidthsPercent(const QList<int> &percents);
    void setColumnEditable(int column, bool editable);
    bool columnEditable(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setDefaultRowHeight(int points);

    // ---- selection -----------------------------------------------------------
    int firstSelectedRow() const;   // the first selected row, -1 for none
    void setSelectedRow(int row);   // -1 clears the selection
    bool isRowSelected(int row) const;
    int selectedRowCount() const;
    // The selected rows in ascending order, read once from the selection
    // model's ranges and kept until the selection or the rows change.
    const QList<int> &selectedRows() const;

    // ---- editing -------------------------------------------------------------
    void editCell(int row, int column);
    QLineEdit *activeCellEditor() const;   // the open cell editor, or nullptr
    // Ends the open cell edit, if any, keeping what was typed (cellLostFocus
    // is emitted as for any edit that ends); true when one was open.
    bool commitOpenEditor();
    int editingRow() const { return m_editRow; }
    int editingColumn() const { return m_editColumn; }

    // ---- sorting -------------------------------------------------------------
    // The list's own sort by the text of a column (stable).
    void sortByColumnText(int column, Qt::SortOrder order);
    int sortedColumn() const { return m_sortColumn; }
    Qt::SortOrder columnSortDirection(int column) const;
    void setColumnSortDirection(int column, Qt::SortOrder order);

    // ---- hooks (set by the window that owns the list) --------------------------
    // A key pressed in an open cell editor: row, column and the key as one
    // character (up arrow 30, down arrow 31, Tab 9, Return 13, Enter 3).
    // Answer true when the key was handled and the editor must not see it.
    std::function<bool(int row, int column, QChar key)> cellKeyDown;
    // A heading click; answer true when the list must not sort by that column.
    // Without a hook the list sorts by the column, reversing the direction on
    // repeated clicks.
    std::function<bool(int column)> headerPressed;
    // Painting a cell's background; answer true when the background (the
    // selection highlight included) is painted completely.
    std::function<bool(QPainter &painter, int row, int column, const QRect &rect)> cellBackgroundPaint;

signals:
    void change();   // the selection changed
    void doubleClick();
    void cellLostFocus(int row, int column);   // an editor closed, text written

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    friend class ListBoxDelegate;
    void headerClicked(int column);
    int firstEditableColumn() const;
    // A new cell of the column holding the text, not yet in the list.
    QTableWidgetItem *newCell(int column, const QString &text) const;
    void applyColumnWidths();
    void forgetSelectedRows() { m_selectedValid = false; }
    // True when the list's own sort by the column would keep every row where it is.
    bool inOrder(int column, Qt::SortOrder order) const;
    QList<int> m_percents;
    QPointer<QLineEdit> m_editor;
    int m_lastIndex = -1;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_sortColumn = -1;
    QList<bool> m_editable;
    QList<Qt::Alignment> m_alignment;
    QHash<int, Qt::SortOrder> m_direction;
    mutable QList<int> m_selectedRows;
    mutable bool m_selectedValid = false;
};
