/*
 * Keeps a log grid's filter criteria, grouping, per-column ranks and visible rows over a working
 * table, and rebuilds the rows whenever the criteria, clock, grouping or table change. Each filter
 * edit works on a copy of the criteria and hands it to changeCriteria, which checks it, stores it,
 * ends the search, rebuilds and then signals. Table changes arrive through a subscription: small
 * appends are followed record by record, and anything else drops cached ranks and any conditions
 * and grouping on columns no longer shown. Rows are always rebuilt between
 * visibleRowsAboutToChange and visibleRowsChanged, and each rebuild clears the record-to-row
 * cache. Open groups live in expandedGroups_, keyed by grouped values, so they outlast rebuilds.
 */
#include "LogGridEngine.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "DisplayText.h"
#include "ExpandedGroups.h"
#include "FilterDescription.h"
#include "FilterMatcher.h"
#include "FilterValidation.h"
#include "GridColumns.h"
#include "IncrementalSearch.h"

namespace clavix {

namespace {

// Marks a record that has no place in the passing order. It lies above any real place, because
// record counts are kept below 0x7FFFFFFF.
constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;

// The default clock reads the date on each call, so every rebuild takes the current day for
// relative date conditions.
Date systemToday() {
    const QDate today = QDate::currentDate();
    return Date::fromYmd(today.year(), today.month(), today.day());
}

// A set's columns leave with the set (one session loaded after it): their conditions go with
// them, as nothing could show or change them any more. Groups left empty go too.
bool dropConditionsBeyond(FilterGroup& group, int shownColumns) {
    // Children are pruned first, so a nested group emptied by its own removals is then removed by
    // its parent. For example, with 11 columns shown, root [col 12, group [col 11]] ends with no
    // children. A group that was already empty also goes and counts as a drop.
    const auto before = group.children.size();
    bool dropped = false;
    for (FilterNode& child : group.children) {
        if (child.isGroup()) {
            // The recursive call comes first in the or, so short-circuiting never skips a child
            // group.
            dropped = dropConditionsBeyond(child.group(), shownColumns) || dropped;
        }
    }
    std::erase_if(group.children, [shownColumns](const FilterNode& child) {
        return child.isGroup() ? child.group().children.empty()
                               : child.condition().column >= shownColumns;
    });
    return dropped || group.children.size() != before;
}

}  // namespace

// Members start in their declaration order, and the subscription is declared last, so
// onTableChanged can only run once everything it touches exists.
LogGridEngine::LogGridEngine(WorkingTable& vtblBTN, QObject* parent)
    : QObject(parent),
      table_(vtblBTN),
      columns_(vtblBTN),
      expandedGroups_(std::make_unique<ExpandedGroups>()),
      search_(std::make_unique<IncrementalSearch>()),
      today_(systemToday),
      firstDayOfWeek_(static_cast<int>(QLocale().firstDayOfWeek())),
      tableSubscription_(vtblBTN.subscribe([this] { onTableChanged(); })) {
    // The first rows are built here; no slot can be connected yet, so these signals reach no one.
    rebuild();
}

LogGridEngine::~LogGridEngine() = default;

QString LogGridEngine::searchText() const {
    return search_->text();
}

FilterClock LogGridEngine::clock() const {
    // Calls today_ afresh each time, so one rebuild uses one date for all its records.
    return {today_(), firstDayOfWeek_};
}

// ---- Filter ---------------------------------------------------------------------------------

QString LogGridEngine::filterDescription() const {
    return clavix::filterDescription(criteria_);
}

// Both checks run before anything is stored, so a throw leaves the criteria, the recent filters
// and the rows untouched. The rows are rebuilt before criteriaChanged, so listeners read the new
// rows.
void LogGridEngine::changeCriteria(FilterCriteria criteria, bool remember) {
    requireShownColumns(criteria.root, columns_.count());
    validateFilter(criteria.root, columns_.count());
    if (remember) {
        recentFilters_.remember(criteria.root);
    }
    criteria_ = std::move(criteria);
    search_->end();
    rebuild();
    emit criteriaChanged();
}

void LogGridEngine::setFilter(FilterGroup root) {
    // The braces give the tree with the flag set to true, so this also switches the filter on.
    changeCriteria({std::move(root), true}, true);
}

void LogGridEngine::setColumnConditions(int column, FilterGroup conditions) {
    requireShownColumn(column);
    validateFilter(conditions, columns_.count());
    // The whole group is wrapped as one node so that every condition under it must be on this
    // column. An empty group passes and simply clears the column.
    if (!conditions.children.empty() && !isColumnNode(FilterNode(conditions), column)) {
        throw std::invalid_argument("The conditions for " + columnCaption(column).toStdString() +
                                    " are on another column");
    }
    FilterCriteria criteria = criteria_;
    // Clears the column's existing conditions on the copy first, so the new ones replace them
    // instead of adding to them.
    clavix::checkColumnAll(criteria, column);
    const bool negated =
        conditions.op == GroupOperator::NotAnd || conditions.op == GroupOperator::NotOr;
    // A lone condition is lifted straight into the root. A negated group keeps its wrapper,
    // because lifting it out would lose the negation; for example, NotAnd[cond] is added as a
    // group.
    if (conditions.children.size() == 1 && !negated) {
        criteria.root.children.push_back(std::move(conditions.children.front()));
    } else if (!conditions.children.empty()) {
        criteria.root.children.emplace_back(std::move(conditions));
    }
    // Any edit here switches the filter on, even one that only cleared the column.
    criteria.active = true;
    changeCriteria(std::move(criteria), true);
}

void LogGridEngine::setFilterActive(bool active) {
    // Copies the tree unchanged. It is not remembered, because only the flag moves.
    FilterCriteria criteria = criteria_;
    criteria.active = active;
    changeCriteria(std::move(criteria), false);
}

void LogGridEngine::clearFilter() {
    // An empty tree with the current flag; nothing is remembered.
    changeCriteria({{}, criteria_.active}, false);
}

void LogGridEngine::applyRecentFilter(std::size_t index) {
    // Remembering it again moves the chosen tree to the top of the list.
    changeCriteria({recentFilters_.at(index), criteria_.active}, true);
}

// Makes the same checks as changeCriteria but leaves the criteria and rows alone, so the only
// signal is recentFiltersChanged.
void LogGridEngine::rememberFilter(const FilterGroup& root) {
    requireShownColumns(root, columns_.count());
    validateFilter(root, columns_.count());
    recentFilters_.remember(root);
    emit recentFiltersChanged();
}

std::vector<FilterListEntry> LogGridEngine::columnFilterList(int column) const {
    requireShownColumn(column);
    return clavix::columnFilterList(columns_, column, criteria_);
}

void LogGridEngine::checkColumnValues(int column, const std::vector<Value>& values) {
    requireShownColumn(column);
    FilterCriteria criteria = criteria_;
    clavix::checkColumnValues(criteria, column, values);
    changeCriteria(std::move(criteria), false);
}

void LogGridEngine::checkColumnDatePeriods(int column, const std::vector<DatePeriod>& periods) {
    // Like the other list edits, works on a copy, so a refused edit leaves criteria_ as it was.
    FilterCriteria criteria = criteria_;
    clavix::checkColumnDatePeriods(criteria, column, periods);
    changeCriteria(std::move(criteria), false);
}

void LogGridEngine::checkColumnNonBlanks(int column) {
    requireShownColumn(column);
    FilterCriteria criteria = criteria_;
    clavix::checkColumnNonBlanks(criteria, column);
    changeCriteria(std::move(criteria), false);
}

void LogGridEngine::checkColumnAll(int column) {
    requireShownColumn(column);
    FilterCriteria criteria = criteria_;
    clavix::checkColumnAll(criteria, column);
    changeCriteria(std::move(criteria), false);
}

void LogGridEngine::setClock(std::function<Date()> today, int firstDayOfWeek) {
    // Checked before assigning, so a bad clock changes nothing. The rebuild is needed because
    // relative date conditions may now match other records.
    if (!today || firstDayOfWeek < 1 || firstDayOfWeek > 7) {
        throw std::invalid_argument("A clock needs today's date and a day from 1 to 7");
    }
    today_ = std::move(today);
    firstDayOfWeek_ = firstDayOfWeek;
    rebuild();
}

// ---- Grouping -------------------------------------------------------------------------------

void LogGridEngine::setGrouping(std::vector<int> columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        requireShownColumn(columns[i]);
        // Searches only the columns before i. For example, [3, 5, 3] throws at i = 2 after 3 and 5
        // have passed, and grouping_ is not yet changed.
        if (std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i),
                      columns[i]) != columns.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw std::invalid_argument("A column can be grouped only once");
        }
    }
    grouping_ = std::move(columns);
    // Keeps cached ranks only for columns still grouped; ranks for the others are freed.
    std::erase_if(ranks_, [this](const auto& entry) {
        return std::find(grouping_.begin(), grouping_.end(), entry.first) == grouping_.end();
    });
    // Every group starts collapsed after a grouping change, whatever was open before.
    expandedGroups_->setAll(false);
    search_->end();
    rebuild();
    emit groupingChanged();
}

