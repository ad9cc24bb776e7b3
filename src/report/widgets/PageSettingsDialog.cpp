/*
 * Lets the user pick paper, orientation, margins and whether the change covers the page in view or
 * all pages, starting from a given PageSettings. The constructor fills the controls from those
 * settings. settings() reads the controls back into a new PageSettings, taking the paper size from
 * the chosen list entry's data. appliesToAllPages() reports the scope choice.
 */
#include "PageSettingsDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace clavix {

namespace {

// The papers always offered, in list order.
constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3,     QPageSize::A5,
                                             QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

// A margin field from 0 to 100 mm with one decimal. The suffix is translated in the dialog's
// context because a free function has no tr().
QDoubleSpinBox* marginBox(double value, const QString& name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 100.0);
    box->setDecimals(1);
    box->setSuffix(QCoreApplication::translate("clavix::PageSettingsDialog", " mm"));
    box->setValue(value);
    box->setAccessibleName(name);
    return box;
}

}  // namespace

PageSettingsDialog::PageSettingsDialog(const PageSettings& settings, QWidget* parent)
    : QDialog(parent),
      paper_(new QComboBox(this)),
      portrait_(new QRadioButton(tr("Portrait"), this)),
      landscape_(new QRadioButton(tr("Landscape"), this)),
      left_(marginBox(settings.margins.left(), tr("Left margin"), this)),
      top_(marginBox(settings.margins.top(), tr("Top margin"), this)),
      right_(marginBox(settings.margins.right(), tr("Right margin"), this)),
      bottom_(marginBox(settings.margins.bottom(), tr("Bottom margin"), this)),
      pageInView_(new QRadioButton(tr("Page in view"), this)),
      allPages_(new QRadioButton(tr("All pages"), this)) {
    setWindowTitle(tr("Page Settings"));
    paper_->setAccessibleName(tr("Paper size"));
    // FuzzyMatch lets a size close to a standard paper take that paper's id. A size matching no
    // standard paper gets the Custom id.
    const QPageSize current(settings.paperSize, QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyMatch);
    for (const QPageSize::PageSizeId id : kPapers) {
        // Each entry's data is the paper's size in millimetres, and settings() reads it back from
        // there rather than from the text.
        paper_->addItem(QPageSize::name(id), QPageSize(id).size(QPageSize::Millimeter));
        if (current.id() == id) {
            paper_->setCurrentIndex(paper_->count() - 1);
        }
    }
    // A paper of none of the listed sizes (from an opened report) is offered as it is.
    if (!std::count(std::begin(kPapers), std::end(kPapers), current.id())) {
        // Shown under its own dimensions, e.g. "200.0 x 280.0 mm", with the exact size as its
        // data, so accepting the dialog keeps that size unchanged.
        paper_->addItem(tr("%1 x %2 mm")
                            .arg(settings.paperSize.width(), 0, 'f', 1)
                            .arg(settings.paperSize.height(), 0, 'f', 1),
                        settings.paperSize);
        paper_->setCurrentIndex(paper_->count() - 1);
    }
    // Radio buttons of one parent exclude each other unless grouped.
    auto* orientationGroup = new QButtonGroup(this);
    orientationGroup->addButton(portrait_);
    orientationGroup->addButton(landscape_);
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(pageInView_);
    scopeGroup->addButton(allPages_);
    (settings.orientation == QPageLayout::Portrait ? portrait_ : landscape_)->setChecked(true);
    pageInView_->setChecked(true);

    auto* form = new QFormLayout;
    // QFormLayout makes each label the buddy of its field, so a mnemonic such as Alt+P focuses the
    // paper list.
    form->addRow(tr("&Paper:"), paper_);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    form->addRow(tr("Orientation:"), orientation);
    form->addRow(tr("&Left:"), left_);
    form->addRow(tr("&Top:"), top_);
    form->addRow(tr("&Right:"), right_);
    form->addRow(tr("&Bottom:"), bottom_);
    auto* scope = new QHBoxLayout;
    scope->addWidget(pageInView_);
    scope->addWidget(allPages_);
    form->addRow(tr("Apply to:"), scope);
    auto* fitNote = new QLabel(
        tr("A page narrower than the report (portrait, or a smaller paper) gets the report "
           "scaled down to fit its width."),
        this);
    fitNote->setObjectName(QStringLiteral("fitNote"));
    fitNote->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fitNote);
    layout->addWidget(buttons);
}

PageSettings PageSettingsDialog::settings() const {
    PageSettings settings;
    settings.paperSize = paper_->currentData().toSizeF();
    // Landscape whenever portrait is not checked; the group keeps exactly one of the two checked.
    settings.orientation = portrait_->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
    settings.margins = QMarginsF(left_->value(), top_->value(), right_->value(), bottom_->value());
    return settings;
}

bool PageSettingsDialog::appliesToAllPages() const {
    return allPages_->isChecked();
}

}  // namespace clavix
