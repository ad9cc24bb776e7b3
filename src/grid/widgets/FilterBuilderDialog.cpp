/*
 * Edits root_, a FilterGroup tree, through a QTreeWidget that mirrors it and an editor beside it.
 * Each tree item stores its path of child indexes from the root (kPathRole) and whether it is a
 * group (kIsGroupRole). Every edit changes root_ first; rebuildTree then recreates all items from
 * root_, reselects by path and calls showEditor to load the selection into the editor. showing_ is
 * set while showEditor fills the widgets, so the group-kind and value handlers ignore the changes
 * made then. Editor contents reach root_ only through commitEditor, and finish commits a pending
 * edit before emitting applied.
 */
#include "FilterBuilderDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "ConditionOperators.h"
#include "ErrorBox.h"
#include "FilterDescription.h"
#include "FilterFile.h"
#include "GridAccessibility.h"
#include "GridColumns.h"

namespace clavix {

namespace {

// Both roles lie above Qt::UserRole, so they do not collide with the roles Qt itself uses for the
// item.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kIsGroupRole = Qt::UserRole + 2;

// The order must follow GroupOperator's values, because both ways of converting cast the index
// directly: groupKindWords()[op] and static_cast<GroupOperator>(kind).
QStringList groupKindWords() {
    return {QCoreApplication::translate("clavix::FilterBuilderDialog", "And"),
            QCoreApplication::translate("clavix::FilterBuilderDialog", "Or"),
            QCoreApplication::translate("clavix::FilterBuilderDialog", "Not And"),
            QCoreApplication::translate("clavix::FilterBuilderDialog", "Not Or")};
}

// Paths are stored as a QVariantList so that select can compare an item's stored path with a
// wanted one using ==.
QVariantList pathData(const std::vector<int>& path) {
    QVariantList data;
    for (const int index : path) {
        data.append(index);
    }
    return data;
}

// A null item gives an empty path, the same as the root, so having no current item behaves like
// having the root selected.
std::vector<int> pathOf(const QTreeWidgetItem* item) {
    std::vector<int> path;
    if (item != nullptr) {
        for (const QVariant& index : item->data(0, kPathRole).toList()) {
            path.push_back(index.toInt());
        }
    }
    return path;
}

// The ";;" separates the two filters that the file dialog offers.
QString filterFileFilter() {
    return QCoreApplication::translate("clavix::FilterBuilderDialog",
                                       "Filter files (*.flt);;All files (*)");
}

}  // namespace

FilterBuilderDialog::FilterBuilderDialog(FilterGroup root, QWidget* parent, int columnCount)
    : QDialog(parent),
      root_(std::move(root)),
      columnCount_(columnCount),
      tree_(new QTreeWidget(this)),
      groupKind_(new QComboBox(this)),
      column_(new QComboBox(this)),
      operator_(new QComboBox(this)),
      value_(new QLineEdit(this)),
      remove_(new QPushButton(tr("&Remove"), this)) {
    setObjectName(QStringLiteral("filterBuilder"));
    setWindowTitle(tr("Filter Builder"));
    resize(640, 420);

    tree_->setObjectName(QStringLiteral("filterTree"));
    tree_->setAccessibleName(tr("Filter conditions"));
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every change of the current item, including those made during rebuildTree, reloads the
    // editor.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { showEditor(); });

    groupKind_->setObjectName(QStringLiteral("groupKind"));
    nameByRole(*groupKind_);
    groupKind_->setAccessibleName(tr("Group kind"));
    groupKind_->addItems(groupKindWords());
    column_->setObjectName(QStringLiteral("conditionColumn"));
    nameByRole(*column_);
    column_->setAccessibleName(tr("Column"));
    for (int column = 0; column < columnCount_; ++column) {
        column_->addItem(columnCaption(column));
    }
    operator_->setObjectName(QStringLiteral("conditionOperator"));
    nameByRole(*operator_);
    operator_->setAccessibleName(tr("Operator"));
    value_->setObjectName(QStringLiteral("conditionValue"));
    value_->setAccessibleName(tr("Value"));
    value_->setToolTip(tr("For between: low;high. For in: the values separated by ;"));

    // The group box is enabled only for groups, so selectedPath names a group here; the root's
    // empty path gives root_ itself. The rebuild relabels the item and keeps it selected.
    connect(groupKind_, &QComboBox::activated, this, [this](int kind) {
        if (!showing_) {
            groupAt(selectedPath()).op = static_cast<GroupOperator>(kind);
            rebuildTree(selectedPath());
        }
    });
    // The operator list is refilled for the new column's kind before committing, because the old
    // index may not fit the new list; applyEditor clamps it.
    connect(column_, &QComboBox::activated, this, [this](int column) {
        fillOperators(column);
        commitEditor();
    });
    connect(operator_, &QComboBox::activated, this, [this] { commitEditor(); });
    // editingFinished also fires when focus leaves the box. The pending check avoids a needless
    // rebuild and reselection when the text did not change.
    connect(value_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_ && editorPending()) {
            commitEditor();
        }
    });
    // Enter in the value box takes the value, not the dialog's default button.
    value_->installEventFilter(this);

    auto* editor = new QFormLayout;
    editor->addRow(tr("&Group:"), groupKind_);
    editor->addRow(tr("&Column:"), column_);
    editor->addRow(tr("O&perator:"), operator_);
    editor->addRow(tr("&Value:"), value_);

    auto* addCondition = new QPushButton(tr("Add Co&ndition"), this);
    auto* addGroup = new QPushButton(tr("Add Gro&up"), this);
    connect(addCondition, &QPushButton::clicked, this, &FilterBuilderDialog::addCondition);
    connect(addGroup, &QPushButton::clicked, this, &FilterBuilderDialog::addGroup);
    connect(remove_, &QPushButton::clicked, this, &FilterBuilderDialog::removeSelected);
    auto* edits = new QHBoxLayout;
    edits->addWidget(addCondition);
    edits->addWidget(addGroup);
    edits->addWidget(remove_);
    edits->addStretch(1);

    auto* open = new QPushButton(tr("&Open..."), this);
    auto* save = new QPushButton(tr("&Save As..."), this);
    connect(open, &QPushButton::clicked, this, &FilterBuilderDialog::chooseOpen);
    connect(save, &QPushButton::clicked, this, &FilterBuilderDialog::chooseSave);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { finish(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterBuilderDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { finish(false); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(open);
    bottom->addWidget(save);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* sides = new QHBoxLayout;
    sides->addWidget(tree_, 3);
    auto* right = new QVBoxLayout;
    right->addLayout(editor);
    right->addStretch(1);
    sides->addLayout(right, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addLayout(edits);
    layout->addLayout(bottom);
    // An empty path selects the root.
    rebuildTree({});
}

// Each index in path must name an existing child of the group reached so far, and that child must
// be a group. There is no bounds check here.
FilterGroup& FilterBuilderDialog::groupAt(const std::vector<int>& path) {
    FilterGroup* group = &root_;
    for (const int index : path) {
        group = &group->children[static_cast<std::size_t>(index)].group();
    }
    return *group;
}

// nodeAt never returns the root: an empty path gives nullptr, and callers treat nullptr as the
// root group.
FilterNode* FilterBuilderDialog::nodeAt(const std::vector<int>& path) {
    if (path.empty()) {
        return nullptr;
    }
    // The parent path is all but the last index: {1,0,2} gives the group at {1,0} and its child 2.
    std::vector<int> parent(path.begin(), path.end() - 1);
    return &groupAt(parent).children[static_cast<std::size_t>(path.back())];
}

std::vector<int> FilterBuilderDialog::selectedPath() const {
    return pathOf(tree_->currentItem());
}

// A selected condition at {2,1} gives its group {2}; a selected group at {2} gives {2}; the root
// gives {}.
std::vector<int> FilterBuilderDialog::targetGroupPath() const {
    std::vector<int> path = selectedPath();
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item != nullptr && !path.empty() && !item->data(0, kIsGroupRole).toBool()) {
        path.pop_back();
    }
    return path;
}

// This is a linear search over every item. When no item matches, the current item is left as it
// was.
void FilterBuilderDialog::select(const std::vector<int>& path) {
    const QVariantList wanted = pathData(path);
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if ((*it)->data(0, kPathRole).toList() == wanted) {
            tree_->setCurrentItem(*it);
            return;
        }
    }
}

// clear() deletes every item, so no QTreeWidgetItem pointer taken before this call stays usable.
void FilterBuilderDialog::rebuildTree(const std::vector<int>& selectPath) {
    tree_->clear();
    auto* rootItem = new QTreeWidgetItem(tree_);
    rootItem->setText(0, groupKindWords()[static_cast<int>(root_.op)]);
    rootItem->setData(0, kPathRole, QVariantList());
    rootItem->setData(0, kIsGroupRole, true);
    std::vector<int> path;
    // path is one working stack shared by the whole recursion; addItems pushes and pops one index
    // per child.
    addItems(rootItem, root_, path);
    tree_->expandAll();
    select(selectPath);
    // A path that no longer exists, such as one left after a removal, falls back to the root.
    if (tree_->currentItem() == nullptr) {
        tree_->setCurrentItem(rootItem);
    }
    // Loads the editor from the item that is now current.
    showEditor();
}

void FilterBuilderDialog::addItems(QTreeWidgetItem* parent, const FilterGroup& group,
                                   std::vector<int>& path) {
    // Items are built depth-first, each with its parent's path plus its own index: the root's
    // child 1 has a child 0 whose path is {1,0}.
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        path.push_back(static_cast<int>(i));
        const FilterNode& child = group.children[i];
        auto* item = new QTreeWidgetItem(parent);
        item->setData(0, kPathRole, pathData(path));
        item->setData(0, kIsGroupRole, child.isGroup());
        if (child.isGroup()) {
            item->setText(0, groupKindWords()[static_cast<int>(child.group().op)]);
            addItems(item, child.group(), path);
        } else {
            item->setText(0, conditionText(child.condition()));
        }
        path.pop_back();
    }
}