// Ranks are computed on first use and cached per column. References stay valid while the entry
// exists, because std::map never moves its nodes on insert.
const ColumnRanks& LogGridEngine::ranksOf(int column) {
    auto found = ranks_.find(column);
    if (found == ranks_.end()) {
        const Column* bound = columns_.column(column);
        const std::size_t count = columns_.recordCount();
        ColumnRanks ranks;
        // A missing field, or one shorter than the record count, gets rank 0 for every record,
        // which puts all records in a single group.
        if (bound != nullptr && bound->rowCount() >= count) {
            ranks = rankColumn(*bound, columns_.nulls(column));
        } else {
            ranks.ranks.assign(count, 0);
        }
        found = ranks_.emplace(column, std::move(ranks)).first;
    }
    return found->second;
}

// ---- Visible rows ---------------------------------------------------------------------------

void LogGridEngine::onTableChanged() {
    // Read before columns_ is rebound, because the follow path needs the old record count.
    const std::size_t recordsBefore = columns_.recordCount();
    const std::size_t kept = table_.rowsKeptByLastChange();
    columns_ = BoundColumns(table_);
    // A batch larger than this is a load: scanning every record is then the faster way.
    constexpr std::size_t kLargestFollowedBatch = 1 << 16;
    // For example, with 1000 records before and all 1000 kept, a table of 1200 follows 200 new
    // records. With 900 kept, records 900 and up are treated as replaced. Nothing kept, or more
    // than 65536 new records, takes the full rebuild.
    if (kept > 0 && kept <= recordsBefore && columns_.recordCount() >= kept &&
        columns_.recordCount() - kept <= kLargestFollowedBatch) {
        followAppendedRecords(kept, recordsBefore);
        return;
    }
    // Ranks are indexed by record, so a full change makes every cached entry stale.
    ranks_.clear();
    search_->end();
    const bool criteriaDropped = dropConditionsBeyond(criteria_.root, columns_.count());
    const bool groupingDropped =
        std::erase_if(grouping_, [this](int column) { return column >= columns_.count(); }) > 0;
    // Rebuilt before the change signals, so listeners see rows that match the pruned criteria and
    // grouping.
    rebuild();
    if (criteriaDropped) {
        emit criteriaChanged();
    }
    if (groupingDropped) {
        emit groupingChanged();
    }
}

