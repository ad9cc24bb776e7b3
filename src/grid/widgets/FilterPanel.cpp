/*
 * Builds the filter panel's row of controls once and refreshes them all from a FilterPanelState in
 * setState. Clicks leave as signals: the close button as clearRequested, the check box as
 * activeToggled, "Customize..." as customizeRequested, and each recent-filter menu entry as
 * recentChosen with its position. setState rebuilds the recent menu on each call, so an emitted
 * index refers to the recentDescriptions of the latest state given.
 */
#include "FilterPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "ElidedLabel.h"

namespace clavix {

namespace {

// Lowest width, in pixels, that a recent filter's menu text is elided to.
constexpr int kNarrowestEntry = 300;

}  // namespace

FilterPanel::FilterPanel(QWidget* parent)
    : QFrame(parent),
      close_(new QToolButton(this)),
      active_(new QCheckBox(this)),
      description_(new ElidedLabel(this)),
      recent_(new QToolButton(this)),
      customize_(new QPushButton(tr("Customize..."), this)),
      count_(new QLabel(this)) {
    setObjectName(QStringLiteral("filterPanel"));
    setAccessibleName(tr("Filter"));
    setFrameShape(QFrame::StyledPanel);

    close_->setObjectName(QStringLiteral("filterClose"));
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setToolTip(tr("Clear the filter"));
    close_->setAccessibleName(tr("Clear filter"));
    connect(close_, &QToolButton::clicked, this, &FilterPanel::clearRequested);

    active_->setObjectName(QStringLiteral("filterActive"));
    active_->setToolTip(tr("Filter on or off"));
    active_->setAccessibleName(tr("Filter on"));
    // clicked fires on user clicks but not on setChecked, so setState's update of the box never
    // comes back as activeToggled.
    connect(active_, &QCheckBox::clicked, this, &FilterPanel::activeToggled);

    description_->setObjectName(QStringLiteral("filterDescription"));

    recent_->setObjectName(QStringLiteral("recentFilters"));
    recent_->setArrowType(Qt::DownArrow);
    recent_->setPopupMode(QToolButton::InstantPopup);
    recent_->setToolTip(tr("Recent filters"));
    recent_->setAccessibleName(tr("Recent filters"));
    // The menu is parented to the button, and InstantPopup opens it on any press of the button.
    auto* recentMenu = new QMenu(recent_);
    recentMenu->setObjectName(QStringLiteral("recentFiltersMenu"));
    recentMenu->setAccessibleName(tr("Recent filters"));
    recentMenu->setToolTipsVisible(true);
    recent_->setMenu(recentMenu);

    customize_->setObjectName(QStringLiteral("filterCustomize"));
    connect(customize_, &QPushButton::clicked, this, &FilterPanel::customizeRequested);

    count_->setObjectName(QStringLiteral("filterCount"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(close_);
    layout->addWidget(active_);
    // Stretch 1 gives the description all spare width, so it is the control that shrinks and
    // elides.
    layout->addWidget(description_, 1);
    layout->addWidget(recent_);
    layout->addWidget(count_);
    layout->addWidget(customize_);
    // Keyboard focus follows the layout from left to right.
    setTabOrder(close_, active_);
    setTabOrder(active_, recent_);
    setTabOrder(recent_, customize_);
}

void FilterPanel::setState(const FilterPanelState& state) {
    // With empty criteria there is nothing to clear or switch, so both controls are hidden.
    close_->setVisible(!state.empty);
    active_->setVisible(!state.empty);
    active_->setChecked(state.active);
    description_->setFullText(state.description);

    QMenu* menu = recent_->menu();
    // Clearing first keeps the menu from gathering entries across calls.
    menu->clear();
    // Elided in the middle, where filters on one column differ least, and never wider than
    // the screen; the whole description is the entry's tooltip.
    const QScreen* screen = recent_->screen();
    // Half the screen's available width, but no less than 300; a 1920 px wide screen gives 960,
    // and with no screen the fallback 600 / 2 gives 300.
    const int widest = std::max(
        kNarrowestEntry,
        (screen != nullptr ? screen->availableGeometry().width() : kNarrowestEntry * 2) / 2);
    const QFontMetrics metrics(menu->font());
    for (std::size_t i = 0; i < state.recentDescriptions.size(); ++i) {
        const QString& description = state.recentDescriptions[i];
        QString shown = metrics.elidedText(description, Qt::ElideMiddle, widest);
        // An ampersand would make a mnemonic, a tab a shortcut column.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        // i is captured by value, so each entry emits its own position in recentDescriptions.
        QAction* entry = menu->addAction(shown, this, [this, i] { emit recentChosen(i); });
        entry->setToolTip(description);
    }
    // With no recent filters the drop-down stays on screen but disabled.
    recent_->setEnabled(!state.recentDescriptions.empty());

    // The default locale formats the counts with its digit grouping, e.g. 1234567 as "1,234,567"
    // in English.
    const QLocale locale;
    count_->setText(tr("%1 of %2 records")
                        .arg(locale.toString(static_cast<qulonglong>(state.passingRecords)),
                             locale.toString(static_cast<qulonglong>(state.totalRecords))));
}

}  // namespace clavix
