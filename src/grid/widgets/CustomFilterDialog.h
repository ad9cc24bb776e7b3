#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "FilterCriteria.h"

class QComboBox;
class QRadioButton;

namespace clavix {

// "Custom Filter": up to two conditions on one column joined by and / or. Each condition is
// an operator that suits the column's kind and a value box that offers the column's values
// and takes typed ones. It opens on the first operator; Tab follows the rows (operator 1,
// value 1, And / Or, operator 2, value 2, OK, Cancel). OK with a value that is no value of the
// column says what to enter and keeps the dialog open, with that value box focused.
class CustomFilterDialog : public QDialog {
    Q_OBJECT

public:
    // values: the display texts of the column's distinct values, ascending.
    CustomFilterDialog(int column, const QStringList& values, QWidget* parent = nullptr);

    // The conditions as the grid applies them; valid after OK.
    const FilterGroup& conditions() const { return conditions_; }

    QComboBox* operatorBox(int which) const { return operators_[which]; }
    QComboBox* valueBox(int which) const { return values_[which]; }
    QRadioButton* orButton() const { return or_; }

    // Reads the boxes into conditions; throws std::invalid_argument for a value that the
    // column cannot hold.
    FilterGroup readConditions() const;

    void accept() override;

private:
    // The condition of one row; none while its operator is empty. Throws as readConditions.
    std::optional<FilterCondition> readCondition(int which) const;

    int column_;
    QComboBox* operators_[2];
    QComboBox* values_[2];
    QRadioButton* and_;
    QRadioButton* or_;
    FilterGroup conditions_;
};

}  // namespace clavix
