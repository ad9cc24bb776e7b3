/*
 * Builds the window's folder commands: an Open Folder action with its shortcut, an Open Recent
 * menu refilled from DeskSettings whenever it opens, a tool button driven by that action, and a
 * notice label laid over the grid's viewport. Opening a folder makes it the working directory and
 * calls startOver on the main window. When the session lists sessions or locations,
 * showFolderState either remembers the working directory or shows the notice. The event filter
 * keeps the notice fitted to the viewport as it resizes.
 */
#include "FolderCommands.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <stdexcept>

#include "DeskSettings.h"
#include "ErrorBox.h"
#include "FileAccess.h"
#include "LogGrid.h"
#include "LogGridView.h"
#include "formMain.h"

namespace clavix {

namespace {

// In the bottom strip's free space between "Print" and the location label, so that no
// declared control moves.
const QRect buttonGeometry(249, 3, 25, 25);
// The notice's left and top margin in the viewport; the same margin is left free on the right.
const QPoint noticeOffset(8, 28);

QString systemFolderDialog(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("clavix::FolderCommands", "Open Folder"), start);
}

QString shownFolder(const QString& folder) {
    return QString::fromStdString(escapedControls(QDir::toNativeSeparators(folder).toStdString()));
}

}  // namespace

QString cannotOpenFolderMessage(const QString& folder) {
    return QCoreApplication::translate("clavix::FolderCommands", "Cannot open the folder \"%1\".")
        .arg(shownFolder(folder));
}

FolderCommands::FolderCommands(TfrmMain& frmMain, DeskSettings& settings, FolderChooser chooser)
    : QObject(&frmMain),
      frmMain_(frmMain),
      settings_(settings),
      chooser_(chooser ? std::move(chooser) : FolderChooser(systemFolderDialog)) {
    setObjectName(QStringLiteral("folderCommands"));
    openFolder_ = new QAction(tr("&Open Folder..."), &frmMain);
    openFolder_->setObjectName(QStringLiteral("actOpenFolder"));
    openFolder_->setShortcut(QKeySequence::Open);
    openFolder_->setShortcutVisibleInContextMenu(true);
    openFolder_->setToolTip(tr("Open a store's or head office's data folder (%1)")
                                .arg(openFolder_->shortcut().toString(QKeySequence::NativeText)));
    frmMain.addAction(openFolder_);
    // The handler goes through runHandler because openFolder throws when the folder cannot be
    // entered.
    connect(openFolder_, &QAction::triggered, this,
            [this] { runHandler([this] { askForFolder(); }); });

    recent_ = new QMenu(tr("Open &Recent"), &frmMain);
    recent_->setObjectName(QStringLiteral("menuRecent"));
    connect(recent_, &QMenu::aboutToShow, this, &FolderCommands::fillRecentMenu);
    // The menu is filled once now so that its enabled state is right before it is first opened.
    fillRecentMenu();

    button_ = new QToolButton(frmMain.RzPanel1());
    button_->setObjectName(QStringLiteral("btnOpenFolder"));
    button_->setDefaultAction(openFolder_);
    button_->setIcon(frmMain.style()->standardIcon(QStyle::SP_DirOpenIcon));
    button_->setAccessibleName(tr("Open Folder..."));
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setGeometry(buttonGeometry);
    QWidget::setTabOrder(frmMain.RzBitBtn1(), button_);

    QWidget* viewport = frmMain.gridBTNLog()->viewBTNLog()->viewport();
    notice_ = new QLabel(viewport);
    notice_->setObjectName(QStringLiteral("lblNoSessions"));
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    notice_->setTextFormat(Qt::RichText);
    notice_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    notice_->hide();
    // Any link in the notice triggers Open Folder; the link's target is not looked at.
    connect(notice_, &QLabel::linkActivated, openFolder_, &QAction::trigger);
    viewport->installEventFilter(this);

    LogSession& session = frmMain.session();
    connect(&session, &LogSession::sessionsListed, this, &FolderCommands::showFolderState);
    connect(&session, &LogSession::locationsListed, this, &FolderCommands::showFolderState);
}

void FolderCommands::askForFolder() {
    const QString folder = chooser_(&frmMain_, QDir::currentPath());
    if (!folder.isEmpty()) {
        openFolder(folder);
    }
}

void FolderCommands::openFolder(const QString& folder,
                                const std::optional<std::string>& sessionFile) {
    // Nothing else changes when the folder cannot be entered, and the thrown text is the message
    // to show.
    if (!QDir::setCurrent(folder)) {
        throw std::runtime_error(cannotOpenFolderMessage(folder).toStdString());
    }
    frmMain_.startOver(sessionFile);
}

void FolderCommands::fillRecentMenu() {
    recent_->clear();
    const QStringList folders = settings_.recentFolders();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString& folder = folders[i];
        QString text = shownFolder(folder);
        // A single '&' would mark a mnemonic, so it is doubled; each entry's mnemonic is its
        // number.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
        // The folder is captured by value, so each entry keeps its own folder after the list is
        // cleared and refilled.
        connect(entry, &QAction::triggered, this,
                [this, folder] { runHandler([&] { openFolder(folder); }); });
    }
    recent_->setEnabled(!folders.isEmpty());
}

void FolderCommands::showFolderState() {
    const SessionSelection& selection = frmMain_.session().selection();
    // A selection for which isMarrowby holds counts as found even without sessions. Only a folder
    // with something found enters the recent list.
    const bool found = selection.isMarrowby() || !selection.sessions().empty();
    if (found) {
        settings_.rememberFolder(QDir::currentPath());
        notice_->hide();
        return;
    }
    // The folder name is HTML-escaped because the label shows rich text.
    notice_->setText(
        tr("No session logs or location list in %1. Open the store's data folder with %2.")
            .arg(shownFolder(QDir::currentPath()).toHtmlEscaped(),
                 openFolder_->shortcut().toString(QKeySequence::NativeText)) +
        QStringLiteral("<br><a href=\"open\">%1</a>").arg(tr("Open Folder...")));
    placeNotice();
    notice_->show();
}

void FolderCommands::placeNotice() {
    const QWidget* viewport = notice_->parentWidget();
    // The width is clamped at 0 so that a viewport narrower than both margins gives no negative
    // width. The height is that of the wrapped text at this width.
    const int width = std::max(0, viewport->width() - 2 * noticeOffset.x());
    notice_->setGeometry(noticeOffset.x(), noticeOffset.y(), width, notice_->heightForWidth(width));
}

bool FolderCommands::eventFilter(QObject* watched, QEvent* event) {
    // notice_ is a QPointer, so a resize that comes after the label is destroyed is ignored.
    if (event->type() == QEvent::Resize && !notice_.isNull() &&
        watched == notice_->parentWidget()) {
        placeNotice();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace clavix
