#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace clavix {

class ActivityChart;
class ActivityTracker;
class LogGridEngine;
class WorkingTable;

// The "Activity" pane below the grid: the slot width ("Automatic", 5, 15, 30 or 60 minutes),
// the column the bars are stacked by ("None", "Employee Name", "Station", "POS Mode",
// "Button Pressed"), a note of the presses the chart cannot place, and the chart. It counts
// only while shown; its choices last as long as it does.
class ActivityPane : public QWidget {
    Q_OBJECT

public:
    ActivityPane(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent = nullptr);
    ~ActivityPane() override;

    ActivityTracker& tracker() { return *tracker_; }
    ActivityChart* chart() const { return chart_; }
    QComboBox* slotList() const { return slotList_; }
    QComboBox* stackList() const { return stackList_; }
    QLabel* note() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showNote();

    ActivityTracker* tracker_;
    ActivityChart* chart_;
    QComboBox* slotList_;
    QComboBox* stackList_;
    QLabel* note_;
};

}  // namespace clavix