// Adding the first item to the emptied box makes index 0 current, so the operator box is never
// left without a current item when operators exist.
void FilterBuilderDialog::fillOperators(int column) {
    operator_->clear();
    for (const ConditionOperator& choice : conditionOperators(columnKind(column))) {
        operator_->addItem(choice.words);
    }
}

void FilterBuilderDialog::showEditor() {
    showing_ = true;
    const std::vector<int> path = selectedPath();
    const FilterNode* node = nodeAt(path);
    // The root, reached as a null node, counts as a group.
    const bool isCondition = node != nullptr && !node->isGroup();
    groupKind_->setEnabled(!isCondition);
    column_->setEnabled(isCondition);
    operator_->setEnabled(isCondition);
    value_->setEnabled(isCondition);
    // The root cannot be removed, so Remove is disabled when its empty path is selected.
    remove_->setEnabled(!path.empty());
    if (isCondition) {
        const FilterCondition& condition = node->condition();
        column_->setCurrentIndex(condition.column);
        fillOperators(condition.column);
        // The operator index is set after fillOperators, because refilling resets the list.
        operator_->setCurrentIndex(static_cast<int>(operatorIndexOf(condition)));
        value_->setText(conditionEditText(condition));
    } else {
        // Here path names a group or the root, so groupAt can be used.
        groupKind_->setCurrentIndex(static_cast<int>(groupAt(path).op));
        value_->clear();
    }
    showing_ = false;
}

