#pragma once

#include <QFrame>
#include <QString>
#include <cstddef>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace clavix {

class ElidedLabel;

// What the filter panel shows.
struct FilterPanelState {
    QString description;  // "<Filter is Empty>" or the criteria's text
    bool empty = true;
    bool active = false;
    std::vector<QString> recentDescriptions;  // most recent first
    std::size_t passingRecords = 0;
    std::size_t totalRecords = 0;
};

// The filter panel between the group-by box and the headers, shown at all times: the close
// button and the on/off check box (while the criteria are not empty), the filter description
// (elided, whole as its tooltip), the drop-down of recent filters, the button "Customize..."
// and the count of records that pass the filter. It asks; the grid changes the filter.
class FilterPanel : public QFrame {
    Q_OBJECT

public:
    explicit FilterPanel(QWidget* parent = nullptr);

    void setState(const FilterPanelState& state);

    QToolButton* closeButton() const { return close_; }
    QCheckBox* activeBox() const { return active_; }
    ElidedLabel* descriptionLabel() const { return description_; }
    QToolButton* recentButton() const { return recent_; }
    QPushButton* customizeButton() const { return customize_; }
    QLabel* countLabel() const { return count_; }

signals:
    void clearRequested();
    void activeToggled(bool active);
    void recentChosen(std::size_t index);
    void customizeRequested();

private:
    QToolButton* close_;
    QCheckBox* active_;
    ElidedLabel* description_;
    QToolButton* recent_;
    QPushButton* customize_;
    QLabel* count_;
};

}  // namespace clavix
