/*
 * Builds the raised panel shown while sessions load: a bold title, a progress line, a bar without
 * text and a Cancel button; the button and Escape both emit cancelRequested. setProgress refreshes
 * the line and the bar from the sessions read, the sessions found and the presses. placeOverParent
 * sizes the panel, centres it over its parent and raises it.
 */
#include "SetLoadPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace clavix {

namespace {

// Saturates at the largest int, since QProgressBar takes int; larger counts stay pinned there.
int clampedInt(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

SetLoadPanel::SetLoadPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("setLoadPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setAccessibleName(tr("Loading sessions"));

    auto* title = new QLabel(tr("Loading sessions..."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("lblSetProgress"));
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(tr("Sessions read"));
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancelLoad"));
    connect(cancel_, &QPushButton::clicked, this, &SetLoadPanel::cancelRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title);
    layout->addWidget(progress_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    // Starts in the "Finding the sessions..." state with an empty bar.
    setProgress(0, 0, 0);
}

void SetLoadPanel::setProgress(std::size_t sessionsRead, std::size_t sessions,
                               std::uint64_t presses) {
    progress_->setText(setLoadProgressText(sessionsRead, sessions, presses));
    // The maximum is at least 1, so with no sessions known the bar shows empty rather than as a
    // busy indicator.
    bar_->setRange(0, std::max(1, clampedInt(sessions)));
    bar_->setValue(clampedInt(sessionsRead));
}

void SetLoadPanel::placeOverParent() {
    const QWidget* over = parentWidget();
    // At least 280 pixels wide; the height comes from the layout's hint.
    const QSize size = sizeHint().expandedTo(QSize(280, 0));
    resize(size);
    if (over != nullptr) {
        // Centred in the parent's coordinates; a parent smaller than the panel gives negative
        // offsets.
        move((over->width() - size.width()) / 2, (over->height() - size.height()) / 2);
    }
    raise();
}

void SetLoadPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

QString setLoadProgressText(std::size_t sessionsRead, std::size_t sessions, std::uint64_t presses) {
    // Zero sessions means the count is not known yet.
    if (sessions == 0) {
        return SetLoadPanel::tr("Finding the sessions...");
    }
    // Presses use US English digit grouping whatever the system locale, so 18885 reads "18,885";
    // the two session counts go through arg unformatted.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return SetLoadPanel::tr("%1 of %2 sessions, %3 presses read")
        .arg(sessionsRead)
        .arg(sessions)
        .arg(english.toString(static_cast<qulonglong>(presses)));
}

}  // namespace clavix