void LogGridEngine::followAppendedRecords(std::size_t kept, std::size_t recordsBefore) {
    const std::size_t count = columns_.recordCount();
    // The same limit as rebuild, checked before the announcement so that no begin is left without
    // its end.
    if (count >= 0x7FFFFFFFu) {
        throw std::length_error("The session has too many records to show");
    }
    emit visibleRowsAboutToChange();
    const FilterClock now = clock();
    std::vector<std::uint32_t> added;
    // Only records from kept onward are tested; the earlier ones keep their filter result and
    // their place.
    for (std::size_t record = kept; record < count; ++record) {
        if (recordMatches(columns_, criteria_, now, record)) {
            added.push_back(static_cast<std::uint32_t>(record));
        }
    }
    // Ranks are extended before groupingRanks hands them to rows_, so every new record has a rank.
    for (auto& [column, ranks] : ranks_) {
        const Column* bound = columns_.column(column);
        if (bound != nullptr && bound->rowCount() >= count) {
            extendRanks(ranks, *bound, kept, count);
        } else {
            // Shrinking to kept first drops the ranks of replaced records, so they come back as 0
            // like the added ones.
            ranks.ranks.resize(kept);
            ranks.ranks.resize(count, 0);
        }
    }
    // Tells rows_ from which record the old rows were replaced, or that they were only appended.
    const std::optional<std::uint32_t> firstReplaced =
        kept < recordsBefore ? std::optional(static_cast<std::uint32_t>(kept)) : std::nullopt;
    rows_.append(firstReplaced, std::move(added), groupingRanks(), groupStates());
    // Places have shifted, so the record-to-place cache is rebuilt on the next lookup.
    placeOfRecord_.clear();
    emit visibleRowsChanged();
}

