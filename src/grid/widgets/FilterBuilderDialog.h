#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "FilterCriteria.h"
#include "GridColumns.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace clavix {

// The filter builder behind "Customize...": the whole condition tree as a tree. The user adds
// and removes conditions and groups, changes a group's kind (and, or, not and, not or) and a
// condition's column, operator and value, and opens and saves the tree as a filter file.
// Apply and OK hand the tree to the grid (applied); Cancel drops what was not applied. A value
// the column cannot hold says what to enter and leaves the value box focused; OK then keeps
// the dialog open. An opened file is announced (fileOpened) for the recent filters.
// The columns offered are the grid's first columnCount (a set's two columns with a set); a file
// with a condition on another is refused whole, as the grid could not apply it.
class FilterBuilderDialog : public QDialog {
    Q_OBJECT

public:
    explicit FilterBuilderDialog(FilterGroup root, QWidget* parent = nullptr,
                                 int columnCount = kSessionColumnCount);

    const FilterGroup& root() const { return root_; }
    QTreeWidget* tree() const { return tree_; }
    QComboBox* groupKindBox() const { return groupKind_; }
    QComboBox* columnBox() const { return column_; }
    QComboBox* operatorBox() const { return operator_; }
    QLineEdit* valueEdit() const { return value_; }

    // A node by its path of child indexes from the root (the root itself for an empty path).
    void select(const std::vector<int>& path);
    void addCondition();
    void addGroup();
    void removeSelected();
    // Reads the editor into the selected condition; throws std::invalid_argument for a value
    // the column cannot hold, and leaves the tree as it was.
    void applyEditor();
    // Throw FilterFileError; a bad file leaves the tree as it was.
    void openFile(const QString& path);
    void saveFile(const QString& path) const;

signals:
    void applied(const FilterGroup& root);
    void fileOpened(const FilterGroup& root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> selectedPath() const;
    FilterGroup& groupAt(const std::vector<int>& path);
    FilterNode* nodeAt(const std::vector<int>& path);
    // The path of the group that new nodes go into: the selected group, or the selected
    // condition's group.
    std::vector<int> targetGroupPath() const;
    void rebuildTree(const std::vector<int>& selectPath);
    void addItems(QTreeWidgetItem* parent, const FilterGroup& group, std::vector<int>& path);
    void showEditor();
    void fillOperators(int column);
    void chooseOpen();
    // applyEditor through the error box; false, with the value box focused, when it failed.
    bool commitEditor();
    // Whether the editor differs from the selected condition.
    bool editorPending();
    void finish(bool close);
    void chooseSave();

    FilterGroup root_;
    int columnCount_;
    QTreeWidget* tree_;
    QComboBox* groupKind_;
    QComboBox* column_;
    QComboBox* operator_;
    QLineEdit* value_;
    QPushButton* remove_;
    bool showing_ = false;
};

}  // namespace clavix
