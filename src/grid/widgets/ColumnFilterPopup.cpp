/*
 * A popup frame with a list view over a FilterListModel of one column's filter entries. Left
 * clicks on the viewport and Space or Enter on the list go through the event filter to activate().
 * activate() switches on the entry's kind, toggles its check box in the model where needed, and
 * emits the matching signal with the column. changed_ records that some activation happened, and
 * closeEvent turns it into a single filterFinished. The popup deletes itself when it closes.
 */
#include "ColumnFilterPopup.h"

#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include "FilterCriteria.h"
#include "FilterListModel.h"
#include "GridAccessibility.h"

namespace clavix {

namespace {

// kShownRows caps the height: 100 entries show 16 rows and the list scrolls, while 3 entries show
// 3 rows.
constexpr int kShownRows = 16;
constexpr int kMinimumWidth = 220;

}  // namespace

ColumnFilterPopup::ColumnFilterPopup(int column, std::vector<FilterListEntry> entries,
                                     QWidget* parent)
    : QFrame(parent, Qt::Popup),
      column_(column),
      model_(new FilterListModel(std::move(entries), this)),
      list_(new QListView(this)) {
    installGridAccessibility();
    setObjectName(QStringLiteral("columnFilterList"));
    // Each close destroys the popup, so a caller must not use its pointer after the popup closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    const QString caption = columnCaption(column);
    setAccessibleName(tr("%1 filter").arg(caption));

    list_->setObjectName(QStringLiteral("columnFilterValues"));
    list_->setAccessibleName(tr("%1 values").arg(caption));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setModel(model_);
    // Row 0 starts current so Space and Enter have an entry to act on at once. With an empty model
    // the index is invalid: Space does nothing and Enter only closes.
    list_->setCurrentIndex(model_->index(0));
    // Clicks arrive at the viewport and key presses at the list itself, so the filter is installed
    // on both.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    // Sized from one row: measuring every value would cost what the list saves.
    const int rowHeight = list_->sizeHintForRow(0);
    const int rows = std::min(model_->rowCount(), kShownRows);
    // With rows 20 pixels high and 40 entries, the height is 16 * 20 + 8 = 328.
    resize(kMinimumWidth, rows * rowHeight + 8);
    setFocusProxy(list_);
}

void ColumnFilterPopup::activate(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    switch (model_->entry(row).kind) {
        case FilterListEntry::Kind::All:
            // changed_ is set before close() so that closeEvent emits filterFinished for "(All)".
            // "(Custom...)" closes before emitting customChosen and does not set changed_ itself.
            changed_ = true;
            emit allChosen(column_);
            close();
            return;
        case FilterListEntry::Kind::Custom:
            close();
            emit customChosen(column_);
            return;
        case FilterListEntry::Kind::NonBlanks:
            // The toggle comes before the emit so the signal carries the entry's new checked
            // state.
            model_->toggle(row);
            changed_ = true;
            emit nonBlanksChecked(column_, model_->entry(row).checked);
            return;
        case FilterListEntry::Kind::Blanks:
        case FilterListEntry::Kind::Value:
            model_->toggle(row);
            changed_ = true;
            // Blanks and values share one signal, which carries every entry now checked in the
            // model, not just this one.
            emit valuesChecked(column_, model_->checkedValues());
            return;
        case FilterListEntry::Kind::DatePeriod:
            model_->toggle(row);
            changed_ = true;
            emit periodsChecked(column_, model_->checkedPeriods());
            return;
    }
}

void ColumnFilterPopup::closeEvent(QCloseEvent* event) {
    if (changed_) {
        // changed_ is reset before emitting, so a second close does not announce the filter again.
        changed_ = false;
        emit filterFinished(column_);
    }
    QFrame::closeEvent(event);
}

bool ColumnFilterPopup::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on a real row is taken over; returning true keeps the view from
    // handling it too. Clicks below the last row pass through.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* click = static_cast<QMouseEvent*>(event);
        const QModelIndex index = list_->indexAt(click->position().toPoint());
        if (click->button() == Qt::LeftButton && index.isValid()) {
            activate(index.row());
            return true;
        }
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier;
        if (key->key() == Qt::Key_Space && plain && list_->currentIndex().isValid()) {
            activate(list_->currentIndex().row());
            return true;
        }
        // Enter finishes the list, as OK would: it keeps what was ticked, and picks the current
        // entry when nothing was ticked yet, as in any drop-down list.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain) {
            // Once something was ticked, Enter only closes. Otherwise it first activates the
            // current entry, which may already close the popup for "(All)" or "(Custom...)", hence
            // the isVisible check.
            if (!changed_ && list_->currentIndex().isValid()) {
                activate(list_->currentIndex().row());
            }
            if (isVisible()) {
                close();
            }
            return true;
        }
    }
    // Any other event, on either watched object, goes on to the normal handling.
    return QFrame::eventFilter(watched, event);
}

}  // namespace clavix