void LogGridEngine::rebuild() {
    // Record numbers are stored as uint32 and rows are counted as int. The throw comes before
    // visibleRowsAboutToChange, so models never see an unmatched begin.
    if (columns_.recordCount() >= 0x7FFFFFFFu) {
        throw std::length_error("The session has too many records to show");
    }
    emit visibleRowsAboutToChange();
    const RowMask passing = matchingRecords(columns_, criteria_, clock());
    rows_.rebuild(passing, groupingRanks(), groupStates());
    placeOfRecord_.clear();
    emit visibleRowsChanged();
}

// Not const, because ranksOf may compute and cache ranks. The pointers are stable in the map until
// ranks_ is cleared or erased.
std::vector<const ColumnRanks*> LogGridEngine::groupingRanks() {
    std::vector<const ColumnRanks*> ranks;
    for (const int column : grouping_) {
        ranks.push_back(&ranksOf(column));
    }
    return ranks;
}

std::function<bool(const RecordGroup&)> LogGridEngine::groupStates() const {
    // Per level: whether a group set against the common state may lie below the last group
    // seen there. Groups come before their sub-groups, so those below a group without any
    // need no look-up.
    return [this, grouped = groupedColumns(),
            mayHoldExceptions =
                std::vector<bool>(grouping_.size(), false)](const RecordGroup& group) mutable {
        // Level 0 always consults the store; a deeper group does so only if its parent could hold
        // exceptions.
        const bool parentMayHold = group.level == 0 || mayHoldExceptions[group.level - 1];
        if (expandedGroups_->allAlike() || !parentMayHold) {
            mayHoldExceptions[group.level] = false;
            return expandedGroups_->commonState();
        }
        // A group is identified by its first record in display order, whose values name it at
        // every level.
        const auto found = expandedGroups_->find(grouped, rows_.order()[group.begin], group.level);
        mayHoldExceptions[group.level] = found.mayHoldExceptions;
        return found.expanded;
    };
}

std::vector<const Column*> LogGridEngine::groupedColumns() const {
    ExpandedGroups::Columns grouped;
    for (const int column : grouping_) {
        // A field the table lacks gives a null entry, which is passed on as it is.
        grouped.push_back(columns_.column(column));
    }
    return grouped;
}

void LogGridEngine::markExpanded(const RecordGroup& group, bool expanded) {
    // Stores the state under the group's values, so later rebuilds and filter changes reopen it.
    expandedGroups_->set(groupedColumns(), rows_.order()[group.begin], group.level, expanded);
}

void LogGridEngine::requireShownColumn(int column) const {
    // Numbers outside the grid throw here; a grid column beyond the shown count gets the message
    // below.
    requireGridColumn(column);
    if (column >= columns_.count()) {
        throw std::invalid_argument(
            column == kLocation
                ? "Location is a column of a set of sessions chosen from a head office's locations"
                : "Session No. is a column of a set of sessions; this grid shows one session");
    }
}

