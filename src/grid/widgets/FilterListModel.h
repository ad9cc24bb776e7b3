#pragma once

#include <QAbstractListModel>
#include <vector>

#include "ColumnFilter.h"

namespace clavix {

// The entries of a column's filter list for a list view: "(All)", "(Custom...)", "(Blanks)",
// "(NonBlanks)", the relative dates and the distinct values; all but the first two with a
// check box. Nothing is copied per row beyond the entries the engine made.
class FilterListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FilterListModel(std::vector<FilterListEntry> entries, QObject* parent = nullptr);

    const FilterListEntry& entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    // Flips a check box; false for an entry without one. Values (blanks included), relative
    // dates and "(NonBlanks)" exclude each other, as each replaces the column's conditions:
    // checking one kind clears the others.
    bool toggle(int row);
    // The values of the checked entries ("(Blanks)" as a null value), in list order.
    std::vector<Value> checkedValues() const;
    std::vector<DatePeriod> checkedPeriods() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<FilterListEntry> entries_;
};

}  // namespace clavix
