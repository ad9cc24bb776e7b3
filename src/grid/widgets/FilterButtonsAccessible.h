#pragma once

#include <QAccessibleWidget>
#include <map>

namespace clavix {

class FilterHeader;

// The header row's filter buttons for a screen reader: a tool bar "Column filters" with one
// push button per column in the header row, in the row's order.
class FilterButtonsAccessible : public QAccessibleWidget {
public:
    explicit FilterButtonsAccessible(FilterHeader* header);
    ~FilterButtonsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;

private:
    FilterHeader* header() const;
    // The columns in the header row, hidden (grouped) ones left out.
    std::vector<int> shownColumns() const;
    QAccessibleInterface* buttonOf(int column) const;

    mutable std::map<int, QAccessible::Id> buttons_;
};

}  // namespace clavix
