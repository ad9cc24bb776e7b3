/*
 * Paints each entry of the session selector's drop-down as three aligned columns: the entry's own
 * text right-aligned, then two strings stored under kSessionDetailRole. Column widths come from
 * sample strings measured in the current font, so rows line up and the list width is known before
 * any painting. setSessionDetail stores the columns and an accessible text joining all three, and
 * widens the list view to the row width.
 */
#include "SessionListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <algorithm>

namespace clavix {

namespace {

constexpr int kColumnGap = 18;
constexpr int kMargin = 4;

// Column widths wide enough for any number, date and count, so that the columns line up.
struct ColumnWidths {
    int number;
    int date;
    int count;
};

ColumnWidths columnWidths(const QFontMetrics& metrics) {
    return {metrics.horizontalAdvance(QStringLiteral("99999")),
            metrics.horizontalAdvance(QStringLiteral("Wed 28 Sep 2026")),
            metrics.horizontalAdvance(QStringLiteral("9,999,999 presses"))};
}

int rowWidth(const QFontMetrics& metrics) {
    const ColumnWidths widths = columnWidths(metrics);
    // Two margins, three column widths and two gaps: 4 + number + 18 + date + 18 + count + 4.
    return kMargin + widths.number + kColumnGap + widths.date + kColumnGap + widths.count + kMargin;
}

}  // namespace

SessionListDelegate::SessionListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void SessionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The entry's text is saved and cleared, so the style draws only the background, selection and
    // focus, and the number is then drawn by hand in the first column.
    const QString number = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QStringList columns = index.data(kSessionDetailRole).toStringList();
    const ColumnWidths widths = columnWidths(option.fontMetrics);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    // The pen follows the selection state, so the columns stay readable on the highlight.
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect cell = option.rect.adjusted(kMargin, 0, 0, 0);
    cell.setWidth(widths.number);
    painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, number);
    // Entries without detail show only the number; a list of one string gets an empty third
    // column, since value(1) returns an empty string out of range.
    if (!columns.isEmpty()) {
        cell.translate(widths.number + kColumnGap, 0);
        cell.setWidth(widths.date);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, columns.value(0));
        cell.translate(widths.date + kColumnGap, 0);
        cell.setWidth(widths.count);
        painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, columns.value(1));
    }
    painter->restore();
}

QSize SessionListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Never narrower than the full row width, and wider when the base hint is.
    size.setWidth(std::max(size.width(), rowWidth(option.fontMetrics)));
    return size;
}

void setSessionDetail(QComboBox& selector, int index, const QStringList& columns) {
    selector.setItemData(index, columns, SessionListDelegate::kSessionDetailRole);
    QStringList spoken{selector.itemText(index)};
    spoken << columns;
    // The spoken text is the number, the date and the count joined with ", ".
    selector.setItemData(index, spoken.join(QStringLiteral(", ")), Qt::AccessibleTextRole);
    QAbstractItemView* list = selector.view();
    // Minimum width: row width, both frame sides and 20 pixels more; every call gives the same
    // result for the same font.
    list->setMinimumWidth(rowWidth(list->fontMetrics()) + list->frameWidth() * 2 + 20);
}

QString sessionEntrySpoken(const QComboBox& selector, int index) {
    const QVariant spoken = selector.itemData(index, Qt::AccessibleTextRole);
    // Entries never given detail have no accessible text and fall back to the shown text.
    return spoken.isValid() ? spoken.toString() : selector.itemText(index);
}

}  // namespace clavix
