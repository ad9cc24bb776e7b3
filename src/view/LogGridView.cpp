#include "LogGridView.h"

#include <QHeaderView>
#include <QPainter>

namespace clavix {

namespace {

constexpr int kRowPadding = 4;
constexpr int kNoDataTop = 8;

}  // namespace

LogGridView::LogGridView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("viewBTNLog"));
    setAccessibleName(QStringLiteral("Button presses"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    rows->hide();

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void LogGridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model() != nullptr && model()->rowCount() > 0) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = viewport()->rect().adjusted(0, kNoDataTop, 0, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("<No data to display>"));
}

}  // namespace clavix
