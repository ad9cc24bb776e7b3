/*
 * Shows a short note in the middle of the main window's pane status bar. showNote sets the text
 * and starts a single-shot timer that clears it after kShownFor. Restarting the timer gives each
 * newer note its full ten seconds. The grid's copied signal feeds it through copiedRowsNote.
 */
#include "StatusNote.h"

#include <QStatusBar>
#include <chrono>

#include "LogGrid.h"
#include "PaneStatusBar.h"
#include "formMain.h"

namespace clavix {

namespace {

constexpr std::chrono::seconds kShownFor{10};

}  // namespace

StatusNote::StatusNote(TfrmMain& frmMain) : QLabel(frmMain.RzStatusBar1()) {
    setObjectName(QStringLiteral("lblStatusNote"));
    setIndent(4);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frmMain.paneStatusBar()->setMiddle(this);
    clear_.setSingleShot(true);
    clear_.setInterval(kShownFor);
    connect(&clear_, &QTimer::timeout, this, &QLabel::clear);
    connect(frmMain.gridBTNLog(), &LogGrid::copied, this,
            [this](std::size_t rows) { showNote(copiedRowsNote(rows)); });
}

void StatusNote::showNote(const QString& text) {
    setText(text);
    show();
    clear_.start();
}

QString copiedRowsNote(std::size_t rows) {
    // Only a count of exactly 1 takes the singular; 0 gives "Copied 0 rows".
    return rows == 1 ? StatusNote::tr("Copied 1 row") : StatusNote::tr("Copied %1 rows").arg(rows);
}

}  // namespace clavix
