#pragma once

#include <QList>
#include <QWidget>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "GridColumns.h"
#include "LogGridView.h"

class QAction;
class QMenu;

namespace clavix {

class ClipboardCopy;
class ColumnFilterPopup;
class CustomFilterDialog;
class FilterBuilderDialog;
class FilterPanel;
class GroupByBox;
class LogGridEngine;
class LogGridModel;
class WorkingTable;

// The log grid (gridBTNLog): the engine over the working copy of the session log and, from
// top to bottom, the group-by box, the filter panel, and the table view with its header row
// of filter buttons. It owns the wiring: the panels and the view ask, the grid calls the
// engine and shows the result.
//
// The header's context menu offers, for the column under the pointer, "Group By This Column",
// "Best Fit", "Best Fit (all columns)" and "Filter..." (its list); the grid's context menu
// (right click, Shift+F10 or the Menu key) offers them for the focused column, and "Reload",
// which the grid only announces: the main window owns the session.
//
// A grouped column leaves the header row and comes back at its place when ungrouped. The
// column filter lists, "Custom Filter" and the filter builder are made here; the make*
// functions give them unshown, wired to the engine, for a caller that drives them itself.
class LogGrid : public QWidget {
    Q_OBJECT

public:
    // Where the user is in the rows, held as records so that it outlives a change of them.
    struct Place {
        std::vector<std::size_t> selectedRecords;
        std::optional<std::size_t> focusedRecord;
        int focusedColumn = -1;
        // The first data row at the top of the view and where its row stands, in pixels from
        // the top of the rows (negative when the row is partly scrolled out).
        std::optional<std::size_t> topRecord;
        int topRecordY = 0;
    };

    // A grid with an engine of its own over vtblBTN.
    explicit LogGrid(WorkingTable& vtblBTN, QWidget* parent = nullptr);
    // A grid over an engine that outlives it (the session's).
    LogGrid(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent = nullptr);

    LogGridEngine* engine() const { return engine_; }
    LogGridView* viewBTNLog() const { return view_; }
    LogGridModel* model() const { return model_; }
    GroupByBox* groupByBox() const { return groupBy_; }
    FilterPanel* filterPanel() const { return panel_; }

    // Drops the column's list down below its header and gives it (it deletes itself when it
    // closes).
    ColumnFilterPopup* openFilterList(int column);
    CustomFilterDialog* makeCustomFilter(int column);
    FilterBuilderDialog* makeFilterBuilder();
    // Ctrl+C: the selected rows' text and, beside it, the same rows as an HTML table. Many
    // rows are put on the clipboard from the event loop (ClipboardCopy), few at once.
    void copySelection();
    bool isCopying() const { return copy_ != nullptr; }

    Place place() const;
    // Selects, focuses and scrolls to the place's records where they are now; a record that
    // is no longer visible is left out.
    void restorePlace(const Place& place);
    // Focuses and selects the last row in the column and scrolls to the end, as `tail -f`
    // follows a growing file.
    void focusLastRow(int column);

    // The context menus, unshown; each deletes itself when it closes. The grid's is for the
    // focused column.
    QMenu* makeContextMenu();
    QMenu* makeColumnMenu(int column);
    // Commands of the window's own, offered at the end of the grid's context menu.
    void setWindowActions(const QList<QAction*>& actions) { windowActions_ = actions; }

signals:
    void reloadRequested();
    // A Ctrl+C has put this many rows on the clipboard.
    void copied(std::size_t rows);

private:
    void search(LogGridView::SearchStep step, const QString& typed, int row, int column);
    void setGroupExpanded(int row, bool expand);
    void showCriteria();
    void showGrouping();
    void runCustomFilter(int column);
    void runFilterBuilder();
    void addColumnActions(QMenu& menu, int column);
    // The focused cell outlives a rebuild of the rows (a filter from a column's list, say), so
    // that the keyboard goes on from where it was.
    void keepFocusedCell();
    void restoreFocusedCell();
    void rememberFinishedFilter();

    WorkingTable& table_;
    LogGridEngine* engine_;
    LogGridModel* model_;
    // Made before the panels: the main window puts its own controls after the grid's last
    // one, and the panels' controls follow the rows in the tab order.
    LogGridView* view_;
    GroupByBox* groupBy_;
    FilterPanel* panel_;
    std::array<bool, kGridColumnLimit> filtered_{};
    int keptColumn_ = -1;
    ClipboardCopy* copy_ = nullptr;
    std::optional<std::size_t> keptRecord_;
    QList<QAction*> windowActions_;
};

}  // namespace clavix