std::size_t LogGridEngine::checkedRow(int row) const {
    if (row < 0 || row >= visibleRowCount()) {
        throw std::out_of_range("Row " + std::to_string(row) + " is not a visible row");
    }
    return static_cast<std::size_t>(row);
}

bool LogGridEngine::isDataRow(int row) const {
    return rows_.isDataRow(checkedRow(row));
}

std::size_t LogGridEngine::recordAt(int row) const {
    const std::size_t checked = checkedRow(row);
    if (!rows_.isDataRow(checked)) {
        throw std::invalid_argument("Row " + std::to_string(row) + " is a group row");
    }
    return rows_.recordAt(checked);
}

int LogGridEngine::groupLevel(int row) const {
    return static_cast<int>(rows_.levelAt(checkedRow(row)));
}

QString LogGridEngine::groupRowText(int row) const {
    const std::size_t checked = checkedRow(row);
    if (rows_.isDataRow(checked)) {
        return {};
    }
    const RecordGroup& group = rows_.groups()[rows_.groupAt(checked)];
    // The level picks the grouped column, and the group's first record supplies the value shown.
    return clavix::groupRowText(columns_, grouping_[group.level], rows_.order()[group.begin]);
}

bool LogGridEngine::isExpanded(int row) const {
    const std::size_t checked = checkedRow(row);
    return !rows_.isDataRow(checked) && rows_.groups()[rows_.groupAt(checked)].expanded;
}

void LogGridEngine::setExpanded(int row, bool expanded) {
    const std::size_t checked = checkedRow(row);
    if (rows_.isDataRow(checked)) {
        return;
    }
    const std::size_t group = rows_.groupAt(checked);
    // An unchanged state returns before any announcement, so models get no empty begin/end pair.
    if (rows_.groups()[group].expanded == expanded) {
        return;
    }
    // Counted before the change, so it is the number of rows that will appear or disappear below
    // the group row.
    const int count = static_cast<int>(rows_.rowsUnder(group));
    if (expanded) {
        emit groupAboutToOpen(row, count);
    } else {
        emit groupAboutToClose(row, count);
    }
    // Recorded before rows_ changes, so a later rebuild lays the group out the same way.
    markExpanded(rows_.groups()[group], expanded);
    rows_.setExpanded(group, expanded);
    emit visibleRowsChanged();
}

void LogGridEngine::setAllExpanded(bool expanded) {
    emit visibleRowsAboutToChange();
    // Sets the common state and clears the per-group exceptions, so every group, including those a
    // later rebuild brings, takes this state.
    expandedGroups_->setAll(expanded);
    rows_.setAllExpanded(expanded);
    emit visibleRowsChanged();
}

// The column's field and the record a visible data row shows in it; no column for a group row
// or a field the table lacks.
std::pair<const Column*, std::size_t> LogGridEngine::cellOf(int row, int column) const {
    requireShownColumn(column);
    const std::size_t checked = checkedRow(row);
    const Column* bound = columns_.column(column);
    if (!rows_.isDataRow(checked) || bound == nullptr) {
        return {nullptr, 0};
    }
    const std::size_t record = rows_.recordAt(checked);
    // A record beyond a short field yields no column, so the cell shows as blank.
    return {record < bound->rowCount() ? bound : nullptr, record};
}

Value LogGridEngine::value(int row, int column) const {
    const auto [bound, record] = cellOf(row, column);
    return bound != nullptr ? bound->value(record) : Value();
}

QString LogGridEngine::displayText(int row, int column) const {
    const auto [bound, record] = cellOf(row, column);
    return bound != nullptr ? clavix::displayText(*bound, record) : QString();
}

