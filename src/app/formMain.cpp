/*
 * Builds the main window: the grid above a panel of selectors and a status bar with three panes
 * and trailing controls, all wired to a LogSession that holds the data and the selection. User
 * actions go through runHandler to handlers that call the session's selection. The session answers
 * with signals that refill the selectors and the panes. Session headlines come back later from
 * SessionHeadlineReader and are matched to list entries by file name. The activity and summary
 * panes are made on first use in a splitter that takes the grid's place. The first showing runs
 * FormShow, then centres the window.
 */
#include "formMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "ActivityPane.h"
#include "DisplayText.h"
#include "ErrorBox.h"
#include "LogGridEngine.h"
#include "PaneStatusBar.h"
#include "PickList.h"
#include "ReportPreview.h"
#include "SessionHeadlineReader.h"
#include "SessionListDelegate.h"
#include "SessionSetDialog.h"
#include "SetLoadPanel.h"
#include "SkippedFilesDialog.h"
#include "SummaryPane.h"
#include "formLoading.h"

namespace clavix {

namespace {

// The declared client size and fixed panel, status bar and pane sizes in pixels; kLabelHeight is
// the height placeLabel centres taller text around.
constexpr int kClientWidth = 734;
constexpr int kClientHeight = 459;
constexpr int kPanelHeight = 32;
constexpr int kStatusBarHeight = 19;
constexpr int kPaneWidth = 100;
constexpr int kLabelHeight = 13;
// Where the session's date and the set button start when the location controls are hidden:
// past the folder button that follows "Print".
constexpr int kSetControlsLeftInStore = 282;

QFont declaredFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

// The second pixmap is drawn while the Print button is disabled.
QIcon printerIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/clavix/printer.xpm")), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/clavix/printer-disabled.xpm")), QIcon::Disabled);
    return icon;
}

// A right-aligned label sized to its text, its right edge kept where the form puts it.
void placeLabel(QLabel* label, int rightEdge, int top) {
    // The width is the text's advance, and the height is at least 13. A taller font is shifted up
    // by half the excess to keep the declared centre. For example, a font 17 high at top 9 gives y
    // 7; with right edge 64 and text 60 wide, x is 4.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics metrics = label->fontMetrics();
    const int width = metrics.horizontalAdvance(label->text());
    const int height = std::max(kLabelHeight, metrics.height());
    label->setGeometry(rightEdge - width, top - (height - kLabelHeight) / 2, width, height);
}

QLabel* createPane(const QString& name, QWidget* statusBar) {
    auto* pane = new QLabel(statusBar);
    pane->setObjectName(name);
    pane->setFixedWidth(kPaneWidth);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setLineWidth(1);
    pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pane->setIndent(2);
    return pane;
}

// A location's folder as the location list stores it. Every text the location selector holds
// came from the list, so every character has its stored form.
std::string storedFolder(const QString& folder) {
    // A text with no stored form gives an empty string.
    return storedFromText(folder).value_or(std::string());
}

// A set's first and last trading dates, short: "1 Dec - 11 Dec 2026".
QString setDatesText(const SessionSet& set) {
    // Members without a trading date are skipped, so a set with none gives empty text. One
    // distinct date uses the full form. Otherwise the first year is dropped when both years match:
    // "1 Dec - 11 Dec 2026", but "28 Dec 2025 - 3 Jan 2026".
    std::optional<Date> first;
    std::optional<Date> last;
    for (const SetMember& member : set.members) {
        if (const std::optional<Date>& date = member.headline.tradingDate) {
            first = first ? std::min(*first, *date) : *date;
            last = last ? std::max(*last, *date) : *date;
        }
    }
    if (!first || !last) {
        return {};
    }
    if (*first == *last) {
        return tradingDateText(first);
    }
    const QLocale english = QLocale::c();
    const QDate from(first->year(), first->month(), first->day());
    const QDate to(last->year(), last->month(), last->day());
    const QString fromFormat =
        from.year() == to.year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy");
    return english.toString(from, fromFormat) + QStringLiteral(" - ") +
           english.toString(to, QStringLiteral("d MMM yyyy"));
}

}  // namespace