// makeCondition runs before *node is replaced, so a throw from it leaves root_ and the tree
// unchanged.
void FilterBuilderDialog::applyEditor() {
    const std::vector<int> path = selectedPath();
    FilterNode* node = nodeAt(path);
    if (node == nullptr || node->isGroup()) {
        return;
    }
    const int column = column_->currentIndex();
    const std::vector<ConditionOperator> choices = conditionOperators(columnKind(column));
    // The clamp keeps the index inside the list: with 4 choices, -1 becomes 0 and 7 becomes 3.
    const int chosen =
        std::clamp(operator_->currentIndex(), 0, static_cast<int>(choices.size()) - 1);
    FilterCondition condition =
        makeCondition(column, choices[static_cast<std::size_t>(chosen)], value_->text());
    *node = FilterNode(std::move(condition));
    // The rebuild relabels the edited item and reselects the same path.
    rebuildTree(path);
}

bool FilterBuilderDialog::editorPending() {
    const FilterNode* node = nodeAt(selectedPath());
    if (node == nullptr || node->isGroup()) {
        return false;
    }
    const FilterCondition& condition = node->condition();
    // The edit is pending if the column, the operator or the value text differs from the stored
    // condition.
    return column_->currentIndex() != condition.column ||
           operator_->currentIndex() != static_cast<int>(operatorIndexOf(condition)) ||
           value_->text() != conditionEditText(condition);
}

