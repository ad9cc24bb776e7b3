#include "PageSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clavix {

namespace {

constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3,     QPageSize::A5,
                                             QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

QDoubleSpinBox* marginBox(double value, const QString& name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 100.0);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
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
    const QPageSize current(settings.paperSize, QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyMatch);
    for (const QPageSize::PageSizeId id : kPapers) {
        paper_->addItem(QPageSize::name(id), static_cast<int>(id));
        if (current.id() == id) {
            paper_->setCurrentIndex(paper_->count() - 1);
        }
    }
    (settings.orientation == QPageLayout::Portrait ? portrait_ : landscape_)->setChecked(true);
    pageInView_->setChecked(true);

    auto* form = new QFormLayout;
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PageSettings PageSettingsDialog::settings() const {
    PageSettings settings;
    const auto id = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
    settings.paperSize = QPageSize(id).size(QPageSize::Millimeter);
    settings.orientation = portrait_->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
    settings.margins = QMarginsF(left_->value(), top_->value(), right_->value(), bottom_->value());
    return settings;
}

bool PageSettingsDialog::appliesToAllPages() const {
    return allPages_->isChecked();
}

}  // namespace clavix
