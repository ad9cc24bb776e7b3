/*
 * Shows the grid's grouped columns as a row of buttons, in grouping order, and turns drops, drags,
 * keys and context-menu commands into requests for a new grouping. User actions never change
 * grouping_ directly: dropColumn, ungroup and the menu emit groupingRequested, and the buttons are
 * rebuilt only when setGrouping is called. Columns travel in drags under FilterHeader's column
 * MIME type as their model column number. Each button keeps its column in a "column" property,
 * which the event filter and dragEntry read back.
 */
#include "GroupByBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>

#include "FilterCriteria.h"
#include "FilterHeader.h"
#include "GridAccessibility.h"

namespace clavix {

namespace {

const QString& columnMimeType() {
    static const QString type = QString::fromLatin1(FilterHeader::kColumnMimeType);
    return type;
}

// Gives -1 when the data lacks the column type or does not parse as a number. Callers accept only
// values of 0 or more.
int droppedColumn(const QMimeData* data) {
    bool ok = false;
    const int column = data->data(columnMimeType()).toInt(&ok);
    return ok ? column : -1;
}

}  // namespace

GroupByBox::GroupByBox(QWidget* parent)
    : QFrame(parent), hint_(new QLabel(this)), layout_(new QHBoxLayout(this)) {
    installGridAccessibility();
    setObjectName(QStringLiteral("groupByBox"));
    setAccessibleName(tr("Group by box"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    setAcceptDrops(true);
    hint_->setText(tr("Drag a column header here to group by that column"));
    hint_->setForegroundRole(QPalette::Light);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(4);
    layout_->addWidget(hint_);
    layout_->addStretch(1);
    setMinimumHeight(hint_->sizeHint().height() + 22);
}

// buttons_ runs parallel to grouping_, so a column's index in grouping_ is also the index of its
// button.
QPushButton* GroupByBox::entryButton(int column) const {
    const auto found = std::find(grouping_.begin(), grouping_.end(), column);
    return found == grouping_.end() ? nullptr
                                    : buttons_[static_cast<std::size_t>(found - grouping_.begin())];
}

void GroupByBox::setGrouping(const std::vector<int>& columns) {
    grouping_ = columns;
    for (QPushButton* button : buttons_) {
        layout_->removeWidget(button);
        // Gone from sight now; deleted later, as it may be the one being dragged.
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    // The hint shows only when nothing is grouped.
    hint_->setVisible(columns.empty());
    int place = 0;
    for (const int column : columns) {
        const QString caption = columnCaption(column);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QStringLiteral("groupBy") + QString::number(column));
        button->setAccessibleName(tr("Grouped by %1").arg(caption));
        button->setAccessibleDescription(tr("Drag out or use the context menu to ungroup"));
        button->setProperty("column", column);
        button->installEventFilter(this);
        // Each button is inserted before the stretch, so buttons keep their left-to-right grouping
        // order and the stretch stays last.
        layout_->insertWidget(place++, button);
        buttons_.push_back(button);
    }
}

// Counts the buttons whose centre lies left of the point, which gives the insertion index.
// Example: with centres at 50 and 150, x = 100 gives 1.
int GroupByBox::placeAt(QPoint position) const {
    int place = 0;
    for (const QPushButton* button : buttons_) {
        if (position.x() > button->geometry().center().x()) {
            ++place;
        }
    }
    return place;
}

void GroupByBox::dropColumn(int column, QPoint position) {
    std::vector<int> columns = grouping_;
    int place = placeAt(position);
    const auto present = std::find(columns.begin(), columns.end(), column);
    if (present != columns.end()) {
        // Taking out an entry that sits before the target shifts the target left by one. Example:
        // grouping {4,7,9}, and 4 is dropped past 7's centre, so place is 2. Since 4 sits at 0 <
        // 2, place becomes 1, and the result is {7,4,9}.
        if (present - columns.begin() < place) {
            --place;
        }
        columns.erase(present);
    }
    columns.insert(columns.begin() + std::clamp(place, 0, static_cast<int>(columns.size())),
                   column);
    // Nothing is emitted when the drop leaves the order unchanged.
    if (columns != grouping_) {
        emit groupingRequested(columns);
    }
}

void GroupByBox::ungroup(int column) {
    std::vector<int> columns = grouping_;
    // std::erase removes every occurrence, and the signal fires only if the column was actually
    // grouped.
    std::erase(columns, column);
    if (columns != grouping_) {
        emit groupingRequested(columns);
    }
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedColumn(event->mimeData()) >= 0) {
        event->acceptProposedAction();
    }
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedColumn(event->mimeData()) >= 0) {
        event->acceptProposedAction();
    }
}

void GroupByBox::dropEvent(QDropEvent* event) {
    const int column = droppedColumn(event->mimeData());
    if (column < 0) {
        return;
    }
    event->acceptProposedAction();
    dropColumn(column, event->position().toPoint());
}

void GroupByBox::contextMenuEvent(QContextMenuEvent* event) {
    // Called with -1, the menu has no Remove entry, since no particular column was clicked.
    makeMenu(-1)->popup(event->globalPos());
}

QMenu* GroupByBox::makeMenu(int column) {
    auto* menu = new QMenu(this);
    // Deleted on close, so that menus made for each popup do not pile up under the box.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("groupByMenu"));
    menu->setAccessibleName(tr("Grouping commands"));
    if (column >= 0) {
        menu->addAction(tr("&Remove From Grouping"), this, [this, column] { ungroup(column); });
        menu->addSeparator();
    }
    const bool grouped = !grouping_.empty();
    menu->addAction(tr("Full &Expand"), this, [this] { emit expandAllRequested(true); })
        ->setEnabled(grouped);
    menu->addAction(tr("Full &Collapse"), this, [this] { emit expandAllRequested(false); })
        ->setEnabled(grouped);
    menu->addAction(tr("C&lear Grouping"), this, [this] { emit groupingRequested({}); })
        ->setEnabled(grouped);
    return menu;
}

bool GroupByBox::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr) {
        return QFrame::eventFilter(watched, event);
    }
    const int column = button->property("column").toInt();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press point is kept for the drag-distance test. The press itself still reaches
            // the button.
            pressPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if ((move->buttons() & Qt::LeftButton) &&
                (move->position().toPoint() - pressPosition_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Once the drag has started, the move is consumed so the button does not handle it
                // as well.
                dragEntry(button);
                return true;
            }
            break;
        }
        case QEvent::ContextMenu:
            makeMenu(column)->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Delete ungroups the focused entry. Menu, or Shift+F10, opens that entry's menu at
            // the button's centre.
            if (key->key() == Qt::Key_Delete) {
                ungroup(column);
                return true;
            }
            if ((key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                makeMenu(column)->popup(button->mapToGlobal(button->rect().center()));
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void GroupByBox::dragEntry(QPushButton* button) {
    const int column = button->property("column").toInt();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // Uses the same MIME type and number format that droppedColumn reads, so the box itself
    // accepts the drop and reorders.
    mime->setData(columnMimeType(), QByteArray::number(column));
    drag->setMimeData(mime);
    drag->setPixmap(button->grab());
    button->setDown(false);
    // Dropped anywhere but the box, the entry leaves the grouping.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction) {
        ungroup(column);
    }
}

}  // namespace clavix
