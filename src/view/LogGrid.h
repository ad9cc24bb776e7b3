#pragma once

#include <QWidget>

namespace clavix {

class LogGridModel;
class LogGridView;
class WorkingTable;

// The log grid (gridBTNLog): the one table view of the working copy of the session log, and
// later the panels around it.
class LogGrid : public QWidget {
    Q_OBJECT

public:
    LogGrid(WorkingTable& vtblBTN, QWidget* parent = nullptr);

    LogGridView* viewBTNLog() const { return view_; }
    LogGridModel* model() const { return model_; }

private:
    LogGridModel* model_;
    LogGridView* view_;
};

}  // namespace clavix