bool FilterBuilderDialog::commitEditor() {
    bool applied = false;
    // applied becomes true only if applyEditor returned normally.
    runHandler([this, &applied] {
        applyEditor();
        applied = true;
    });
    if (!applied) {
        value_->setFocus();
        value_->selectAll();
    }
    return applied;
}

void FilterBuilderDialog::finish(bool close) {
    // A failed commit blocks both Apply and OK. An editor that matches the stored condition is not
    // committed again.
    if (editorPending() && !commitEditor()) {
        return;
    }
    emit applied(root_);
    if (close) {
        // Apply passes false: the tree is handed over but the dialog stays open.
        accept();
    }
}

bool FilterBuilderDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter is consumed here, so the dialog's default button never sees it; the press commits the
    // editor instead.
    if (watched == value_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitEditor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FilterBuilderDialog::addCondition() {
    std::vector<int> path = targetGroupPath();
    FilterGroup& group = groupAt(path);
    // A new condition starts as "not blank" on kDate and is selected at once, so the editor shows
    // it for changing.
    group.children.emplace_back(FilterCondition::notBlank(kDate));
    // The appended child's index is size - 1: a group that had 2 children gets the new node at
    // index 2.
    path.push_back(static_cast<int>(group.children.size()) - 1);
    rebuildTree(path);
}

void FilterBuilderDialog::addGroup() {
    std::vector<int> path = targetGroupPath();
    FilterGroup& group = groupAt(path);
    // A new group starts as an empty And group and is selected at once.
    group.children.emplace_back(FilterGroup{GroupOperator::And, {}});
    path.push_back(static_cast<int>(group.children.size()) - 1);
    rebuildTree(path);
}

void FilterBuilderDialog::removeSelected() {
    std::vector<int> path = selectedPath();
    if (path.empty()) {
        return;
    }
    // After the erase, later siblings shift down by one; the rebuild recomputes every path and
    // selects the parent group.
    const int index = path.back();
    path.pop_back();
    FilterGroup& group = groupAt(path);
    group.children.erase(group.children.begin() + index);
    rebuildTree(path);
}

void FilterBuilderDialog::openFile(const QString& path) {
    // opened is local, so a throw from loading or checking leaves root_ as it was.
    FilterGroup opened = loadFilterFile(std::filesystem::path(path.toStdU16String()));
    try {
        // The column check's invalid_argument is turned into FilterFileError, so callers of
        // openFile catch one error type.
        requireShownColumns(opened, columnCount_);
    } catch (const std::invalid_argument& error) {
        throw FilterFileError(error.what());
    }
    root_ = std::move(opened);
    rebuildTree({});
    // fileOpened is emitted only after root_ and the tree hold the new filter.
    emit fileOpened(root_);
}

void FilterBuilderDialog::saveFile(const QString& path) const {
    saveFilterFile(std::filesystem::path(path.toStdU16String()), root_);
}

void FilterBuilderDialog::chooseOpen() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Filter"), {}, filterFileFilter());
    if (!path.isEmpty()) {
        // runHandler runs openFile; when the open throws, root_ and the tree stay as they were.
        runHandler([&] { openFile(path); });
    }
}

void FilterBuilderDialog::chooseSave() {
    // The dialog adds the suffix to a file name without one, so that it asks before replacing
    // the file that will be written.
    QFileDialog dialog(this, tr("Save Filter As"), {}, filterFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("flt"));
    // Cancelling the dialog, or an empty selection, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    runHandler([&] { saveFile(path); });
}

}  // namespace clavix
