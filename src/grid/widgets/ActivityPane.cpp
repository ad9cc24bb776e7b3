/*
 * Builds the activity pane, which owns the tracker and the chart and places two choice lists and a
 * note above the chart. Each list item carries a value for the tracker: slot minutes, with 0
 * meaning automatic, or a split column, with -1 meaning none. A user's choice goes straight to the
 * tracker. Each countsChanged rewrites the note. The tracker counts only while the pane is shown.
 */
#include "ActivityPane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "ActivityChart.h"
#include "ActivityTracker.h"
#include "ErrorBox.h"
#include "FilterCriteria.h"
#include "GridColumns.h"

namespace clavix {

ActivityPane::ActivityPane(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent)
    : QWidget(parent),
      tracker_(new ActivityTracker(engine, vtblBTN, this)),
      chart_(new ActivityChart(*tracker_, this)),
      slotList_(new QComboBox(this)),
      stackList_(new QComboBox(this)),
      note_(new QLabel(this)) {
    setObjectName(QStringLiteral("activityPane"));

    slotList_->setObjectName(QStringLiteral("activitySlot"));
    // The value 0 stands for automatic slot width.
    slotList_->addItem(tr("Automatic"), 0);
    for (const int minutes : kActivitySlotWidths) {
        slotList_->addItem(tr("%1 min").arg(minutes), minutes);
    }
    auto* slotLabel = new QLabel(tr("&Slot:"), this);
    slotLabel->setBuddy(slotList_);

    stackList_->setObjectName(QStringLiteral("activityStack"));
    // The value -1 means no stacking.
    stackList_->addItem(tr("None"), -1);
    for (const int column : {kEmpName, kStation, kPosMode, kButton}) {
        stackList_->addItem(columnCaption(column), column);
    }
    auto* stackLabel = new QLabel(tr("S&tack by:"), this);
    stackLabel->setBuddy(stackList_);
    note_->setObjectName(QStringLiteral("activityNote"));

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(4, 2, 4, 0);
    controls->addWidget(slotLabel);
    controls->addWidget(slotList_);
    controls->addSpacing(12);
    controls->addWidget(stackLabel);
    controls->addWidget(stackList_);
    controls->addSpacing(12);
    controls->addWidget(note_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(controls);
    layout->addWidget(chart_, 1);
    // Tab reaches the lists above the chart before the chart, as they stand.
    setTabOrder(slotList_, stackList_);
    setTabOrder(stackList_, chart_);

    // activated fires only on the user's choice, not when the list is set from code.
    connect(slotList_, &QComboBox::activated, this, [this] {
        runHandler([this] { tracker_->setSlotMinutes(slotList_->currentData().toInt()); });
    });
    connect(stackList_, &QComboBox::activated, this, [this] {
        runHandler([this] { tracker_->setSplitColumn(stackList_->currentData().toInt()); });
    });
    connect(tracker_, &ActivityTracker::countsChanged, this, &ActivityPane::showNote);
}

ActivityPane::~ActivityPane() = default;

void ActivityPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The tracker is activated after the base show handling.
    runHandler([this] { tracker_->setActive(true); });
}

void ActivityPane::hideEvent(QHideEvent* event) {
    // The tracker is deactivated before the base hide handling.
    tracker_->setActive(false);
    QWidget::hideEvent(event);
}

// The note reads, for example, "1,234 presses in 15-minute slots; 3 without a time". A part for
// presses without a time or beyond the last slot is added only when its count is above zero, and
// numbers follow the locale's grouping.
void ActivityPane::showNote() {
    const ActivityCounts& counts = tracker_->counts();
    QStringList parts;
    parts << tr("%1 presses in %2-minute slots")
                 .arg(QLocale().toString(qulonglong{counts.chartedTotal()}))
                 .arg(counts.slotMinutes);
    if (counts.withoutTime > 0) {
        parts << tr("%1 without a time").arg(QLocale().toString(qulonglong{counts.withoutTime}));
    }
    if (counts.outside > 0) {
        parts << tr("%1 beyond the last slot").arg(QLocale().toString(qulonglong{counts.outside}));
    }
    note_->setText(parts.join(QStringLiteral("; ")));
}

}  // namespace clavix
