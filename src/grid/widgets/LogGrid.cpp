#include "LogGrid.h"

#include <QVBoxLayout>

#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"

namespace clavix {

LogGrid::LogGrid(WorkingTable& vtblBTN, QWidget* parent)
    : QWidget(parent),
      engine_(new LogGridEngine(vtblBTN, this)),
      model_(new LogGridModel(*engine_, this)),
      view_(new LogGridView(this)) {
    setObjectName(QStringLiteral("gridBTNLog"));
    view_->setModel(model_);
    setFocusProxy(view_);
    connect(view_, &LogGridView::groupExpandRequested, this, &LogGrid::setGroupExpanded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
}

void LogGrid::setGroupExpanded(int row, bool expand) {
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    engine_->setExpanded(row, expand);
    // The rows after it moved; the group row itself keeps its place and stays current.
    view_->setCurrentIndex(model_->index(row, column));
}

}  // namespace clavix
