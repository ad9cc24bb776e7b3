#pragma once

#include <QDialog>

#include "PageSettings.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace clavix {

// The preview's page settings: paper size, orientation and margins, for the page in view or
// for all pages. It opens showing the settings it is given; orientation and the pages it
// applies to are two choices of their own. A note says that a page narrower than the report
// gets it scaled down to fit.
class PageSettingsDialog : public QDialog {
    Q_OBJECT

public:
    PageSettingsDialog(const PageSettings& settings, QWidget* parent = nullptr);

    PageSettings settings() const;
    bool appliesToAllPages() const;

    QComboBox* paper() const { return paper_; }
    QRadioButton* portrait() const { return portrait_; }
    QRadioButton* landscape() const { return landscape_; }
    QRadioButton* pageInView() const { return pageInView_; }
    QRadioButton* allPages() const { return allPages_; }
    QDoubleSpinBox* leftMargin() const { return left_; }

private:
    QComboBox* paper_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QDoubleSpinBox* left_;
    QDoubleSpinBox* top_;
    QDoubleSpinBox* right_;
    QDoubleSpinBox* bottom_;
    QRadioButton* pageInView_;
    QRadioButton* allPages_;
};

}  // namespace clavix
