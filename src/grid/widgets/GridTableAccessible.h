#pragma once

#include <QAccessibleWidget>
#include <QModelIndex>
#include <map>
#include <utility>
#include <vector>

namespace clavix {

class LogGridView;

// The log grid's view for a screen reader: a table whose columns are the header row's, in
// the order the user put them and without the hidden (grouped) ones, where Qt's own table
// follows the model's column order and lists hidden columns too. Its children are the column
// headers, then the cells row by row; the indicator at the left has no text and is left out.
// A group row reads its text in every cell, as it is drawn across the row.
//
// Cells are made only when asked for, so a million rows cost what the few read cost. The
// selection is counted from its ranges, never cell by cell; only the list of selected cells
// stops at kMostListedCells, so that Ctrl+A on a large table cannot make millions of them.
class GridTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int kMostListedCells = 10000;

    explicit GridTableAccessible(LogGridView* view);
    ~GridTableAccessible() override;
    GridTableAccessible(const GridTableAccessible&) = delete;
    GridTableAccessible& operator=(const GridTableAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The accessible place of a model column: its place among the shown columns, -1 if hidden.
    int shownPosition(int modelColumn) const;
    // The header of a model column.
    QAccessibleInterface* headerOf(int modelColumn) const;
    LogGridView* view() const;

private:
    QAccessibleInterface* cellOf(const QModelIndex& index) const;
    // The selected rows as sorted, disjoint runs of whole rows.
    std::vector<std::pair<int, int>> selectedRuns() const;
    bool allRowsSelected() const;
    void forgetCells();

    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
    mutable std::map<int, QAccessible::Id> headers_;
};

// The accessible cell that shows the index, or null while its column is hidden. For the
// view's notices to a screen reader, which must name cells as the table above does.
QAccessibleInterface* accessibleCellOf(LogGridView& view, const QModelIndex& index);

}  // namespace clavix
