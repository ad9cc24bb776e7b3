/*
 * Holds a column's filter list entries and flips their check boxes, keeping the checked entries
 * within one family. toggle edits entries_ and reports which rows' check state changed;
 * checkedValues and checkedPeriods then read the result in list order, while data and flags show
 * the same entries to a list view.
 */
#include "FilterListModel.h"

namespace clavix {

namespace {

using Kind = FilterListEntry::Kind;

bool hasCheckBox(Kind kind) {
    // "(All)" and "(Custom...)" are plain actions; every other kind is checkable.
    return kind != Kind::All && kind != Kind::Custom;
}

// Entries of one family may be checked together.
int familyOf(Kind kind) {
    // Values, blanks and any kind not listed fall in family 0, date periods in 1, "(NonBlanks)" in
    // 2; checking a period clears values, blanks and "(NonBlanks)" but leaves other periods
    // checked.
    switch (kind) {
        case Kind::DatePeriod:
            return 1;
        case Kind::NonBlanks:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

FilterListModel::FilterListModel(std::vector<FilterListEntry> entries, QObject* parent)
    : QAbstractListModel(parent), entries_(std::move(entries)) {}

bool FilterListModel::toggle(int row) {
    // Out-of-range rows and entries without a check box return false and change nothing.
    if (row < 0 || row >= rowCount() || !hasCheckBox(entry(row).kind)) {
        return false;
    }
    FilterListEntry& changed = entries_[static_cast<std::size_t>(row)];
    changed.checked = !changed.checked;
    // Only checking can clear other families; unchecking touches its own row alone, hence the
    // narrower dataChanged below.
    if (changed.checked) {
        const int family = familyOf(changed.kind);
        for (FilterListEntry& other : entries_) {
            if (hasCheckBox(other.kind) && familyOf(other.kind) != family) {
                other.checked = false;
            }
        }
        // Any row may have been cleared, so the whole list is reported.
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    } else {
        emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
    }
    return true;
}

std::vector<Value> FilterListModel::checkedValues() const {
    std::vector<Value> values;
    for (const FilterListEntry& listed : entries_) {
        if (listed.checked && (listed.kind == Kind::Blanks || listed.kind == Kind::Value)) {
            // "(Blanks)" becomes a default-constructed Value.
            values.push_back(listed.kind == Kind::Blanks ? Value() : listed.value);
        }
    }
    return values;
}

std::vector<DatePeriod> FilterListModel::checkedPeriods() const {
    std::vector<DatePeriod> periods;
    for (const FilterListEntry& listed : entries_) {
        if (listed.checked && listed.kind == Kind::DatePeriod) {
            periods.push_back(listed.period);
        }
    }
    return periods;
}

int FilterListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant FilterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FilterListEntry& listed = entry(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return listed.text;
        case Qt::CheckStateRole:
            if (!hasCheckBox(listed.kind)) {
                return {};
            }
            return listed.checked ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

Qt::ItemFlags FilterListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Check boxes flip through the popup, which applies each click at once; the flag tells a
    // screen reader which entries are check boxes.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only entries with a check box get ItemIsUserCheckable, matching the CheckStateRole data
    // above.
    return hasCheckBox(entry(index.row()).kind) ? flags | Qt::ItemIsUserCheckable : flags;
}

}  // namespace clavix
