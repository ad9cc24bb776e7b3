/*
 * Builds the "Sessions..." dialog: five range buttons with two date editors and, when location
 * names are given, three location buttons with a checkable list of those names. The constructor
 * makes the controls, then calls showChoice to set them from the choice in view, or from a default
 * SetChoice when there is none. updateEnabled runs on every toggle. choice() reads the buttons
 * back into a SetChoice and rebuilds the preset ranges from today_. The button vectors are indexed
 * by the Range and Locations enum values, so the buttons are created in enum order.
 */
#include "SessionSetDialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "DisplayText.h"

namespace clavix {

namespace {

// Field-by-field copies between the store's Date and QDate, used both to fill the editors and to
// read them back in choice().
QDate qDate(Date date) {
    return {date.year(), date.month(), date.day()};
}

Date fromQDate(QDate date) {
    return Date::fromYmd(date.year(), date.month(), date.day());
}

// The C locale keeps day and month names English whatever the system locale, so dates show as "Fri
// 11 Dec 2026". The accessible name lets a screen reader tell the From and To editors apart.
QDateEdit* dateEdit(Date date, const QString& name, QWidget* parent) {
    auto* edit = new QDateEdit(qDate(date), parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("ddd d MMM yyyy"));
    edit->setLocale(QLocale::c());
    edit->setAccessibleName(name);
    return edit;
}

// Compares only the two bounds, not the kind, so a stored range whose bounds equal a preset's is
// shown as that preset.
bool hasSameDates(const SessionChoice& one, const SessionChoice& other) {
    return one.since == other.since && one.until == other.until;
}

}  // namespace

SessionSetDialog::SessionSetDialog(std::vector<std::string> locationNames,
                                   const std::optional<SetChoice>& shown, Date today,
                                   QWidget* parent)
    : QDialog(parent), locationNames_(std::move(locationNames)), today_(today) {
    setObjectName(QStringLiteral("dlgSessionSet"));
    setWindowTitle(tr("Choose Sessions"));

    auto* sessions = new QGroupBox(tr("Sessions"), this);
    auto* sessionsLayout = new QGridLayout(sessions);
    auto* rangeGroup = new QButtonGroup(this);
    // The order of these texts sets each button's id and its index in ranges_, and it must follow
    // the Range enum: ThisSession, LastSevenDays, ThisMonth, Dates, All.
    const QStringList rangeTexts = {tr("T&his session"), tr("The last &7 days"), tr("This &month"),
                                    tr("&From"), tr("A&ll sessions")};
    for (int i = 0; i < rangeTexts.size(); ++i) {
        auto* button = new QRadioButton(rangeTexts[i], sessions);
        rangeGroup->addButton(button, i);
        ranges_.push_back(button);
        // Both the button switched off and the one switched on emit toggled, so updateEnabled runs
        // twice per change; it only reads checked states, so both calls give the same result.
        connect(button, &QRadioButton::toggled, this, &SessionSetDialog::updateEnabled);
    }
    // The button's own text reads only "From", so the accessible name gives a screen reader the
    // whole meaning.
    rangeButton(Range::Dates)->setAccessibleName(tr("From a date to a date"));
    // Both editors start at today; showChoice overwrites them only when the shown choice has a
    // date bound.
    since_ = dateEdit(today, tr("From"), sessions);
    until_ = dateEdit(today, tr("To"), sessions);
    auto* toLabel = new QLabel(tr("&to"), sessions);
    toLabel->setBuddy(until_);
    // Each preset button spans all four columns of its row; row 3 holds the From button, the From
    // editor, the "to" label and the To editor.
    sessionsLayout->addWidget(ranges_[0], 0, 0, 1, 4);
    sessionsLayout->addWidget(ranges_[1], 1, 0, 1, 4);
    sessionsLayout->addWidget(ranges_[2], 2, 0, 1, 4);
    sessionsLayout->addWidget(ranges_[3], 3, 0);
    sessionsLayout->addWidget(since_, 3, 1);
    sessionsLayout->addWidget(toLabel, 3, 2);
    sessionsLayout->addWidget(until_, 3, 3);
    sessionsLayout->addWidget(ranges_[4], 4, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sessions);

    // Without location names no location controls are made: locationList_ stays null and
    // locationButtons_ stays empty, which locationsButton, showChoice, updateEnabled and choice()
    // all check.
    if (!locationNames_.empty()) {
        auto* locations = new QGroupBox(tr("Locations"), this);
        auto* locationsLayout = new QVBoxLayout(locations);
        auto* locationGroup = new QButtonGroup(this);
        // The order of these texts must follow the Locations enum: ThisOne, Ticked, All.
        const QStringList locationTexts = {tr("This l&ocation"), tr("T&icked locations:"),
                                           tr("&All locations")};
        for (int i = 0; i < locationTexts.size(); ++i) {
            auto* button = new QRadioButton(locationTexts[i], locations);
            locationGroup->addButton(button, i);
            locationButtons_.push_back(button);
            connect(button, &QRadioButton::toggled, this, &SessionSetDialog::updateEnabled);
        }
        locationList_ = new QListWidget(locations);
        locationList_->setAccessibleName(tr("Ticked locations"));
        for (const std::string& name : locationNames_) {
            // Row i of the list shows locationNames_[i]; showChoice and choice() rely on this to
            // map ticks to stored names.
            auto* item = new QListWidgetItem(textFromStored(name), locationList_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        locationList_->setMaximumHeight(120);
        locationsLayout->addWidget(locationButtons_[0]);
        locationsLayout->addWidget(locationButtons_[1]);
        locationsLayout->addWidget(locationList_);
        locationsLayout->addWidget(locationButtons_[2]);
        layout->addWidget(locations);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // showChoice checks exactly one button in each group, so choice() always finds a checked range
    // button.
    showChoice(shown.value_or(SetChoice{}));
}

// Valid only because ranges_ was filled in enum order.
QRadioButton* SessionSetDialog::rangeButton(Range range) const {
    return ranges_[static_cast<std::size_t>(range)];
}

QRadioButton* SessionSetDialog::locationsButton(Locations locations) const {
    return locationButtons_.empty() ? nullptr
                                    : locationButtons_[static_cast<std::size_t>(locations)];
}

// A choice of kind All with no dates shows "All sessions". Any date bound makes it a date range,
// and the range is shown as the last 7 days or this month when both bounds equal what that preset
// gives for today_. Anything else shows "This session".
void SessionSetDialog::showChoice(const SetChoice& choice) {
    const SessionChoice& sessions = choice.sessions;
    Range range = Range::ThisSession;
    if (sessions.kind == SessionChoice::Kind::All && !sessions.since && !sessions.until) {
        range = Range::All;
    } else if (sessions.since || sessions.until) {
        range = Range::Dates;
        if (hasSameDates(sessions, SessionChoice::lastSevenDays(today_))) {
            range = Range::LastSevenDays;
        } else if (hasSameDates(sessions, SessionChoice::thisMonth(today_))) {
            range = Range::ThisMonth;
        }
        // A missing bound shows as today. For example, a choice with only a since of 1 Dec shows
        // From 1 Dec to today.
        since_->setDate(qDate(sessions.since.value_or(today_)));
        until_->setDate(qDate(sessions.until.value_or(today_)));
    }
    rangeButton(range)->setChecked(true);

    if (locationList_ != nullptr) {
        const LocationChoice& locations = choice.locations;
        Locations kind = Locations::ThisOne;
        if (locations.kind == LocationChoice::Kind::All) {
            kind = Locations::All;
        } else if (locations.kind == LocationChoice::Kind::Named) {
            kind = Locations::Ticked;
            // Ticks each listed name that appears in the choice's names. Names the list lacks are
            // ignored. For other kinds the ticks stay as built, all unticked.
            for (std::size_t i = 0; i < locationNames_.size(); ++i) {
                const bool ticked = std::find(locations.names.begin(), locations.names.end(),
                                              locationNames_[i]) != locations.names.end();
                locationList_->item(static_cast<int>(i))
                    ->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            }
        }
        locationsButton(kind)->setChecked(true);
    }
    // Called once more so the editors and the list match the buttons just checked, even where
    // setChecked emitted no toggled signal.
    updateEnabled();
}

// The date editors are enabled only under "From", and the list only under "Ticked locations".
void SessionSetDialog::updateEnabled() {
    const bool dates = rangeButton(Range::Dates)->isChecked();
    since_->setEnabled(dates);
    until_->setEnabled(dates);
    if (locationList_ != nullptr) {
        locationList_->setEnabled(locationsButton(Locations::Ticked)->isChecked());
    }
}

// "This session" leaves sessions as a default SetChoice has them. The two presets are rebuilt from
// today_ and ignore the editors.
SetChoice SessionSetDialog::choice() const {
    SetChoice choice;
    if (rangeButton(Range::LastSevenDays)->isChecked()) {
        choice.sessions = SessionChoice::lastSevenDays(today_);
    } else if (rangeButton(Range::ThisMonth)->isChecked()) {
        choice.sessions = SessionChoice::thisMonth(today_);
    } else if (rangeButton(Range::Dates)->isChecked()) {
        const Date since = fromQDate(since_->date());
        const Date until = fromQDate(until_->date());
        // The editors are put in order, so From 11 Dec with To 1 Dec gives 1 Dec to 11 Dec.
        choice.sessions = SessionChoice::dates(std::min(since, until), std::max(since, until));
    } else if (rangeButton(Range::All)->isChecked()) {
        choice.sessions = SessionChoice::all();
    }
    // With no location list, or with "This location" checked, locations keep their default.
    // "Ticked" gathers checked names in list order, and with nothing ticked it gives Named with no
    // names.
    if (locationList_ != nullptr) {
        if (locationsButton(Locations::All)->isChecked()) {
            choice.locations.kind = LocationChoice::Kind::All;
        } else if (locationsButton(Locations::Ticked)->isChecked()) {
            choice.locations.kind = LocationChoice::Kind::Named;
            for (std::size_t i = 0; i < locationNames_.size(); ++i) {
                if (locationList_->item(static_cast<int>(i))->checkState() == Qt::Checked) {
                    choice.locations.names.push_back(locationNames_[i]);
                }
            }
        }
    }
    return choice;
}

}  // namespace clavix
