/*
 * Keeps the activity counts in step with the engine's filter and the working table while the chart
 * is active. Filter changes, activation, a new slot width or a new split each lead to countAll.
 * countAll reads every record's time only when timesRead_ is false, then counts the engine's
 * passing records. A table change first tries the cheap path of reading only the appended times
 * and adding the passing ones among them. It falls back to a full count when the change was no
 * plain append or when add refuses.
 */
#include "ActivityTracker.h"

#include <algorithm>
#include <stdexcept>

#include "ActivityConditions.h"
#include "GridColumns.h"
#include "LogGridEngine.h"

namespace clavix {

ActivityTracker::ActivityTracker(LogGridEngine& engine, WorkingTable& vtblBTN, QObject* parent)
    : QObject(parent),
      engine_(engine),
      table_(vtblBTN),
      columns_(vtblBTN),
      // Subscribed after the engine, so the engine's passing records are up to date here.
      tableSubscription_(vtblBTN.subscribe([this] { onTableChanged(); })) {
    // While inactive a filter change is ignored; setActive(true) counts anyway, so nothing is
    // lost.
    connect(&engine_, &LogGridEngine::criteriaChanged, this, [this] {
        if (active_) {
            countAll();
        }
    });
}

ActivityTracker::~ActivityTracker() = default;

void ActivityTracker::setActive(bool active) {
    active_ = active;
    if (active_) {
        countAll();
    }
}

void ActivityTracker::setSlotMinutes(int minutes) {
    counter_.setSlotMinutes(minutes);
    if (active_) {
        countAll();
    }
}

void ActivityTracker::setSplitColumn(int column) {
    counter_.setSplitColumn(column);
    if (active_) {
        countAll();
    }
}

void ActivityTracker::countAll() {
    if (!timesRead_) {
        counter_.readTimes(columns_);
        timesRead_ = true;
    }
    counter_.count(columns_, engine_.passingRecords());
    emit countsChanged();
}

void ActivityTracker::onTableChanged() {
    // Read before columns_ is rebound below, which would report the new table's count instead.
    const std::size_t recordsBefore = columns_.recordCount();
    const std::size_t kept = table_.rowsKeptByLastChange();
    columns_ = BoundColumns(table_);
    if (!active_) {
        // Nothing is counted while inactive, so the read times go stale and countAll must read
        // them anew.
        timesRead_ = false;
        return;
    }
    // An append needs the times already read, every earlier record kept and a table no smaller.
    // For example, 100 records before, 100 kept and 130 now: the passing records 100 to 129 are
    // added.
    const bool appended = timesRead_ && kept > 0 && kept == recordsBefore &&
                          columns_.recordCount() >= kept && counter_.readAppendedTimes(columns_);
    if (appended) {
        std::vector<std::uint32_t> added;
        for (const std::uint32_t record : engine_.passingRecords()) {
            if (record >= kept) {
                added.push_back(record);
            }
        }
        // When add refuses because the axis or the largest keys moved, countAll below counts again
        // with the freshly appended times.
        if (counter_.add(columns_, added)) {
            emit countsChanged();
            return;
        }
    } else {
        // Any other change invalidates every record's time.
        timesRead_ = false;
    }
    countAll();
}

void ActivityTracker::filterSlots(std::size_t first, std::size_t last) {
    if (first >= counts().slotCount || last >= counts().slotCount) {
        throw std::out_of_range("The chart has no such slot");
    }
    engine_.setColumnConditions(kTime, timeRangeConditions(counts(), first, last));
}

bool ActivityTracker::filterHoldsSlots(std::size_t first, std::size_t last) const {
    const FilterCriteria& criteria = engine_.criteria();
    if (!criteria.active || first >= counts().slotCount || last >= counts().slotCount) {
        return false;
    }
    // setColumnConditions puts a single condition straight into the root, a group as a whole.
    FilterGroup set = timeRangeConditions(counts(), first, last);
    const FilterNode node =
        set.children.size() == 1 ? set.children.front() : FilterNode(std::move(set));
    const FilterGroup& root = criteria.root;
    // An Or root with a single child filters as that child alone.
    const bool narrows = root.op == GroupOperator::And ||
                         (root.op == GroupOperator::Or && root.children.size() == 1);
    return narrows &&
           std::find(root.children.begin(), root.children.end(), node) != root.children.end();
}

void ActivityTracker::filterKey(std::size_t key) {
    const ActivityCounts& shown = counts();
    // The index keys.size() stands for "Other"; any larger index is ignored.
    if (shown.splitColumn < 0 || key > shown.keys.size() ||
        (key == shown.keys.size() && shown.otherTotal == 0)) {
        return;
    }
    const int column = shown.splitColumn;
    if (key == shown.keys.size()) {
        engine_.setColumnConditions(column, otherKeysConditions(shown));
        return;
    }
    // Only a named key's tick is remembered among recent filters; "Other" is not.
    engine_.checkColumnValues(column, {shown.keys[key].value});
    engine_.rememberFilter(engine_.criteria().root);
}

}  // namespace clavix
