/*
 * Builds the preview's find bar from a line edit, a match-case box and three flat tool buttons,
 * and turns their edits and clicks into the bar's own signals: typing or toggling match case emits
 * searchChanged, Return or Next emits findNext, Previous emits findPrevious, and Close only hides
 * the bar.
 */
#include "FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace clavix {

namespace {

// A flat (auto-raised), text-only tool button owned by parent.
QToolButton* button(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

FindBar::FindBar(QWidget* parent)
    : QWidget(parent),
      text_(new QLineEdit(this)),
      matchCase_(new QCheckBox(tr("Match case"), this)) {
    text_->setAccessibleName(tr("Find text"));
    text_->setClearButtonEnabled(true);
    auto* label = new QLabel(tr("Find:"), this);
    label->setBuddy(text_);
    QToolButton* next = button(tr("Next"), this);
    QToolButton* previous = button(tr("Previous"), this);
    QToolButton* close = button(tr("Close find"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label);
    layout->addWidget(text_, 1);
    layout->addWidget(next);
    layout->addWidget(previous);
    layout->addWidget(matchCase_);
    layout->addWidget(close);

    connect(text_, &QLineEdit::textChanged, this, &FindBar::searchChanged);
    connect(matchCase_, &QCheckBox::toggled, this, &FindBar::searchChanged);
    // Return in the text box searches forward, as the Next button does.
    connect(text_, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    // Closing only hides the bar, so its text and match-case state are still there at the next
    // activate.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}

QString FindBar::text() const {
    return text_->text();
}

Qt::CaseSensitivity FindBar::sensitivity() const {
    return matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void FindBar::activate() {
    show();
    text_->setFocus();
    text_->selectAll();
}

}  // namespace clavix
