#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "BoundColumns.h"
#include "ClipboardText.h"
#include "ColumnFilter.h"
#include "ColumnRanks.h"
#include "FilterCriteria.h"
#include "RecentFilters.h"
#include "VisibleRows.h"
#include "WorkingTable.h"

namespace clavix {

class ExpandedGroups;
struct FilterClock;
class IncrementalSearch;

// The log grid's engine: the filter, the grouping, the visible rows and incremental search
// over vtblBTN, without any display. The grid's widgets show its state and turn gestures into
// its calls; the print command reads the visible rows from it.
//
// Contract:
// - Columns are addressed by their index (GridColumns.h), whatever their place in the header
//   row and also while grouped. The grid shows the first columnCount() of them: the eleven of
//   one session, and Session No. and Location when vtblBTN holds a set's SESSION_NO and
//   LOCATION. Every call that takes a column, or a filter with conditions on one, throws
//   std::invalid_argument, and changes nothing, for a number that is no column shown.
// - When a change of vtblBTN takes a set's columns away, their conditions and their grouping
//   go too (criteriaChanged, groupingChanged).
// - Visible rows are indexed from 0 in display order; group rows included, rows in collapsed
//   groups not. A row index outside 0..visibleRowCount()-1 throws std::out_of_range.
// - Every change of the visible rows (filter, flag, grouping, expanding or collapsing a group,
//   a search landing in a collapsed group, any change of vtblBTN) rebuilds them at once and
//   then emits visibleRowsChanged(); criteria or flag changes also emit criteriaChanged(), and
//   grouping changes groupingChanged(). Row indexes taken before the signal are stale after it.
// - Before the rows change, one announcement says how: groupAboutToOpen / groupAboutToClose
//   when one group opens or closes (its contents come or go right below its row, the other
//   rows keep their order), visibleRowsAboutToChange for anything else. Item models keep
//   Qt's contract with them (begin before the change, end on visibleRowsChanged).
// - Whenever vtblBTN changes (a session load, a close) the engine applies its criteria, flag
//   and grouping to the new rows at once; none of them is reset. Expanded groups whose values
//   are still there stay expanded, across filter changes too. The search ends.
// - A change that only appends rows (those before them kept, see
//   WorkingTable::rowsKeptByLastChange) is followed without a rebuild: only the new rows are
//   tested against the filter and ranked, and they join their groups. It is announced as any
//   other change; the search goes on.
// - The column arrangement (order, widths, which columns leave the header row while grouped)
//   is the widget's; the engine only needs the header's order for the clipboard.
// - Nothing here writes to vtblBTN.
class LogGridEngine : public QObject {
    Q_OBJECT

public:
    explicit LogGridEngine(WorkingTable& vtblBTN, QObject* parent = nullptr);
    ~LogGridEngine() override;

    // The columns shown: kSessionColumnCount for one session, up to kGridColumnLimit for a set.
    int columnCount() const { return columns_.count(); }

    // ---- Filter -------------------------------------------------------------------------
    const FilterCriteria& criteria() const { return criteria_; }
    // The filter panel's text, also while the filter is switched off.
    QString filterDescription() const;
    // The filter builder and the "Custom Filter" dialog: replaces the tree and switches the
    // filter on. Every call that takes or makes a tree throws std::invalid_argument, and
    // changes nothing, for a tree that does not fit the model (see validateFilter).
    void setFilter(FilterGroup root);
    // The "Custom Filter" dialog's result for one column: replaces the column's conditions by
    // the group (a single condition of an and or or group stands directly in the root group)
    // and switches the filter on. Conditions on another column are refused.
    void setColumnConditions(int column, FilterGroup conditions);
    // The panel's check box; the only call that switches the filter off.
    void setFilterActive(bool active);
    // The panel's close button: no condition left, the flag unchanged.
    void clearFilter();
    // The filters the user finished, most recent first. setFilter, setColumnConditions and
    // applyRecentFilter remember their tree; ticks in a column's list do not, as each is only
    // a step: the list remembers the filter with rememberFilter when it closes.
    const RecentFilters& recentFilters() const { return recentFilters_; }
    // Takes a recent filter's tree, which moves to the top; the flag unchanged.
    void applyRecentFilter(std::size_t index);
    // Puts a finished tree (the criteria after a column's list closed, a filter file opened)
    // at the top of the recent filters without applying it; emits recentFiltersChanged.
    void rememberFilter(const FilterGroup& root);

    // The list behind a column's filter button (see ColumnFilter.h) and its edits.
    std::vector<FilterListEntry> columnFilterList(int column) const;
    void checkColumnValues(int column, const std::vector<Value>& values);
    void checkColumnDatePeriods(int column, const std::vector<DatePeriod>& periods);
    void checkColumnNonBlanks(int column);
    void checkColumnAll(int column);

    // Where relative dates count from; by default the system's date and the user's locale's
    // first day of the week (1 Monday .. 7 Sunday).
    void setClock(std::function<Date()> today, int firstDayOfWeek);

