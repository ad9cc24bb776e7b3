#pragma once

#include <QWidget>

namespace clavix {

class LogGridEngine;
class LogGridModel;
class LogGridView;
class WorkingTable;

// The log grid (gridBTNLog): the engine over the working copy of the session log and the one
// table view that shows its visible rows, and later the panels around it.
class LogGrid : public QWidget {
    Q_OBJECT

public:
    LogGrid(WorkingTable& vtblBTN, QWidget* parent = nullptr);

    LogGridEngine* engine() const { return engine_; }
    LogGridView* viewBTNLog() const { return view_; }
    LogGridModel* model() const { return model_; }

private:
    void setGroupExpanded(int row, bool expand);

    LogGridEngine* engine_;
    LogGridModel* model_;
    LogGridView* view_;
};

}  // namespace clavix
