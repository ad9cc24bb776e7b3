#pragma once

#include <QObject>
#include <cstddef>

#include "ActivityCounts.h"
#include "BoundColumns.h"
#include "ChangeListeners.h"

namespace clavix {

class LogGridEngine;
class WorkingTable;

// The activity chart's counts over the records that pass the grid's filter (all records
// while it is off), kept up with the engine: counted again on every filter change and
// session load, added to when the session only grew (follow mode). Widgets draw counts() and
// turn clicks into filterSlots and filterKey.
//
// While inactive (the chart hidden) it counts nothing; activating it counts at once.
class ActivityTracker : public QObject {
    Q_OBJECT

public:
    ActivityTracker(LogGridEngine& engine, WorkingTable& vtblBTN, QObject* parent = nullptr);
    ~ActivityTracker() override;

    void setActive(bool active);
    bool isActive() const { return active_; }
    // See ActivityCounter; each counts again.
    void setSlotMinutes(int minutes);
    int slotMinutes() const { return counter_.slotMinutes(); }
    void setSplitColumn(int column);
    int splitColumn() const { return counter_.splitColumn(); }

    const ActivityCounts& counts() const { return counter_.counts(); }

    // A bar or a range of bars clicked: the Time column's conditions become those of
    // timeRangeConditions, as the "Custom Filter" dialog sets them. Slots past the last are
    // refused with std::out_of_range.
    void filterSlots(std::size_t first, std::size_t last);
    // Whether the filter is on and still narrows the Time column to what filterSlots set for
    // these slots, so the chart marks them only while it does.
    bool filterHoldsSlots(std::size_t first, std::size_t last) const;
    // A legend entry clicked: "<column> = <key>" as a tick in the column's list makes it,
    // remembered among the recent filters. "Other" (the index past the keys) sets the
    // column's conditions to otherKeysConditions, as the "Custom Filter" dialog sets them.
    // Nothing without a split or without presses in "Other".
    void filterKey(std::size_t key);

signals:
    void countsChanged();

private:
    void onTableChanged();
    void countAll();

    LogGridEngine& engine_;
    WorkingTable& table_;
    BoundColumns columns_;
    ActivityCounter counter_;
    bool active_ = false;
    bool timesRead_ = false;
    // Last, so that it ends before the state its listener uses.
    Subscription tableSubscription_;
};

}  // namespace clavix
