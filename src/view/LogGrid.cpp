/*
 * Builds the log grid widget: one view over a model of the working table. The view fills the
 * widget without margins and receives its keyboard focus.
 */
#include "LogGrid.h"

#include <QVBoxLayout>

#include "LogGridModel.h"
#include "LogGridView.h"

namespace clavix {

LogGrid::LogGrid(WorkingTable& vtblBTN, QWidget* parent)
    : QWidget(parent), model_(new LogGridModel(vtblBTN, this)), view_(new LogGridView(this)) {
    setObjectName(QStringLiteral("gridBTNLog"));
    view_->setModel(model_);
    setFocusProxy(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
}

}  // namespace clavix