int LogGridEngine::visibleRowOfRecord(std::size_t record) const {
    // Built lazily after each rebuild. For example, order [7, 2, 9] gives places 0, 1 and 2 to
    // records 7, 2 and 9, and every other record keeps kNoPlace.
    if (placeOfRecord_.empty()) {
        placeOfRecord_.assign(columns_.recordCount(), kNoPlace);
        const auto& order = rows_.order();
        for (std::size_t place = 0; place < order.size(); ++place) {
            placeOfRecord_[order[place]] = static_cast<std::uint32_t>(place);
        }
    }
    if (record >= placeOfRecord_.size() || placeOfRecord_[record] == kNoPlace) {
        return -1;
    }
    const std::size_t row = rows_.rowOfPosition(placeOfRecord_[record]);
    // npos means the record passes the filter but sits inside a collapsed group.
    return row == VisibleRows::npos ? -1 : static_cast<int>(row);
}

// ---- Incremental search ---------------------------------------------------------------------

std::size_t LogGridEngine::placeOfRow(int row) const {
    return rows_.positionAt(checkedRow(row));
}

int LogGridEngine::landOn(std::size_t place) {
    // A place inside collapsed groups has no row until every group on its path is opened and
    // recorded as expanded.
    std::size_t row = rows_.rowOfPosition(place);
    if (row == VisibleRows::npos) {
        emit visibleRowsAboutToChange();
        for (const std::size_t group : rows_.expandPathTo(place)) {
            markExpanded(rows_.groups()[group], true);
        }
        emit visibleRowsChanged();
        row = rows_.rowOfPosition(place);
    }
    return static_cast<int>(row);
}

std::optional<int> LogGridEngine::searchType(const QString& typed, int focusedRow, int column) {
    requireShownColumn(column);
    // With no focused row, the search starts from the first passing record.
    const std::size_t from = focusedRow < 0 ? 0 : placeOfRow(focusedRow);
    const auto found = search_->type(typed, column, from, rows_.order(), columns_);
    return found ? std::optional<int>(landOn(*found)) : std::nullopt;
}

std::optional<int> LogGridEngine::searchNext(int focusedRow) {
    std::optional<std::size_t> after;
    if (focusedRow >= 0) {
        const std::size_t place = placeOfRow(focusedRow);
        // A group row stands before its first record, which is therefore the next one.
        if (isDataRow(focusedRow)) {
            // For a group row whose first record is at place 5, after becomes 4, so that record
            // itself can be found next. A group row at place 0 leaves after empty, which searches
            // from the start.
            after = place;
        } else if (place > 0) {
            after = place - 1;
        }
    }
    const auto found = search_->next(after, rows_.order(), columns_);
    return found ? std::optional<int>(landOn(*found)) : std::nullopt;
}

std::optional<int> LogGridEngine::searchPrevious(int focusedRow) {
    // With no focused row, there is no earlier record to search back from.
    if (focusedRow < 0) {
        return std::nullopt;
    }
    const auto found = search_->previous(placeOfRow(focusedRow), rows_.order(), columns_);
    return found ? std::optional<int>(landOn(*found)) : std::nullopt;
}

void LogGridEngine::searchBackspace() {
    search_->backspace();
}

void LogGridEngine::endSearch() {
    search_->end();
}

// ---- Clipboard ------------------------------------------------------------------------------

CopiedRows LogGridEngine::copiedRows(const std::vector<int>& headerColumns,
                                     std::vector<RowRange> selection) const {
    // Only the header columns are checked; the selection's rows are passed on as given.
    for (const int column : headerColumns) {
        requireShownColumn(column);
    }
    return {rows_, grouping_, headerColumns, std::move(selection)};
}

QString LogGridEngine::clipboardText(const std::vector<int>& headerColumns,
                                     std::vector<RowRange> selection) const {
    return clavix::clipboardText(columns_, copiedRows(headerColumns, std::move(selection)));
}

QString LogGridEngine::clipboardText(const std::vector<int>& headerColumns,
                                     const std::vector<int>& selectedRows) const {
    std::vector<RowRange> selection;
    selection.reserve(selectedRows.size());
    for (const int row : selectedRows) {
        // Each single row becomes a range that starts and ends on it.
        selection.push_back({row, row});
    }
    return clipboardText(headerColumns, std::move(selection));
}

}  // namespace clavix
