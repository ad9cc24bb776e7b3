#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

#include "BoundColumns.h"
#include "ChangeListeners.h"
#include "SummaryCounts.h"

namespace clavix {

class LogGridEngine;
class WorkingTable;

// The summary's counts over the records that pass the grid's filter (all records while it is
// off), kept up with the engine: counted again on every filter change and session load, added
// to when the session only grew (follow mode). Widgets show table() and turn clicks into
// filterCell, filterRow and filterColumn, which go through the engine's validated calls.
//
// Employee Name down, Button Pressed across, presses, at first. While inactive (the pane
// hidden) it counts nothing; activating it counts at once.
class SummaryTracker : public QObject {
    Q_OBJECT

public:
    SummaryTracker(LogGridEngine& engine, WorkingTable& vtblBTN, QObject* parent = nullptr);
    ~SummaryTracker() override;

    void setActive(bool active);
    bool isActive() const { return active_; }
    // See SummaryCounter; each counts again.
    void setDownColumn(int column);
    int downColumn() const { return counter_.downColumn(); }
    void setAcrossColumn(int column);
    int acrossColumn() const { return counter_.acrossColumn(); }
    void setMeasure(SummaryMeasure measure);
    SummaryMeasure measure() const { return counter_.measure(); }

    const SummaryTable& table() const { return counter_.table(); }

    // A cell clicked: its row's value down and its column's value across, each as a tick in
    // the column's list makes it ("Other": the across values not named, as the activity
    // chart's "Other" does), remembered among the recent filters. A total's cell filters its
    // row or its column alone; the grand total nothing. Rows and columns are the table's;
    // std::out_of_range past them.
    void filterCell(std::size_t row, std::size_t column);
    void filterRow(std::size_t row) { filterCell(row, table().totalColumn()); }
    void filterColumn(std::size_t column) { filterCell(table().totalRow(), column); }

signals:
    // Around every change of table(): item models begin a reset on the first, end it on the
    // second.
    void tableAboutToChange();
    void tableChanged();

private:
    void onTableChanged();
    // announced: tableAboutToChange was emitted already.
    void countAll(bool announced = false);

    LogGridEngine& engine_;
    WorkingTable& table_;
    BoundColumns columns_;
    SummaryCounter counter_;
    bool active_ = false;
    // Last, so that it ends before the state its listener uses.
    Subscription tableSubscription_;
};

// A cell as a screen reader says it: "Ruby Jones, Void: 14 presses, 3.1 per 100 orders", the
// measure's count first when it is orders or transactions.
QString summaryCellDescription(const SummaryTable& table, std::size_t row, std::size_t column);

// The table as Ctrl+C copies it: the captions (the down column's, the columns' texts), then a
// line per row with its heading and its cells' values, the totals last; tabs between cells,
// CR LF between lines and none after the last.
QString summaryClipboardText(const SummaryTable& table, const std::vector<std::size_t>& rowOrder);

}  // namespace clavix
