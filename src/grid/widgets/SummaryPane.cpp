/*
 * Builds the summary pane: a down list, an across list (with "None") and a measure list feed a
 * SummaryTracker, a SummaryModel over that tracker backs a sortable table view, and a label gives
 * the total presses and row count. Each list's activation passes its item data to the tracker
 * through runHandler. The tracker's tableChanged signal refreshes the note, the header's sort
 * indicator and the column widths. Cell clicks, and Enter on the current cell, become tracker
 * filters, and Ctrl+C or Ctrl+Insert copy the table in the model's row order. The tracker is made
 * active on show and inactive on hide.
 */
#include "SummaryPane.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

#include "ClipboardMimeData.h"
#include "ErrorBox.h"
#include "FilterCriteria.h"
#include "GridColumns.h"
#include "LogGridEngine.h"
#include "SummaryModel.h"
#include "SummaryTracker.h"

namespace clavix {

namespace {

QComboBox* columnList(const QString& name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

// Rebuilds the list with one item per column, whose data is the column number, after a "None" item
// with data -1 when withNone is set. For example, withNone true, columnCount 3 and chosen 1 give
// None, 0, 1, 2, and index 2 is selected. A chosen value with no item makes findData return -1, so
// the list shows no selection.
void fillColumnList(QComboBox& list, bool withNone, int columnCount, int chosen) {
    list.clear();
    if (withNone) {
        list.addItem(QObject::tr("None"), -1);
    }
    for (int column = 0; column < columnCount; ++column) {
        list.addItem(columnCaption(column), column);
    }
    list.setCurrentIndex(list.findData(chosen));
}

// The buddy makes the label's &-mnemonic, such as Alt+D, move focus to the list.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// tracker_ is declared, and so built, before model_, which takes *tracker_. The lists exist before
// the body's fillColumnLists uses them.
SummaryPane::SummaryPane(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent)
    : QWidget(parent),
      engine_(engine),
      tracker_(new SummaryTracker(engine, vtblBTN, this)),
      model_(new SummaryModel(*tracker_, this)),
      view_(new QTableView(this)),
      downList_(columnList(QStringLiteral("summaryDown"), this)),
      acrossList_(columnList(QStringLiteral("summaryAcross"), this)),
      measureList_(new QComboBox(this)),
      note_(new QLabel(this)) {
    setObjectName(QStringLiteral("summaryPane"));
    fillColumnLists();
    measureList_->setObjectName(QStringLiteral("summaryMeasure"));
    // Each item carries the SummaryMeasure value as an int, and the handler casts it back.
    measureList_->addItem(tr("Presses"), static_cast<int>(SummaryMeasure::Presses));
    measureList_->addItem(tr("Orders"), static_cast<int>(SummaryMeasure::Orders));
    measureList_->addItem(tr("Transactions"), static_cast<int>(SummaryMeasure::Transactions));
    measureList_->addItem(tr("Per 100 orders"), static_cast<int>(SummaryMeasure::PerHundredOrders));
    note_->setObjectName(QStringLiteral("summaryNote"));

    view_->setObjectName(QStringLiteral("summaryTable"));
    view_->setAccessibleName(tr("Summary"));
    view_->setModel(model_);
    view_->setSortingEnabled(true);
    // The table comes largest first by its totals, which is the last column's order.
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels, and compact because word wrap is off.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setWordWrap(false);
    // Routes the view's key presses through eventFilter first, for copy and Enter.
    view_->installEventFilter(this);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(4, 2, 4, 0);
    controls->addWidget(labelFor(tr("&Down:"), downList_, this));
    controls->addWidget(downList_);
    controls->addSpacing(12);
    controls->addWidget(labelFor(tr("Ac&ross:"), acrossList_, this));
    controls->addWidget(acrossList_);
    controls->addSpacing(12);
    controls->addWidget(labelFor(tr("&Measure:"), measureList_, this));
    controls->addWidget(measureList_);
    controls->addSpacing(12);
    controls->addWidget(note_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);
    setTabOrder(downList_, acrossList_);
    setTabOrder(acrossList_, measureList_);
    setTabOrder(measureList_, view_);
    // Tab leaves the table, as it leaves the grid; the arrows move between its cells.
    view_->setTabKeyNavigation(false);

    // activated fires only on a user's choice, not on the setCurrentIndex in fillColumnList, so
    // refilling the lists does not send choices back to the tracker.
    connect(downList_, &QComboBox::activated, this, [this] {
        runHandler([this] { tracker_->setDownColumn(downList_->currentData().toInt()); });
    });
    connect(acrossList_, &QComboBox::activated, this, [this] {
        runHandler([this] { tracker_->setAcrossColumn(acrossList_->currentData().toInt()); });
    });
    connect(measureList_, &QComboBox::activated, this, [this] {
        runHandler([this] {
            tracker_->setMeasure(static_cast<SummaryMeasure>(measureList_->currentData().toInt()));
        });
    });
    connect(view_, &QTableView::clicked, this, &SummaryPane::filterAt);
    // The down list has no "None" item, so its count equals the column count while in step. If the
    // grid goes from 10 to 12 columns, 10 differs from 12 and both lists are rebuilt.
    connect(&engine_, &LogGridEngine::visibleRowsChanged, this, [this] {
        if (downList_->count() != engine_.columnCount()) {
            fillColumnLists();
        }
    });
    connect(tracker_, &SummaryTracker::tableChanged, this, [this] {
        showNote();
        QHeaderView& header = *view_->horizontalHeader();
        // On a sorting-enabled view, moving the indicator makes the view sort the model. So it is
        // moved only when the model's column or order differs, as after a column change that
        // shifts the Total column.
        if (header.sortIndicatorSection() != model_->sortColumn() ||
            header.sortIndicatorOrder() != model_->sortOrder()) {
            header.setSortIndicator(model_->sortColumn(), model_->sortOrder());
        }
        view_->resizeColumnsToContents();
    });
}

SummaryPane::~SummaryPane() = default;

// A choice at or past the new count falls back to kEmpName or kButton before the lists are filled,
// so each list can select its choice. Across's -1 ("None") is below any count and is kept.
void SummaryPane::fillColumnLists() {
    const int count = engine_.columnCount();
    if (tracker_->downColumn() >= count) {
        tracker_->setDownColumn(kEmpName);
    }
    if (tracker_->acrossColumn() >= count) {
        tracker_->setAcrossColumn(kButton);
    }
    fillColumnList(*downList_, false, count, tracker_->downColumn());
    fillColumnList(*acrossList_, true, count, tracker_->acrossColumn());
}

// The base handler runs first, then the tracker is activated, its failures going through
// runHandler.
void SummaryPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runHandler([this] { tracker_->setActive(true); });
}

// The tracker is made inactive before the base handler runs.
void SummaryPane::hideEvent(QHideEvent* event) {
    tracker_->setActive(false);
    QWidget::hideEvent(event);
}

bool SummaryPane::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the view from also handling the key. Every other event, and keys on
    // other objects, go to the base class.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) ||
            (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ControlModifier)) {
            copyTable();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            view_->currentIndex().isValid()) {
            filterAt(view_->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SummaryPane::copyTable() const {
    // The clipboard takes ownership of the mime data. rowOrder makes the copy follow the sort
    // shown.
    QApplication::clipboard()->setMimeData(
        new ClipboardMimeData(summaryClipboardText(tracker_->table(), model_->rowOrder())));
}

void SummaryPane::filterAt(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    // tableRow turns the sorted model row into the table's row, the last model row being the
    // totals row. Model column 0 holds the row's value, so it maps to the table's total column and
    // filters on the row alone. Other columns shift down one, so model column 3 is table column 2.
    const std::size_t row = model_->tableRow(index.row());
    const std::size_t column = index.column() == 0 ? tracker_->table().totalColumn()
                                                   : static_cast<std::size_t>(index.column() - 1);
    runHandler([&] { tracker_->filterCell(row, column); });
}

void SummaryPane::showNote() {
    const SummaryTable& table = tracker_->table();
    // An empty table has no totals cell to read, so it counts as 0 presses.
    const std::uint64_t presses =
        table.cells.empty() ? 0 : table.cell(table.totalRow(), table.totalColumn()).presses;
    // Numbers use the locale's grouping, so 12345 reads "12,345" in English, and exactly 1 takes
    // the singular.
    const QString pressesText =
        presses == 1 ? tr("1 press")
                     : tr("%1 presses").arg(QLocale().toString(static_cast<qulonglong>(presses)));
    const QString rowsText =
        table.rows.size() == 1
            ? tr("1 row")
            : tr("%1 rows").arg(QLocale().toString(static_cast<qulonglong>(table.rows.size())));
    note_->setText(tr("%1, %2; bold: far above the column's median").arg(pressesText, rowsText));
}

}  // namespace clavix