// repBTNLog_ is built from the session's print table, so session_ must already exist when it is
// constructed.
TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), session_(new LogSession), repBTNLog_(session_->tables().vtblPrint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Advanced Clavix - v1.1"));
    setFont(declaredFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    resize(kClientWidth, kClientHeight);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    // The grid is added with stretch 1, so it takes all spare height while the panel keeps its
    // fixed 32 pixels below it.
    gridBTNLog_ = new LogGrid(session_->engine(), session_->tables().vtblBTN, client);
    createPanel(client);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(gridBTNLog_, 1);
    layout->addWidget(RzPanel1_);
    setCentralWidget(client);
    createStatusBar();

    // Tab runs from the grid through the session list, Print, the location selector, Sessions...,
    // the skipped-files button and the three check boxes.
    setTabOrder(gridBTNLog_, comboLogFiles_);
    setTabOrder(comboLogFiles_, RzBitBtn1_);
    setTabOrder(RzBitBtn1_, comboLocations_);
    setTabOrder(comboLocations_, btnSessionSet_);
    setTabOrder(btnSessionSet_, btnSkipped_);
    setTabOrder(btnSkipped_, chkFollow_);
    setTabOrder(chkFollow_, chkActivity_);
    setTabOrder(chkActivity_, chkSummary_);
    // session_ was made without a parent; giving it the window ties its deletion to the window's.
    session_->setParent(this);
    // Made before wireEvents, which connects its headlineRead signal.
    headlines_ = new SessionHeadlineReader(this);
    wireEvents();
    wireSession();
    wireSetLoad();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createPanel(QWidget* client) {
    RzPanel1_ = new QWidget(client);
    RzPanel1_->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1_->setFixedHeight(kPanelHeight);

    RzLabel1_ = new QLabel(tr("Session No:"), RzPanel1_);
    RzLabel1_->setObjectName(QStringLiteral("RzLabel1"));
    placeLabel(RzLabel1_, 64, 9);

    comboLogFiles_ = new PickList(RzPanel1_);
    comboLogFiles_->setObjectName(QStringLiteral("comboLogFiles"));
    comboLogFiles_->setAccessibleName(tr("Session No:"));
    // Placed 6 pixels right of the label, whose right edge placeLabel keeps at 64.
    comboLogFiles_->setGeometry(70, 6, 81, 21);
    comboLogFiles_->setItemDelegate(new SessionListDelegate(comboLogFiles_));
    RzLabel1_->setBuddy(comboLogFiles_);

    RzBitBtn1_ = new QPushButton(printerIcon(), tr("Print"), RzPanel1_);
    RzBitBtn1_->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1_->setIconSize(QSize(16, 16));
    RzBitBtn1_->setGeometry(168, 3, 75, 25);

    lblLocation_ = new QLabel(tr("Location:"), RzPanel1_);
    lblLocation_->setObjectName(QStringLiteral("lblLocation"));
    // The label's right edge is at 336, 6 pixels left of the selector placed at 342.
    placeLabel(lblLocation_, 336, 9);

    comboLocations_ = new PickList(RzPanel1_);
    comboLocations_->setObjectName(QStringLiteral("comboLocations"));
    comboLocations_->setAccessibleName(tr("Location:"));
    comboLocations_->setGeometry(342, 6, 179, 21);
    lblLocation_->setBuddy(comboLocations_);

    // The date label's geometry is left to placeSetControls, which sizes it to its text.
    lblSessionDate_ = new QLabel(RzPanel1_);
    lblSessionDate_->setObjectName(QStringLiteral("lblSessionDate"));
    lblSessionDate_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnSessionSet_ = new QToolButton(RzPanel1_);
    btnSessionSet_->setObjectName(QStringLiteral("btnSessionSet"));
    btnSessionSet_->setText(tr("Sessio&ns..."));
    btnSessionSet_->setAccessibleName(tr("Sessions..."));
    btnSessionSet_->setAccessibleDescription(tr("Choose sessions and locations"));
    btnSessionSet_->setToolTip(tr("Show several sessions, or several locations, in one grid"));
    btnSessionSet_->setFocusPolicy(Qt::StrongFocus);
    placeSetControls();
}

// With the location selector at 342 and 179 wide, its right() is 520, so the controls start at
// 527. The date label is as wide as the wider of its text and a long sample date, plus 4, so it
// never narrows for a short date. The button follows 2 pixels later. This must rerun whenever the
// date text or the selector's visibility changes.
void TfrmMain::placeSetControls() {
    // After the location selector in a head office, else where the location label would be.
    const int left = comboLocations_->isHidden() ? kSetControlsLeftInStore
                                                 : comboLocations_->geometry().right() + 7;
    const QFontMetrics metrics = lblSessionDate_->fontMetrics();
    const int dateWidth = std::max(metrics.horizontalAdvance(lblSessionDate_->text()),
                                   metrics.horizontalAdvance(QStringLiteral("Wed 28 Sep 2026"))) +
                          4;
    lblSessionDate_->setGeometry(left, 6, dateWidth, 21);
    const int buttonWidth = btnSessionSet_->sizeHint().width();
    btnSessionSet_->setGeometry(left + dateWidth + 2, 4, buttonWidth, 23);
}

void TfrmMain::createStatusBar() {
    auto* statusBar = new PaneStatusBar(this);
    RzStatusBar1_ = statusBar;
    RzStatusBar1_->setObjectName(QStringLiteral("RzStatusBar1"));
    RzStatusBar1_->setFixedHeight(kStatusBarHeight);
    // The three panes are added in this order, left to right.
    spSession_ = createPane(QStringLiteral("spSession"), RzStatusBar1_);
    spRecCount_ = createPane(QStringLiteral("spRecCount"), RzStatusBar1_);
    spRecCountGrid_ = createPane(QStringLiteral("spRecCountGrid"), RzStatusBar1_);
    statusBar->addPane(spSession_);
    statusBar->addPane(spRecCount_);
    statusBar->addPane(spRecCountGrid_);

    // Past the panes, right-aligned: at the declared width the selectors' strip has no room
    // left for them.
    btnSkipped_ = new QToolButton(statusBar);
    btnSkipped_->setObjectName(QStringLiteral("btnSkipped"));
    btnSkipped_->setAutoRaise(true);
    btnSkipped_->setFocusPolicy(Qt::StrongFocus);
    btnSkipped_->setToolTip(tr("List the files that could not be read"));
    statusBar->addTrailing(btnSkipped_);
    // Stays hidden until a set load reports files it could not read.
    btnSkipped_->hide();

    chkFollow_ = new QCheckBox(tr("&Follow new rows"), statusBar);
    chkFollow_->setObjectName(QStringLiteral("chkFollow"));
    chkFollow_->setToolTip(tr("Show the rows the POS adds to the newest session as they come in"));
    statusBar->addTrailing(chkFollow_);

    chkActivity_ = new QCheckBox(tr("&Activity"), statusBar);
    chkActivity_->setObjectName(QStringLiteral("chkActivity"));
    chkActivity_->setToolTip(tr("Show the presses over the day below the grid (Ctrl+Shift+A)"));
    statusBar->addTrailing(chkActivity_);

    chkSummary_ = new QCheckBox(tr("S&ummary"), statusBar);
    chkSummary_->setObjectName(QStringLiteral("chkSummary"));
    chkSummary_->setToolTip(
        tr("Count the filtered rows by two columns below the grid (Ctrl+Shift+S)"));
    statusBar->addTrailing(chkSummary_);
    setStatusBar(RzStatusBar1_);
}

QStatusBar* TfrmMain::RzStatusBar1() const {
    return RzStatusBar1_;
}

// Each user action runs its handler through runHandler.
void TfrmMain::wireEvents() {
    connect(comboLocations_, &PickList::selected, this,
            [this] { runHandler([this] { comboLocationsSelect(); }); });
    connect(comboLocations_, &PickList::exited, this,
            [this] { runHandler([this] { comboLocationsExit(); }); });
    connect(comboLogFiles_, &PickList::selected, this,
            [this] { runHandler([this] { comboLogFilesSelect(); }); });
    connect(comboLogFiles_, &PickList::exited, this,
            [this] { runHandler([this] { comboLogFilesExit(); }); });
    connect(RzBitBtn1_, &QPushButton::clicked, this,
            [this] { runHandler([this] { RzBitBtn1Click(); }); });

    connect(btnSessionSet_, &QToolButton::clicked, this,
            [this] { runHandler([this] { btnSessionSetClick(); }); });
    connect(btnSkipped_, &QToolButton::clicked, this,
            [this] { runHandler([this] { btnSkippedClick(); }); });
    // A change of entry only refreshes the date label; loading waits for selected or exited.
    connect(comboLogFiles_, &QComboBox::currentIndexChanged, this, &TfrmMain::showSessionDate);
    connect(headlines_, &SessionHeadlineReader::headlineRead, this, &TfrmMain::showHeadline);

    connect(chkFollow_, &QCheckBox::toggled, this,
            [this](bool checked) { runHandler([&] { session_->setFollowWanted(checked); }); });

    connect(chkActivity_, &QCheckBox::toggled, this,
            [this](bool checked) { runHandler([&] { showActivity(checked); }); });
    auto* activity = new QAction(tr("Activity"), this);
    activity->setObjectName(QStringLiteral("actActivity"));
    activity->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    addAction(activity);
    // The shortcut toggles the check box rather than the pane, so the box and the pane stay in
    // step through its toggled signal.
    connect(activity, &QAction::triggered, chkActivity_, &QCheckBox::toggle);

    connect(chkSummary_, &QCheckBox::toggled, this,
            [this](bool checked) { runHandler([&] { showSummary(checked); }); });
    auto* summary = new QAction(tr("Summary"), this);
    summary->setObjectName(QStringLiteral("actSummary"));
    summary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addAction(summary);
    connect(summary, &QAction::triggered, chkSummary_, &QCheckBox::toggle);

    auto* reload = new QAction(tr("Reload"), this);
    reload->setObjectName(QStringLiteral("actReload"));
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(reload);
    connect(reload, &QAction::triggered, this, [this] { runHandler([this] { reloadSession(); }); });
    // The grid's request goes through the same F5 action, so both reload the same way.
    connect(gridBTNLog_, &LogGrid::reloadRequested, reload, &QAction::trigger);
}

QSplitter& TfrmMain::paneSplitter() {
    // Made on first call and reused after. The scope guard restores focus when the function
    // returns, after the grid has moved.
    if (splitter_ == nullptr) {
        // Moving the grid into the splitter takes the focus from it, and Qt would hand it to
        // the session selector, where the next arrow key loads another session.
        QWidget* const focused = QApplication::focusWidget();
        const auto keepFocus = qScopeGuard([focused] {
            if (focused != nullptr && focused->isVisible()) {
                focused->setFocus(Qt::OtherFocusReason);
            }
        });
        // Made when first wanted, so that the window stands as declared until then.
        splitter_ = new QSplitter(Qt::Vertical, centralWidget());
        splitter_->setObjectName(QStringLiteral("splitter"));
        splitter_->setChildrenCollapsible(false);
        // replaceWidget hands back the grid's old layout item, which is deleted here; the grid
        // itself survives and becomes the splitter's first widget.
        delete centralWidget()->layout()->replaceWidget(gridBTNLog_, splitter_);
        splitter_->addWidget(gridBTNLog_);
        splitter_->show();
    }
    return *splitter_;
}

// The pane is made once and later only shown or hidden. Index 1 keeps it right under the grid. The
// grid gets two thirds and the pane one third of the larger of the splitter's and the grid's
// height: 300 gives 200 and 100.
void TfrmMain::showActivity(bool shown) {
    if (shown && activityPane_ == nullptr) {
        QSplitter& splitter = paneSplitter();
        activityPane_ = new ActivityPane(session_->engine(), session_->tables().vtblBTN, &splitter);
        // Right below the grid, above the summary when that came first.
        splitter.insertWidget(1, activityPane_);
        const int total = std::max(splitter.height(), gridBTNLog_->height());
        splitter.setSizes({total - total / 3, total / 3});
    }
    if (activityPane_ != nullptr) {
        activityPane_->setVisible(shown);
    }
}

// The grid's height is read before the pane is appended last. Only the first and last sizes are
// set, so an activity pane between them keeps its size: a grid of 300 becomes 200, with 100 for
// the summary.
void TfrmMain::showSummary(bool shown) {
    if (shown && summaryPane_ == nullptr) {
        QSplitter& splitter = paneSplitter();
        const int gridHeight = gridBTNLog_->height();
        summaryPane_ = new SummaryPane(session_->engine(), session_->tables().vtblBTN, &splitter);
        splitter.addWidget(summaryPane_);
        // The summary takes a third of what the grid had.
        QList<int> sizes = splitter.sizes();
        sizes[0] = gridHeight - gridHeight / 3;
        sizes.back() = gridHeight / 3;
        splitter.setSizes(sizes);
    }
    if (summaryPane_ != nullptr) {
        summaryPane_->setVisible(shown);
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first showing not caused by the window system goes on. shown_ is set before
    // FormShow, so a showing during it cannot run it again.
    if (shown_ || event->spontaneous()) {
        return;
    }
    shown_ = true;
    // The window is not on screen yet: the first session is loaded before it appears, and it
    // is placed only afterwards, also when the load failed.
    runHandler([this] { FormShow(); });
    centreInWorkArea();
}

// The frame margins are the outer frame minus the client geometry. When the outer size had to
// shrink, the client is resized by the shrunk size less the frame. move then places the frame's
// top-left.
void TfrmMain::centreInWorkArea() {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect placed =
        placedInWorkArea(outer, QGuiApplication::primaryScreen()->availableGeometry());
    if (placed.size() != outer.size()) {
        resize(placed.size().shrunkBy(frame));
    }
    move(placed.topLeft());
}

// Each dimension is capped to the work area, then centred. For example, 750x500 in a 1920x1040
// area at 0,0 goes to 585,270; in an 800x400 area it becomes 750x400 at 25,0.
QRect placedInWorkArea(QRect outer, QRect workArea) {
    const QSize size = outer.size().boundedTo(workArea.size());
    return {QPoint(workArea.left() + (workArea.width() - size.width()) / 2,
                   workArea.top() + (workArea.height() - size.height()) / 2),
            size};
}

void TfrmMain::wireSession() {
    connect(session_, &LogSession::locationsListed, this, &TfrmMain::showLocations);
    connect(session_, &LogSession::locationChosen, comboLocations_, &PickList::setValue);
    // A new location clears the session and record-count panes until its session loads.
    connect(session_, &LogSession::locationChanged, this, [this] {
        spSession_->clear();
        spRecCount_->clear();
    });
    connect(session_, &LogSession::sessionsListed, this, &TfrmMain::showSessions);
    connect(session_, &LogSession::loadStarted, this, [this] {
        // A set's rows come in view under its own progress panel.
        if (setLoadPanel_ != nullptr) {
            return;
        }
        // showPainted puts the splash on screen at once, before the load goes on.
        frmLoading_ = std::make_unique<TfrmLoading>(this);
        frmLoading_->showPainted();
    });
    // Resetting destroys the splash; when a set load skipped it, there is nothing to reset.
    connect(session_, &LogSession::loadEnded, this, [this] { frmLoading_.reset(); });
    connect(session_, &LogSession::loaded, this, &TfrmMain::showLoaded);
    connect(session_, &LogSession::rowsAboutToChangeInPlace, this, &TfrmMain::takePlace);
    connect(session_, &LogSession::rowsChangedInPlace, this, &TfrmMain::restorePlace);
    connect(session_, &LogSession::followStopped, this, [this](const QString& message) {
        // Unticking emits toggled, which passes false to setFollowWanted.
        chkFollow_->setChecked(false);
        showErrorBox(message);
    });
}

void TfrmMain::wireSetLoad() {
    connect(session_, &LogSession::setLoadStarted, this, [this] {
        // One panel is kept while it exists and reused by a new set load. Each start resets its
        // progress to zero and places it over the window.
        if (setLoadPanel_ == nullptr) {
            setLoadPanel_ = new SetLoadPanel(centralWidget());
            connect(setLoadPanel_, &SetLoadPanel::cancelRequested, session_,
                    &LogSession::cancelSetLoad);
        }
        setLoadPanel_->setProgress(0, 0, 0);
        setLoadPanel_->placeOverParent();
        setLoadPanel_->show();
    });
    connect(session_, &LogSession::setLoadProgressed, this,
            [this](qulonglong sessionsRead, qulonglong sessions, qulonglong presses) {
                if (setLoadPanel_ != nullptr) {
                    setLoadPanel_->setProgress(sessionsRead, sessions, presses);
                }
            });
    connect(session_, &LogSession::setSkipped, this,
            [this](const QStringList& files, const QStringList& messages) {
                // The list is rebuilt from the two lists side by side; a missing message gives an
                // empty string. The button shows the count and hides when the list is empty.
                skipped_.clear();
                for (qsizetype i = 0; i < files.size(); ++i) {
                    skipped_.emplace_back(files[i], messages.value(i));
                }
                btnSkipped_->setText(skippedFilesText(skipped_.size()));
                btnSkipped_->setAccessibleName(btnSkipped_->text());
                btnSkipped_->setVisible(!skipped_.empty());
            });
    connect(session_, &LogSession::setLoadFailed, this, &showErrorBox);
    connect(session_, &LogSession::setLoadEnded, this, [this] {
        if (setLoadPanel_ != nullptr) {
            // Focus is checked before hiding, because hiding the panel takes the focus from it.
            // Nulling the pointer lets the next single load show its splash again.
            const bool hadFocus = setLoadPanel_->isAncestorOf(QApplication::focusWidget());
            setLoadPanel_->deleteLater();
            setLoadPanel_->hide();
            setLoadPanel_ = nullptr;
            if (hadFocus) {
                gridBTNLog_->viewBTNLog()->setFocus(Qt::OtherFocusReason);
            }
        }
    });
}

void TfrmMain::FormShow() {
    // The location controls start hidden, and showLocations shows them when the selection lists
    // locations.
    lblLocation_->hide();
    comboLocations_->hide();
    placeSetControls();
    session_->selection().start(startSession_);
}

void TfrmMain::startOver(const std::optional<std::string>& sessionFile) {
    // Any set load is cancelled, and the location list emptied, before the selection starts over
    // with the optional session file.
    session_->cancelSetLoad();
    lblLocation_->hide();
    comboLocations_->hide();
    comboLocations_->clearEntries();
    placeSetControls();
    session_->selection().startOver(sessionFile);
}

void TfrmMain::showLocations() {
    lblLocation_->show();
    comboLocations_->show();
    placeSetControls();
    comboLocations_->clearEntries();
    for (const Location& location : session_->selection().locations()) {
        // Each entry shows the location's name and carries its folder as its value, both turned
        // from their stored form.
        comboLocations_->addEntry(textFromStored(location.name), textFromStored(location.folder));
    }
}

void TfrmMain::comboLocationsSelect() {
    // A set load is cancelled only when the folder differs from the current location, so picking
    // the same location again keeps the set loading.
    if (storedFolder(comboLocations_->value()) != session_->selection().locationFolder()) {
        session_->cancelSetLoad();
    }
    session_->selection().selectLocation(storedFolder(comboLocations_->value()));
}

void TfrmMain::comboLocationsExit() {
    // Leaving the location selector acts like selecting in it.
    comboLocationsSelect();
}

void TfrmMain::showSessions() {
    const SessionSelection& selection = session_->selection();
    // Entries show shownText and carry fileName. The chosen session is selected again when there
    // is one. Then the headlines of every listed file are read in the location's folder, replacing
    // any read still running.
    comboLogFiles_->clearEntries();
    std::vector<std::string> fileNames;
    for (const SessionEntry& entry : selection.sessions()) {
        comboLogFiles_->addEntry(QString::fromStdString(entry.shownText),
                                 QString::fromStdString(entry.fileName));
        fileNames.push_back(entry.fileName);
    }
    if (!selection.chosenSession().empty()) {
        comboLogFiles_->setValue(QString::fromStdString(selection.chosenSession()));
    }
    showSessionDate();
    headlines_->read(selection.locationFolder(), std::move(fileNames));
}

void TfrmMain::showHeadline(const QString& fileName, const QStringList& columns,
                            const QString& error) {
    // Searched by file name; a name no longer listed, as after a refill, is ignored. A read error
    // becomes the entry's tooltip and is cleared when there is none. The date label is refreshed
    // only for the current entry.
    for (int i = 0; i < comboLogFiles_->count(); ++i) {
        if (comboLogFiles_->entryValue(i) == fileName) {
            setSessionDetail(*comboLogFiles_, i, columns);
            comboLogFiles_->setItemData(i, error.isEmpty() ? QVariant() : QVariant(error),
                                        Qt::ToolTipRole);
            if (i == comboLogFiles_->currentIndex()) {
                showSessionDate();
            }
            return;
        }
    }
}

void TfrmMain::showSessionDate() {
    const std::optional<SessionSet>& set = session_->selection().setInView();
    QString date;
    QString description;
    // A multi-session set shows its date range with a description as tooltip. Otherwise the label
    // shows the current entry's first headline column, which is empty before its headline arrives
    // or when no entry is current.
    if (set && set->isMultiSession()) {
        date = setDatesText(*set);
        description = QString::fromStdString(describeSessionSet(*set));
    } else {
        const int index = comboLogFiles_->currentIndex();
        if (index >= 0) {
            date = comboLogFiles_->itemData(index, SessionListDelegate::kSessionDetailRole)
                       .toStringList()
                       .value(0);
        }
    }
    lblSessionDate_->setText(date);
    lblSessionDate_->setToolTip(description);
    // Read with its text: a screen reader gives a label's name, not its text, once it has one.
    lblSessionDate_->setAccessibleName(
        (set && set->isMultiSession() ? tr("Dates of the sessions: %1") : tr("Trading date: %1"))
            .arg(date));
    // The session list also carries the date, so a screen reader gives it on the list.
    comboLogFiles_->setAccessibleDescription(date);
    placeSetControls();
}

void TfrmMain::comboLogFilesSelect() {
    session_->cancelSetLoad();
    LoadSession();
}

void TfrmMain::comboLogFilesExit() {
    // Leaving the selector keeps a set in view (or loading) drawn from the session chosen.
    const SessionSelection& selection = session_->selection();
    if ((selection.setInView() || session_->isSetLoading()) &&
        comboLogFiles_->value().toStdString() == selection.chosenSession()) {
        return;
    }
    // Otherwise leaving the list loads the entry shown, as selecting does.
    session_->cancelSetLoad();
    LoadSession();
}

void TfrmMain::btnSessionSetClick() {
    const SessionSelection& selection = session_->selection();
    std::vector<std::string> names;
    // Location names are passed only when selection.isMarrowby() is true; otherwise the dialog has
    // no location group.
    if (selection.isMarrowby()) {
        for (const Location& location : selection.locations()) {
            names.push_back(location.name);
        }
    }
    const QDate today = QDate::currentDate();
    SessionSetDialog dialog(std::move(names), selection.setChoiceInView(),
                            Date::fromYmd(today.year(), today.month(), today.day()), this);
    // A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    loadSet(dialog.choice());
}

void TfrmMain::loadSet(const SetChoice& choice) {
    // Only the chosen session at the current location counts as a single load; every other choice
    // goes to startSetLoad.
    const bool oneSession = choice.sessions.kind == SessionChoice::Kind::Chosen &&
                            choice.locations.kind == LocationChoice::Kind::Current;
    if (oneSession) {
        session_->cancelSetLoad();
        LoadSession();
        return;
    }
    session_->startSetLoad(choice);
}

void TfrmMain::btnSkippedClick() {
    SkippedFilesDialog dialog(skipped_, this);
    dialog.exec();
}

void TfrmMain::LoadSession() {
    // Loads by the list's value, which is the session's file name.
    session_->selection().loadSession(comboLogFiles_->value().toStdString());
}

void TfrmMain::reloadSession() {
    // With a set in view the whole set is reloaded; otherwise only the session picked is.
    if (session_->selection().setInView()) {
        session_->reloadSet();
        return;
    }
    session_->reload(comboLogFiles_->value().toStdString());
}

void TfrmMain::showLoaded() {
    const std::optional<SessionSet>& set = session_->selection().setInView();
    // A multi-session set shows its member count. A single session shows the list's text and drops
    // the skipped files, which only a set load reports.
    if (set && set->isMultiSession()) {
        spSession_->setText(tr("%1 sessions").arg(set->members.size()));
    } else {
        spSession_->setText(tr("Session No. %1").arg(comboLogFiles_->text()));
        skipped_.clear();
        btnSkipped_->hide();
    }
    showRecordCount();
    showSessionDate();
}

void TfrmMain::showRecordCount() {
    spRecCount_->setText(tr("%1 records").arg(session_->selection().recordCount()));
}

void TfrmMain::takePlace() {
    const QModelIndex focused = gridBTNLog_->viewBTNLog()->currentIndex();
    // Taken before rows change in place: the focused column, whether focus was on the last visible
    // row, and the grid's place.
    focusedColumn_ = focused.column();
    focusedLastRow_ =
        focused.isValid() && focused.row() == gridBTNLog_->engine()->visibleRowCount() - 1;
    keptPlace_ = gridBTNLog_->place();
}

void TfrmMain::restorePlace(bool followEnd) {
    // The kept place is used once, then dropped. When following the end, focus on the old last row
    // moves to the new last row in the same column.
    if (keptPlace_) {
        gridBTNLog_->restorePlace(*keptPlace_);
        keptPlace_.reset();
    }
    if (followEnd && focusedLastRow_) {
        gridBTNLog_->focusLastRow(focusedColumn_);
    }
    showRecordCount();
}

void TfrmMain::RzBitBtn1Click() {
    // A store's data folder has no location name: its folder's name stands in.
    session_->prepareReport(repBTNLog_, {comboLocations_->isHidden() ? QDir::current().dirName()
                                                                     : comboLocations_->text(),
                                         comboLogFiles_->text()});
    ShowReport(repBTNLog_, this);
}

}  // namespace clavix
