#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace clavix {

// Draws cells as usual, except that the start of a cell's text that incremental search has
// matched stands out in inverted colours, so the user sees what has been typed so far.
class SearchTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // matchedText gives the search text for the cell that shows it and an empty text for
    // every other cell; it is asked once per painted cell and must be cheap.
    SearchTextDelegate(std::function<QString(const QModelIndex&)> matchedText,
                       QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<QString(const QModelIndex&)> matchedText_;
};

}  // namespace clavix
