/*
 * Registers a factory that shapes Qt's accessibility tree for the grid: the application lists
 * visible popups after its windows, a column filter popup names the application as its parent, the
 * grid adds its header as one extra child, and several widgets get roles that fit their use.
 * ApplicationAccessible and PopupWindowAccessible must agree so that moving up from a popup and
 * down from the application meet. installGridAccessibility registers the factory a single time;
 * nameByRole marks a combo box with a property that the factory checks when it is asked for that
 * box's interface.
 */
#include "GridAccessibility.h"

#include <QAbstractItemView>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "FilterButtonsAccessible.h"
#include "FilterHeader.h"
#include "GridTableAccessible.h"
#include "GroupByBox.h"
#include "LogGrid.h"
#include "LogGridView.h"

namespace clavix {

namespace {

// Dynamic property set by nameByRole and read by the factory.
constexpr char kNameByRole[] = "clavixNameByRole";

// The popups on screen, but for a combo box's list, which its box already holds.
QWidgetList shownPopups() {
    // Sorting by address gives the same order on every call while the set of popups stays the
    // same, so child and indexOfChild agree.
    QWidgetList popups;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup && widget->isVisible() &&
            !widget->inherits("QComboBoxPrivateContainer")) {
            popups.append(widget);
        }
    }
    // The set of top-level widgets has no order of its own.
    std::sort(popups.begin(), popups.end());
    return popups;
}

// The application's windows as Qt gives them, then the popups on screen.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override {
        // Each call scans the top-level widgets again, so the count follows popups as they open
        // and close.
        return QAccessibleApplication::childCount() + static_cast<int>(shownPopups().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        // Indexes below the window count go to Qt's list, the rest to the popups; with 2 windows
        // and 1 popup, index 2 is the popup and index 3 gives null.
        if (index < windows) {
            return QAccessibleApplication::child(index);
        }
        const QWidgetList popups = shownPopups();
        return index - windows < popups.size()
                   ? QAccessible::queryAccessibleInterface(popups.at(index - windows))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int window = QAccessibleApplication::indexOfChild(child);
        // Windows and a null child keep Qt's answer.
        if (window >= 0 || child == nullptr) {
            return window;
        }
        const qsizetype popup = shownPopups().indexOf(qobject_cast<QWidget*>(child->object()));
        // The popup's position is offset by the window count, mirroring child.
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(popup);
    }
};

// A popup among the windows: its parent is the application, as for any other window.
class PopupWindowAccessible : public QAccessibleWidget {
public:
    explicit PopupWindowAccessible(QWidget* popup)
        : QAccessibleWidget(popup, QAccessible::Window) {}
    QAccessibleInterface* parent() const override {
        // Asking for qApp goes through the factory, which returns ApplicationAccessible, so the
        // popup's parent lists it among its children.
        return QAccessible::queryAccessibleInterface(qApp);
    }
};

// The grid's panels and view, then the header row's filter buttons.
class LogGridAccessible : public QAccessibleWidget {
public:
    explicit LogGridAccessible(LogGrid* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}

    // The extra child sits after all of the widget's own children.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount()) {
            return QAccessible::queryAccessibleInterface(filterButtons());
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && child->object() == filterButtons()) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    FilterHeader* filterButtons() const {
        // The cast holds because the factory makes this interface only for objects whose class
        // name is clavix::LogGrid.
        return static_cast<LogGrid*>(widget())->viewBTNLog()->filterHeader();
    }
};

class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        // Registers currentIndexChanged(int) as a controlling signal of the box for Qt's widget
        // interface.
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                // The name comes only from accessibleName, and the value is the current text.
                return box()->accessibleName();
            case QAccessible::Value:
                return box()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded and collapsed follow whether the list of choices is on screen.
        const bool open = box()->view()->isVisible();
        state.expanded = open;
        state.collapsed = !open;
        state.editable = box()->isEditable();
        return state;
    }
    // Its list of choices, and for a box that takes typed text its line edit.
    int childCount() const override { return box()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->lineEdit() != nullptr) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == box()->view()) {
            return 0;
        }
        return box()->lineEdit() != nullptr && child->object() == box()->lineEdit() ? 1 : -1;
    }
    QStringList actionNames() const override {
        // Both added actions come first, ahead of the widget's own actions.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            // Either action toggles the list: an open list closes, a closed one opens.
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object) {
    // The application is matched by identity and class name before any widget test.
    if (object == qApp && className == QLatin1String("QApplication")) {
        return new ApplicationAccessible;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        // Other non-widget objects get null, so Qt's own factories handle them.
        return nullptr;
    }
    if (className == QLatin1String("clavix::ColumnFilterPopup")) {
        return new PopupWindowAccessible(widget);
    }
    if (className == QLatin1String("clavix::LogGrid")) {
        return new LogGridAccessible(static_cast<LogGrid*>(widget));
    }
    if (className == QLatin1String("clavix::LogGridView")) {
        return new GridTableAccessible(static_cast<LogGridView*>(widget));
    }
    if (className == QLatin1String("clavix::FilterHeader")) {
        return new FilterButtonsAccessible(static_cast<FilterHeader*>(widget));
    }
    // A frame is read as a bare "frame": the panel is a group of the filter's controls.
    if (className == QLatin1String("clavix::FilterPanel")) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    if (className == QLatin1String("clavix::GroupByBox")) {
        return new QAccessibleWidget(widget, QAccessible::List);
    }
    if (className == QLatin1String("QPushButton") &&
        qobject_cast<GroupByBox*>(widget->parentWidget()) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::ListItem);
    }
    // Only boxes marked by nameByRole get the named interface; other combo boxes keep Qt's
    // default.
    if (className == QLatin1String("QComboBox") && widget->property(kNameByRole).toBool()) {
        return new NamedComboAccessible(static_cast<QComboBox*>(widget));
    }
    // Null lets Qt fall back to its own interfaces.
    return nullptr;
}

}  // namespace

void installGridAccessibility() {
    // A function-local static is initialised once, so the factory is registered a single time
    // however many callers run this.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
}

void nameByRole(QComboBox& box) {
    // The mark has an effect only once the factory is installed, so it is installed here as well.
    installGridAccessibility();
    box.setProperty(kNameByRole, true);
}

}  // namespace clavix
