#pragma once

#include <QHeaderView>

namespace clavix {

// The narrow indicator column at the grid's left edge: empty cells, and a triangle beside the
// focused row. Rows keep one fixed height.
class RowIndicator : public QHeaderView {
    Q_OBJECT

public:
    explicit RowIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace clavix
