#pragma once

#include <QFrame>
#include <vector>

#include "ColumnFilter.h"

class QListView;

namespace clavix {

class FilterListModel;

// The list that drops down from a column's filter button. A click (or Space or Enter) on
// "(All)" or "(Custom...)" asks for that and closes the list; on "(Blanks)", "(NonBlanks)" or a
// value it flips the check box and asks for the checked entries at once, and the list stays
// open; a relative date of the Date column likewise asks for the checked relative dates. Typing
// jumps to the first entry that starts with the typed text; Esc closes. When the list closes
// after any of these, it says the filter is finished (for the recent filters).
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
    void nonBlanksChecked(int column, bool checked);
    void valuesChecked(int column, const std::vector<Value>& values);
    void periodsChecked(int column, const std::vector<DatePeriod>& periods);
    void filterFinished(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int column_;
    bool changed_ = false;
    FilterListModel* model_;
    QListView* list_;
};

}  // namespace clavix
