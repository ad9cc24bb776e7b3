/*
 * Paints cells through two callbacks given at construction: indent_ moves a cell's left edge, and
 * matchedText_ names the search text to mark. paint applies the indent, then paintCell uses the
 * base painting unless the cell's displayed text starts with the matched text. For a match, the
 * style draws the item with its text cleared, and the text is then drawn by hand in two parts: the
 * matched head in swapped colours and the tail in the cell's own ink.
 */
#include "SearchTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace clavix {

SearchTextDelegate::SearchTextDelegate(std::function<QString(const QModelIndex&)> matchedText,
                                       std::function<int(const QModelIndex&)> indent,
                                       QObject* parent)
    : QStyledItemDelegate(parent),
      matchedText_(std::move(matchedText)),
      indent_(std::move(indent)) {}

void SearchTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The left edge never passes the right: a cell spanning 100..109 with a 16-pixel indent keeps
    // a one-pixel rect starting at 109.
    const int indent = indent_(index);
    if (indent <= 0) {
        paintCell(painter, option, index);
        return;
    }
    QStyleOptionViewItem moved = option;
    moved.rect.setLeft(std::min(option.rect.left() + indent, option.rect.right()));
    paintCell(painter, moved, index);
}

void SearchTextDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Nearly every cell shows no search; the base paint prepares its own option.
    const QString matched = matchedText_(index);
    if (matched.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    // initStyleOption fills in the displayed text, font and alignment from the model, so the
    // prefix test sees what the cell shows.
    initStyleOption(&cell, index);
    // A row moved to by the arrow keys may not match; only a true prefix is marked.
    if (!cell.text.startsWith(matched, Qt::CaseInsensitive)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = cell.text;
    // With the text cleared, the style draws background, selection and focus but no text; the text
    // is drawn below.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // The text where the style puts it, in two parts: the matched start inverted, the rest as
    // the cell draws it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                               .adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(cell.font);
    const QString shown = metrics.elidedText(text, cell.textElideMode, textRect.width());
    const QRect line =
        QStyle::alignedRect(cell.direction, cell.displayAlignment,
                            QSize(metrics.horizontalAdvance(shown), metrics.height()), textRect);
    // The head takes the typed text's length but keeps the cell's case: typing "ab" against "Abc"
    // splits into "Ab" and "c".
    const QString head = shown.left(matched.size());
    const QString tail = shown.mid(matched.size());
    const QRect headRect(line.left(), line.top(), metrics.horizontalAdvance(head), line.height());
    const QRect tailRect(headRect.right() + 1, line.top(), line.width() - headRect.width(),
                         line.height());

    // A disabled cell uses the Disabled colours, an enabled one the Active or Inactive colours
    // depending on window activity.
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    const QColor ink =
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor mark = cell.palette.color(group, QPalette::Highlight);
    const QColor markInk = cell.palette.color(group, QPalette::HighlightedText);

    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    painter->setClipRect(textRect);
    painter->setFont(cell.font);
    // In a selected row the two colours swap, so the marked head still stands apart from the
    // selection highlight.
    painter->fillRect(headRect, selected ? markInk : mark);
    painter->setPen(selected ? mark : markInk);
    painter->drawText(headRect, kFlags, head);
    painter->setPen(ink);
    painter->drawText(tailRect, kFlags, tail);
    painter->restore();
}

}  // namespace clavix
