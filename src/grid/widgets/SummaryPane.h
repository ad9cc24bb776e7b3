#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;

namespace clavix {

class LogGridEngine;
class SummaryModel;
class SummaryTracker;
class WorkingTable;

// The "Summary" pane: the passing records counted by one column down ("Down:", Employee Name
// at first) and another across ("Across:", Button Pressed at first, or "None"), in the
// measure chosen ("Measure:": presses, orders, transactions, per 100 orders), with totals
// both ways. A click on a cell filters to its row's and its column's value, on a row's first
// cell to its value, on a total to its row or column; Enter does the same for the current
// cell. A click on a column's header sorts by it. Ctrl+C copies the whole table as text
// and as HTML. It counts only while shown; its choices last as long as it does.
class SummaryPane : public QWidget {
    Q_OBJECT

public:
    SummaryPane(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent = nullptr);
    ~SummaryPane() override;

    SummaryTracker& tracker() { return *tracker_; }
    SummaryModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    QComboBox* downList() const { return downList_; }
    QComboBox* acrossList() const { return acrossList_; }
    QComboBox* measureList() const { return measureList_; }
    QLabel* note() const { return note_; }

    // Ctrl+C: the table as shown, the totals row last (summaryClipboardText).
    void copyTable() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterAt(const QModelIndex& index);
    void showNote();
    // The lists offer the columns the grid shows: a set's two join them and leave with the
    // set, and a choice of one that left falls back to the first choice.
    void fillColumnLists();

    LogGridEngine& engine_;
    SummaryTracker* tracker_;
    SummaryModel* model_;
    QTableView* view_;
    QComboBox* downList_;
    QComboBox* acrossList_;
    QComboBox* measureList_;
    QLabel* note_;
};

}  // namespace clavix