    // ---- Grouping -----------------------------------------------------------------------
    // Grouped columns in nesting order, outermost first.
    const std::vector<int>& grouping() const { return grouping_; }
    // Every group starts collapsed. Throws std::invalid_argument for an unknown or repeated
    // column.
    void setGrouping(std::vector<int> columns);

    // ---- Visible rows -------------------------------------------------------------------
    int visibleRowCount() const { return static_cast<int>(rows_.count()); }
    bool isDataRow(int row) const;
    // The record of vtblBTN a data row stands for; throws std::invalid_argument for a group row.
    std::size_t recordAt(int row) const;
    // A group row's nesting level (0 outermost); a data row's is the number of grouped columns.
    int groupLevel(int row) const;
    // "Caption : value", e.g. "POS Mode : Tabs"; empty for a data row.
    QString groupRowText(int row) const;
    bool isExpanded(int row) const;
    // Opens or closes a group row; does nothing for a data row.
    void setExpanded(int row, bool expanded);
    // Opens or closes every group, nested ones included: also those that a later filter change
    // or session brings, but for the groups opened or closed one by one since.
    void setAllExpanded(bool expanded);
    // The value a data row's record holds in the column's field (null for a group row).
    Value value(int row, int column) const;
    QString displayText(int row, int column) const;
    // The visible row of a record; -1 when the filter or a collapsed group hides it.
    int visibleRowOfRecord(std::size_t record) const;
    // The records that pass the filter, hidden in collapsed groups or not.
    std::size_t passingRecordCount() const { return rows_.order().size(); }
    // Their record numbers, in display order.
    const std::vector<std::uint32_t>& passingRecords() const { return rows_.order(); }

    // ---- Incremental search -------------------------------------------------------------
    // Rows are visible rows; -1 for "no focused row". Each call that finds a record gives
    // its visible row (opening the groups that hold it); nothing when none is found.
    QString searchText() const;
    // A typed character: extends the search text in the focused column and finds the first
    // match from the focused row on, wrapping round. A character that finds nothing is not
    // added. Typing in another column than the last starts a new search.
    std::optional<int> searchType(const QString& typed, int focusedRow, int column);
    // Ctrl+Down / Ctrl+Up: the next / previous match, without wrapping.
    std::optional<int> searchNext(int focusedRow);
    std::optional<int> searchPrevious(int focusedRow);
    void searchBackspace();
    // Esc, a click, moving to another column.
    void endSearch();

    // ---- Clipboard ----------------------------------------------------------------------
    // headerColumns: the header row's columns in their current order. The selection as runs
    // of visible rows (any order, overlaps allowed) or as single rows. copiedRows fixes the
    // rows for a copy built later (see CopiedRows); clipboardText builds it at once.
    CopiedRows copiedRows(const std::vector<int>& headerColumns,
                          std::vector<RowRange> selection) const;
    QString clipboardText(const std::vector<int>& headerColumns,
                          std::vector<RowRange> selection) const;
    QString clipboardText(const std::vector<int>& headerColumns,
                          const std::vector<int>& selectedRows) const;
    // The table's columns behind the grid's, for a copy made as bytes (ClipboardBytes).
    const BoundColumns& boundColumns() const { return columns_; }

signals:
    void visibleRowsAboutToChange();
    // count rows will stand (or stand no more) right below the group row at row.
    void groupAboutToOpen(int row, int count);
    void groupAboutToClose(int row, int count);
    void visibleRowsChanged();
    void criteriaChanged();
    void recentFiltersChanged();
    void groupingChanged();

private:
    void onTableChanged();
    void followAppendedRecords(std::size_t kept, std::size_t recordsBefore);
    void changeCriteria(FilterCriteria criteria, bool remember);
    void rebuild();
    std::vector<const ColumnRanks*> groupingRanks();
    // Each group's state from expandedGroups_, for rows_ to ask while it lays the groups out.
    std::function<bool(const RecordGroup&)> groupStates() const;
    const ColumnRanks& ranksOf(int column);
    std::vector<const Column*> groupedColumns() const;
    void markExpanded(const RecordGroup& group, bool expanded);
    void requireShownColumn(int column) const;
    std::size_t checkedRow(int row) const;
    std::pair<const Column*, std::size_t> cellOf(int row, int column) const;
    std::size_t placeOfRow(int row) const;
    int landOn(std::size_t place);
    FilterClock clock() const;

    WorkingTable& table_;
    BoundColumns columns_;
    FilterCriteria criteria_;
    RecentFilters recentFilters_;
    std::vector<int> grouping_;
    std::map<int, ColumnRanks> ranks_;
    VisibleRows rows_;
    // The open groups and the search are the engine's own: held apart, so that their headers
    // stay inside the engine.
    std::unique_ptr<ExpandedGroups> expandedGroups_;
    mutable std::vector<std::uint32_t> placeOfRecord_;
    std::unique_ptr<IncrementalSearch> search_;
    std::function<Date()> today_;
    int firstDayOfWeek_ = 1;
    // Last, so that it ends before the state its listener rebuilds goes.
    Subscription tableSubscription_;
};

}  // namespace clavix
