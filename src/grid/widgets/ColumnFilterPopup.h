#pragma once

#include <QFrame>
#include <vector>

#include "ColumnFilter.h"

class QListView;

namespace clavix {

class FilterListModel;

// The list that drops down from a column's filter button. A click (or Space or Enter) on
// "(All)", "(Custom...)" or "(NonBlanks)" asks for that and closes the list; on "(Blanks)" or
// a value it flips the check box and asks for the checked values at once, and the list stays
// open; a relative date of the Date column likewise asks for the checked relative dates. Typing
// jumps to the first entry that starts with the typed text; Esc closes.
// The list view shows only the rows on screen, so ninety thousand values open at once.
class ColumnFilterPopup : public QFrame {
    Q_OBJECT

public:
    ColumnFilterPopup(int column, std::vector<FilterListEntry> entries, QWidget* parent = nullptr);

    int column() const { return column_; }
    QListView* list() const { return list_; }
    FilterListModel* model() const { return model_; }
    // Does what a click on the row does.
    void activate(int row);

signals:
    void allChosen(int column);
    void customChosen(int column);
    void nonBlanksChosen(int column);
    void valuesChecked(int column, const std::vector<Value>& values);
    void periodsChecked(int column, const std::vector<DatePeriod>& periods);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int column_;
    FilterListModel* model_;
    QListView* list_;
};

}  // namespace clavix
