/*
 * Gives the filter buttons that the header paints their own accessible objects.
 * FilterButtonsAccessible presents the header as a toolbar whose children are one button per shown
 * column, in visual order, skipping hidden sections. buttonOf makes each button interface on first
 * request, registers it with QAccessible and caches its id by logical column in buttons_; the
 * destructor deletes them by id. Each button reads its name, rectangle and state from the header
 * on every call, and its press action calls pressFilterButton.
 */
#include "FilterButtonsAccessible.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include "FilterCriteria.h"
#include "FilterHeader.h"

namespace clavix {

namespace {

// One filter button: painted by the header, so it has no widget of its own.
class FilterButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // header_ is a QPointer, so it becomes null when the header is destroyed; isValid then returns
    // false and window() and parent() return nullptr rather than using a freed header.
    FilterButtonAccessible(FilterHeader* header, int column) : header_(header), column_(column) {}

    // column_ is a logical index. If the header has shrunk to column_ sections or fewer, the
    // button turns invalid.
    bool isValid() const override { return header_ != nullptr && column_ < header_->count(); }
    // The button is painted by the header and has no QObject of its own to report.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return header_ != nullptr ? header_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return header_ != nullptr ? QAccessible::queryAccessibleInterface(header_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QCoreApplication::translate("clavix::FilterButtonsAccessible", "Filter %1")
                .arg(columnCaption(column_));
        }
        if (t == QAccessible::Description) {
            return QCoreApplication::translate("clavix::FilterButtonsAccessible",
                                               "Opens the list of the column's values");
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || header_->isSectionHidden(column_)) {
            return {};
        }
        const QRect button = header_->filterButtonRect(column_);
        // The button's rectangle is in viewport coordinates and is mapped to screen coordinates: a
        // button at (100,2) in a viewport placed at (400,300) on screen reports (500,302).
        return {header_->viewport()->mapToGlobal(button.topLeft()), button.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // A column with a filter reports the button as pressed.
        state.pressed = header_->isFiltered(column_);
        state.invisible = header_->isSectionHidden(column_) || !header_->isVisible();
        return state;
    }
    // Only the action interface is offered; every other interface type gives nullptr.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Press is the only action, and it is ignored once the button is invalid.
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && isValid()) {
            header_->pressFilterButton(column_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<FilterHeader> header_;
    int column_;
};

}  // namespace

FilterButtonsAccessible::FilterButtonsAccessible(FilterHeader* header)
    : QAccessibleWidget(
          header, QAccessible::ToolBar,
          QCoreApplication::translate("clavix::FilterButtonsAccessible", "Column filters")) {}

FilterButtonsAccessible::~FilterButtonsAccessible() {
    // Each cached id was registered by buttonOf, and deleting it here frees the button interface
    // with it.
    for (const auto& [column, id] : buttons_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

FilterHeader* FilterButtonsAccessible::header() const {
    // The constructor passed a FilterHeader as the widget, so the static cast holds.
    return static_cast<FilterHeader*>(widget());
}

std::vector<int> FilterButtonsAccessible::shownColumns() const {
    std::vector<int> columns;
    const FilterHeader* shown = header();
    // Children follow visual order: when logical column 2 is moved to visual 0, the first child is
    // column 2's button. Hidden sections are skipped.
    for (int visual = 0; visual < shown->count(); ++visual) {
        const int logical = shown->logicalIndex(visual);
        if (!shown->isSectionHidden(logical)) {
            columns.push_back(logical);
        }
    }
    return columns;
}

QAccessibleInterface* FilterButtonsAccessible::buttonOf(int column) const {
    auto found = buttons_.find(column);
    // The cache is keyed by logical column, so a column that is hidden and shown again reuses its
    // interface.
    if (found == buttons_.end()) {
        // Registered, the cache owns it; it goes with this interface.
        auto* button = new FilterButtonAccessible(header(), column);
        found = buttons_.emplace(column, QAccessible::registerAccessibleInterface(button)).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

// The count is recomputed on every call, so hiding or showing a section changes it at once.
int FilterButtonsAccessible::childCount() const {
    return static_cast<int>(shownColumns().size());
}

QAccessibleInterface* FilterButtonsAccessible::child(int index) const {
    const std::vector<int> columns = shownColumns();
    if (index < 0 || index >= static_cast<int>(columns.size())) {
        return nullptr;
    }
    return buttonOf(columns[static_cast<std::size_t>(index)]);
}

// Only cached buttons of shown columns are searched, so a hidden column's button returns -1.
int FilterButtonsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<int> columns = shownColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto found = buttons_.find(columns[i]);
        if (found != buttons_.end() && QAccessible::accessibleInterface(found->second) == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QAccessibleInterface* FilterButtonsAccessible::childAt(int x, int y) const {
    for (const int column : shownColumns()) {
        QAccessibleInterface* button = buttonOf(column);
        // The first button in visual order whose screen rectangle holds the point is returned.
        if (button->rect().contains(x, y)) {
            return button;
        }
    }
    return nullptr;
}

QAccessibleInterface* FilterButtonsAccessible::parent() const {
    // The header belongs to the table view, whose accessible children are its cells: the
    // buttons stand in the grid instead, beside the view.
    QWidget* view = header()->parentWidget();
    // The buttons report the view's parent widget as their parent, skipping the view itself.
    return QAccessible::queryAccessibleInterface(view != nullptr ? view->parentWidget() : nullptr);
}

QString FilterButtonsAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return QCoreApplication::translate("clavix::FilterButtonsAccessible", "Column filters");
    }
    // Every other text comes from QAccessibleWidget.
    return QAccessibleWidget::text(t);
}

}  // namespace clavix
