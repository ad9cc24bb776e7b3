#include "formMain.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "DisplayText.h"
#include "ErrorBox.h"
#include "LogGridEngine.h"
#include "PaneStatusBar.h"
#include "PickList.h"
#include "ReportPreview.h"
#include "formLoading.h"

namespace clavix {

namespace {

constexpr int kClientWidth = 734;
constexpr int kClientHeight = 459;
constexpr int kPanelHeight = 32;
constexpr int kStatusBarHeight = 19;
constexpr int kPaneWidth = 100;
constexpr int kLabelHeight = 13;

QFont declaredFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

QIcon printerIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/clavix/printer.xpm")), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/clavix/printer-disabled.xpm")), QIcon::Disabled);
    return icon;
}

// A right-aligned label sized to its text, its right edge kept where the form puts it.
void placeLabel(QLabel* label, int rightEdge, int top) {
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
    return storedFromText(folder).value_or(std::string());
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), session_(new LogSession), repBTNLog_(session_->tables().vtblPrint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Advanced Clavix - v1.1"));
    setFont(declaredFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    resize(kClientWidth, kClientHeight);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    gridBTNLog = new LogGrid(session_->engine(), session_->tables().vtblBTN, client);
    createPanel(client);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(gridBTNLog, 1);
    layout->addWidget(RzPanel1);
    setCentralWidget(client);
    createStatusBar();

    setTabOrder(gridBTNLog, comboLogFiles);
    setTabOrder(comboLogFiles, RzBitBtn1);
    setTabOrder(RzBitBtn1, comboLocations);
    setTabOrder(comboLocations, chkFollow);
    session_->setParent(this);
    wireEvents();
    wireSession();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createPanel(QWidget* client) {
    RzPanel1 = new QWidget(client);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFixedHeight(kPanelHeight);

    RzLabel1 = new QLabel(QStringLiteral("Session No:"), RzPanel1);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    placeLabel(RzLabel1, 64, 9);

    comboLogFiles = new PickList(RzPanel1);
    comboLogFiles->setObjectName(QStringLiteral("comboLogFiles"));
    comboLogFiles->setAccessibleName(QStringLiteral("Session No:"));
    comboLogFiles->setGeometry(70, 6, 81, 21);
    RzLabel1->setBuddy(comboLogFiles);

    RzBitBtn1 = new QPushButton(printerIcon(), QStringLiteral("Print"), RzPanel1);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setIconSize(QSize(16, 16));
    RzBitBtn1->setGeometry(168, 3, 75, 25);

    lblLocation = new QLabel(QStringLiteral("Location:"), RzPanel1);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    placeLabel(lblLocation, 336, 9);

    comboLocations = new PickList(RzPanel1);
    comboLocations->setObjectName(QStringLiteral("comboLocations"));
    comboLocations->setAccessibleName(QStringLiteral("Location:"));
    comboLocations->setGeometry(342, 6, 179, 21);
    lblLocation->setBuddy(comboLocations);

    chkFollow = new QCheckBox(QStringLiteral("&Follow new rows"), RzPanel1);
    chkFollow->setObjectName(QStringLiteral("chkFollow"));
    chkFollow->setToolTip(
        QStringLiteral("Show the rows the POS adds to the newest session as they come in"));
    chkFollow->setGeometry(536, 7, 150, 19);
}

void TfrmMain::createStatusBar() {
    auto* statusBar = new PaneStatusBar(this);
    RzStatusBar1 = statusBar;
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    RzStatusBar1->setFixedHeight(kStatusBarHeight);
    spSession = createPane(QStringLiteral("spSession"), RzStatusBar1);
    spRecCount = createPane(QStringLiteral("spRecCount"), RzStatusBar1);
    spRecCountGrid = createPane(QStringLiteral("spRecCountGrid"), RzStatusBar1);
    statusBar->addPane(spSession);
    statusBar->addPane(spRecCount);
    statusBar->addPane(spRecCountGrid);
    setStatusBar(RzStatusBar1);
}

void TfrmMain::wireEvents() {
    connect(comboLocations, &PickList::selected, this,
            [this] { runHandler([this] { comboLocationsSelect(); }); });
    connect(comboLocations, &PickList::exited, this,
            [this] { runHandler([this] { comboLocationsExit(); }); });
    connect(comboLogFiles, &PickList::selected, this,
            [this] { runHandler([this] { comboLogFilesSelect(); }); });
    connect(comboLogFiles, &PickList::exited, this,
            [this] { runHandler([this] { comboLogFilesExit(); }); });
    connect(RzBitBtn1, &QPushButton::clicked, this,
            [this] { runHandler([this] { RzBitBtn1Click(); }); });

    connect(chkFollow, &QCheckBox::toggled, this,
            [this](bool checked) { runHandler([&] { session_->setFollowWanted(checked); }); });
    connect(session_, &LogSession::mayHaveGrown, this,
            [this] { runHandler([this] { followSessionGrowth(); }); });

    auto* reload = new QAction(QStringLiteral("Reload"), this);
    reload->setObjectName(QStringLiteral("actReload"));
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(reload);
    connect(reload, &QAction::triggered, this, [this] { runHandler([this] { reloadSession(); }); });
    connect(gridBTNLog, &LogGrid::reloadRequested, reload, &QAction::trigger);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) {
        return;
    }
    shown_ = true;
    // The window is not on screen yet: the first session is loaded before it appears, and it
    // is placed only afterwards, also when the load failed.
    runHandler([this] { FormShow(); });
    centreInWorkArea();
}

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

QRect placedInWorkArea(QRect outer, QRect workArea) {
    const QSize size = outer.size().boundedTo(workArea.size());
    return {QPoint(workArea.left() + (workArea.width() - size.width()) / 2,
                   workArea.top() + (workArea.height() - size.height()) / 2),
            size};
}

void TfrmMain::wireSession() {
    connect(session_, &LogSession::locationsListed, this, &TfrmMain::showLocations);
    connect(session_, &LogSession::locationChosen, comboLocations, &PickList::setValue);
    connect(session_, &LogSession::locationChanged, this, [this] {
        spSession->clear();
        spRecCount->clear();
    });
    connect(session_, &LogSession::sessionsListed, this, &TfrmMain::showSessions);
    connect(session_, &LogSession::loadStarted, this, [this] {
        frmLoading_ = std::make_unique<TfrmLoading>(this);
        frmLoading_->showPainted();
    });
    connect(session_, &LogSession::loadEnded, this, [this] { frmLoading_.reset(); });
    connect(session_, &LogSession::loaded, this, &TfrmMain::showLoaded);
    connect(session_, &LogSession::rowsAboutToChangeInPlace, this, &TfrmMain::takePlace);
    connect(session_, &LogSession::rowsChangedInPlace, this, &TfrmMain::restorePlace);
    connect(session_, &LogSession::followStopped, chkFollow,
            [this] { chkFollow->setChecked(false); });
}

void TfrmMain::FormShow() {
    lblLocation->hide();
    comboLocations->hide();
    session_->start();
}

void TfrmMain::showLocations() {
    lblLocation->show();
    comboLocations->show();
    comboLocations->clearEntries();
    for (const Location& location : session_->selection().locations()) {
        comboLocations->addEntry(textFromStored(location.name), textFromStored(location.folder));
    }
}

void TfrmMain::comboLocationsSelect() {
    session_->selectLocation(storedFolder(comboLocations->value()));
}

void TfrmMain::comboLocationsExit() {
    comboLocationsSelect();
}

void TfrmMain::showSessions() {
    const SessionSelection& selection = session_->selection();
    comboLogFiles->clearEntries();
    for (const SessionEntry& entry : selection.sessions()) {
        comboLogFiles->addEntry(QString::fromStdString(entry.shownText),
                                QString::fromStdString(entry.fileName));
    }
    if (!selection.chosenSession().empty()) {
        comboLogFiles->setValue(QString::fromStdString(selection.chosenSession()));
    }
}

void TfrmMain::comboLogFilesSelect() {
    LoadSession();
}

void TfrmMain::comboLogFilesExit() {
    LoadSession();
}

void TfrmMain::LoadSession() {
    session_->loadSession(comboLogFiles->value().toStdString());
}

void TfrmMain::reloadSession() {
    session_->reload(comboLogFiles->value().toStdString());
}

void TfrmMain::showLoaded() {
    spSession->setText(QStringLiteral("Session No. ") + comboLogFiles->text());
    showRecordCount();
}

void TfrmMain::showRecordCount() {
    spRecCount->setText(QString::number(session_->selection().recordCount()) +
                        QStringLiteral(" records"));
}

void TfrmMain::followSessionGrowth() {
    session_->followRound();
}

void TfrmMain::takePlace() {
    const QModelIndex focused = gridBTNLog->viewBTNLog()->currentIndex();
    focusedColumn_ = focused.column();
    focusedLastRow_ =
        focused.isValid() && focused.row() == gridBTNLog->engine()->visibleRowCount() - 1;
    keptPlace_ = gridBTNLog->place();
}

void TfrmMain::restorePlace(bool followEnd) {
    if (keptPlace_) {
        gridBTNLog->restorePlace(*keptPlace_);
        keptPlace_.reset();
    }
    if (followEnd && focusedLastRow_) {
        gridBTNLog->focusLastRow(focusedColumn_);
    }
    showRecordCount();
}

void TfrmMain::RzBitBtn1Click() {
    repBTNLog_.FindObject(u"memoFilter")->text = session_->preparePrint();
    ShowReport(repBTNLog_, this);
}

}  // namespace clavix
