/*
 * A dialog with two rows, each an operator combo box and an editable value combo box, joined by
 * And and Or radio buttons. Both value boxes share one string-list model of the column's values.
 * Each operator box starts with an empty item, so the operator chosen is the box's index minus
 * one, and the empty item stands for no condition. readConditions and accept both turn the rows
 * into a FilterGroup. accept reads each row through runHandler and stores the group in conditions_
 * only when both rows read without failing.
 */
#include "CustomFilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <iterator>

#include "ConditionOperators.h"
#include "DisplayText.h"
#include "ErrorBox.h"
#include "GridAccessibility.h"

namespace clavix {

CustomFilterDialog::CustomFilterDialog(int column, const QStringList& values, QWidget* parent)
    : QDialog(parent),
      column_(column),
      and_(new QRadioButton(tr("&And"), this)),
      or_(new QRadioButton(tr("&Or"), this)) {
    setObjectName(QStringLiteral("customFilter"));
    setWindowTitle(tr("Custom Filter"));
    const QString caption = columnCaption(column);
    auto* grid = new QGridLayout;
    auto* title = new QLabel(tr("Show rows where:"), this);
    auto* columnName = new QLabel(caption, this);
    QFont bold = columnName->font();
    bold.setBold(true);
    columnName->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(columnName, 1, 0, 1, 2);
    // One model serves both value boxes; it is parented to the dialog, so it lives as long as the
    // dialog does.
    auto* valueList = new QStringListModel(values, this);
    const std::vector<ConditionOperator> choices = conditionOperators(columnKind(column));
    for (int which = 0; which < 2; ++which) {
        auto* op = new QComboBox(this);
        op->setObjectName(QStringLiteral("operator%1").arg(which + 1));
        nameByRole(*op);
        op->setAccessibleName(tr("Operator %1").arg(which + 1));
        // The empty first item means "no condition". With 5 operators the box holds items 0 to 5,
        // and item 3 stands for choices[2].
        op->addItem(QString());
        for (const ConditionOperator& choice : choices) {
            op->addItem(choice.words);
        }
        auto* value = new QComboBox(this);
        value->setObjectName(QStringLiteral("value%1").arg(which + 1));
        nameByRole(*value);
        value->setAccessibleName(tr("Value %1").arg(which + 1));
        value->setEditable(true);
        value->lineEdit()->setAccessibleName(value->accessibleName());
        // NoInsert keeps text typed into one box out of the shared value list, so it never shows
        // up in the other box.
        value->setInsertPolicy(QComboBox::NoInsert);
        value->setModel(valueList);
        // Index -1 leaves the box blank rather than showing the first value of the column.
        value->setCurrentIndex(-1);
        // Tens of thousands of values: the drop-down lays out only the rows it shows.
        if (auto* list = qobject_cast<QListView*>(value->view())) {
            list->setUniformItemSizes(true);
        }
        value->setMinimumWidth(200);
        operators_[which] = op;
        values_[which] = value;
    }
    // Row 1 opens on the first real operator and row 2 on the empty item, so row 2 adds no
    // condition until an operator is picked for it.
    operators_[0]->setCurrentIndex(1);
    grid->addWidget(operators_[0], 2, 0);
    grid->addWidget(values_[0], 2, 1);
    auto* joins = new QHBoxLayout;
    and_->setChecked(true);
    joins->addWidget(and_);
    joins->addWidget(or_);
    joins->addStretch(1);
    grid->addLayout(joins, 3, 0, 1, 2);
    grid->addWidget(operators_[1], 4, 0);
    grid->addWidget(values_[1], 4, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The radio buttons were made first; the rows give the order.
    QWidget* const order[] = {operators_[0],
                              values_[0],
                              and_,
                              or_,
                              operators_[1],
                              values_[1],
                              buttons->button(QDialogButtonBox::Ok),
                              buttons->button(QDialogButtonBox::Cancel)};
    // Each call chains one widget to the next, so the 8 widgets take 7 calls, from operator 1
    // through to Cancel.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    operators_[0]->setFocus();
}

std::optional<FilterCondition> CustomFilterDialog::readCondition(int which) const {
    // The constructor filled the boxes from this same call; the index mapping below relies on both
    // calls giving the same list.
    const std::vector<ConditionOperator> choices = conditionOperators(columnKind(column_));
    // Box index 0 gives -1, which is no condition; box index 1 gives choices[0].
    const int chosen = operators_[which]->currentIndex() - 1;
    if (chosen < 0 || chosen >= static_cast<int>(choices.size())) {
        return std::nullopt;
    }
    return makeCondition(column_, choices[static_cast<std::size_t>(chosen)],
                         values_[which]->currentText());
}

FilterGroup CustomFilterDialog::readConditions() const {
    // Or is used only when its button is checked; otherwise the group is And.
    FilterGroup group{or_->isChecked() ? GroupOperator::Or : GroupOperator::And, {}};
    for (int which = 0; which < 2; ++which) {
        if (std::optional<FilterCondition> condition = readCondition(which)) {
            group.children.emplace_back(std::move(*condition));
        }
    }
    return group;
}

void CustomFilterDialog::accept() {
    FilterGroup group{or_->isChecked() ? GroupOperator::Or : GroupOperator::And, {}};
    for (int which = 0; which < 2; ++which) {
        bool read = false;
        // read is set only if the lambda runs to its end. A row whose value cannot be made into a
        // condition therefore leaves read false.
        runHandler([&] {
            if (std::optional<FilterCondition> condition = readCondition(which)) {
                group.children.emplace_back(std::move(*condition));
            }
            read = true;
        });
        // On a failed row the dialog stays open with that value selected for retyping. conditions_
        // keeps whatever it held before.
        if (!read) {
            values_[which]->setFocus();
            values_[which]->lineEdit()->selectAll();
            return;
        }
    }
    // conditions_ is replaced only after both rows have read, so a failed OK never leaves half a
    // group in it.
    conditions_ = std::move(group);
    QDialog::accept();
}

}  // namespace clavix
