#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace clavix {

// Draws cells as usual, except that the start of a cell's text that incremental search has
// matched stands out in inverted colours, so the user sees what has been typed so far, and
// that a cell may stand indented (the first cell of a data row under groups).
class SearchTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // matchedText gives the search text for the cell that shows it and an empty text for
    // every other cell; it is asked once per painted cell and must be cheap.
    // indent gives the cell's indent in pixels; also asked once per painted cell.
    SearchTextDelegate(std::function<QString(const QModelIndex&)> matchedText,
                       std::function<int(const QModelIndex&)> indent, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    std::function<QString(const QModelIndex&)> matchedText_;
    std::function<int(const QModelIndex&)> indent_;
};

}  // namespace clavix
