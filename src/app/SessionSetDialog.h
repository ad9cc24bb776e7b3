#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "SessionSet.h"

class QDateEdit;
class QListWidget;
class QRadioButton;

namespace clavix {

// "Sessions...": which sessions to show in one grid (this one, the last 7 days, this month,
// from a date to a date, all) and, in a head office, of which locations (this one, those
// ticked, all). Every control is reached by Tab or its underlined letter.
class SessionSetDialog : public QDialog {
    Q_OBJECT

public:
    // locationNames: the location list's names as stored, empty in a store's own folder;
    // shown: the choice in view, which the dialog starts from.
    SessionSetDialog(std::vector<std::string> locationNames, const std::optional<SetChoice>& shown,
                     Date today, QWidget* parent);

    SetChoice choice() const;

    enum class Range { ThisSession, LastSevenDays, ThisMonth, Dates, All };
    QRadioButton* rangeButton(Range range) const;
    QDateEdit* sinceEdit() const { return since_; }
    QDateEdit* untilEdit() const { return until_; }
    enum class Locations { ThisOne, Ticked, All };
    // Null in a store's own folder.
    QRadioButton* locationsButton(Locations locations) const;
    QListWidget* locationList() const { return locationList_; }

private:
    void showChoice(const SetChoice& choice);
    void updateEnabled();

    std::vector<std::string> locationNames_;
    Date today_;
    std::vector<QRadioButton*> ranges_;
    QDateEdit* since_ = nullptr;
    QDateEdit* until_ = nullptr;
    std::vector<QRadioButton*> locationButtons_;
    QListWidget* locationList_ = nullptr;
};

}  // namespace clavix
