#include "formMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "DbError.h"
#include "DisplayText.h"
#include "ErrorBox.h"
#include "HostPath.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "PaneStatusBar.h"
#include "PickList.h"
#include "PrintCopy.h"
#include "ReportPreview.h"
#include "SessionFiles.h"
#include "SessionFollower.h"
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

bool locationListExists() {
    std::error_code error;
    const auto path = resolveIgnoringCase(toHostPath("ESTBCNFG.DBF"));
    return path && std::filesystem::is_regular_file(*path, error);
}

// A location's folder as the location list stores it. Every text the location selector holds
// came from the list, so every character has its stored form.
std::string storedFolder(const QString& folder) {
    return storedFromText(folder).value_or(std::string());
}

// Frees the loading splash when the load ends, whether it succeeded or failed.
class SplashScope {
public:
    explicit SplashScope(std::unique_ptr<TfrmLoading>& splash) : splash_(splash) {}
    ~SplashScope() { splash_.reset(); }
    SplashScope(const SplashScope&) = delete;
    SplashScope& operator=(const SplashScope&) = delete;

private:
    std::unique_ptr<TfrmLoading>& splash_;
};

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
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
    gridBTNLog = new LogGrid(tables_.vtblBTN, client);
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
    follower_ = new SessionFollower(this);
    wireEvents();
}

TfrmMain::~TfrmMain() {
    // The grid reads the tables, which as members go before the widget base deletes its
    // children: the grid goes first.
    delete gridBTNLog;
}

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
            [this] { runHandler([this] { updateFollowing(); }); });
    connect(follower_, &SessionFollower::mayHaveGrown, this,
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

void TfrmMain::FormShow() {
    tables_.dbTovan.setDataPath(".\\");
    LocationFolder.clear();
    IsMarrowby = false;
    IsDifferentLocation = false;
    lblLocation->hide();
    comboLocations->hide();
    LoadLocations();
}

void TfrmMain::LoadLocations() {
    if (locationListExists()) {
        DiskTable& table = tables_.tblESTBCNFG;
        const ClosesOnExit closer(table);
        table.Open();
        if (!table.IsEmpty()) {
            IsMarrowby = true;
            lblLocation->show();
            comboLocations->show();
            WorkingTable& locations = tables_.vtblESTBCNFG;
            locations.Open();
            locations.Assign(table);
            for (locations.First(); !locations.Eof(); locations.Next()) {
                comboLocations->addEntry(textFromStored(locations.Fields(0).AsString()),
                                         textFromStored(locations.Fields(1).AsString()));
            }
        }
    }
    if (IsMarrowby) {
        comboLocations->setValue(comboLocations->entryValue(0));
        comboLocationsSelect();
    } else {
        LoadSessionList();
    }
}

void TfrmMain::comboLocationsSelect() {
    const std::string folder = storedFolder(comboLocations->value());
    if (folder == LocationFolder) {
        return;
    }
    tables_.dbTovan.CloseDataSets();
    LocationFolder = folder;
    tables_.dbTovan.setDataPath(LocationFolder);
    IsDifferentLocation = true;
    spSession->clear();
    spRecCount->clear();
    comboLogFiles->clearEntries();
    LoadSessionList();
}

void TfrmMain::comboLocationsExit() {
    comboLocationsSelect();
}

void TfrmMain::LoadSessionList() {
    tables_.vtblBTN.Close();
    sessionInView_.clear();
    updateFollowing();
    tables_.vtblEMP.Close();
    comboLogFiles->clearEntries();
    QString lastAdded;
    const bool anyName = listSessions(LocationFolder, [&](const SessionEntry& entry) {
        lastAdded = QString::fromStdString(entry.fileName);
        comboLogFiles->addEntry(QString::fromStdString(entry.shownText), lastAdded);
    });
    if (!anyName) {
        return;
    }
    if (comboLogFiles->count() > 0) {
        comboLogFiles->setValue(lastAdded);
    }
    LoadSession();
}

void TfrmMain::comboLogFilesSelect() {
    LoadSession();
}

void TfrmMain::comboLogFilesExit() {
    LoadSession();
}

void TfrmMain::LoadSession() {
    if (comboLogFiles->value().toStdString() == tables_.tblBTN.TableName() &&
        !IsDifferentLocation) {
        return;
    }
    loadChosenSession();
}

void TfrmMain::reloadSession() {
    if (comboLogFiles->count() == 0) {
        return;
    }
    // Record numbers name rows only within one session: another one chosen but not yet
    // loaded (typed into the selector) loads as it would on leaving the selector.
    if (comboLogFiles->value() != sessionInView_) {
        loadChosenSession();
        return;
    }
    const LogGrid::Place place = gridBTNLog->place();
    try {
        loadChosenSession();
    } catch (...) {
        // A load that fails before the rows change leaves the place as it was; one that fails
        // part way keeps what is still there.
        gridBTNLog->restorePlace(place);
        throw;
    }
    gridBTNLog->restorePlace(place);
}

void TfrmMain::loadChosenSession() {
    // Until the load succeeds the rows may be part of another file than the one followed.
    follower_->stop();
    IsDifferentLocation = false;
    {
        frmLoading_ = std::make_unique<TfrmLoading>(this);
        const SplashScope splash(frmLoading_);
        frmLoading_->showPainted();
        tables_.copyEmployees();
        if (comboLogFiles->count() > 0) {
            tables_.copySession(comboLogFiles->value().toStdString());
            sessionInView_ = comboLogFiles->value();
        }
    }
    spSession->setText(QStringLiteral("Session No. ") + comboLogFiles->text());
    showRecordCount();
    updateFollowing();
}

void TfrmMain::showRecordCount() {
    spRecCount->setText(QString::number(tables_.vtblBTN.RecordCount()) +
                        QStringLiteral(" records"));
}

bool TfrmMain::isFollowing() const {
    return follower_->isFollowing();
}

void TfrmMain::updateFollowing() {
    const int sessions = comboLogFiles->count();
    const bool newestInView = !sessionInView_.isEmpty() && sessions > 0 &&
                              sessionInView_ == comboLogFiles->entryValue(sessions - 1) &&
                              tables_.vtblBTN.isActive();
    if (!chkFollow->isChecked() || !newestInView) {
        follower_->stop();
        return;
    }
    const std::string fullName = tables_.tblBTN.fullFileName();
    std::filesystem::path file;
    try {
        file = existingTableFile(fullName);
    } catch (const DbError&) {
        // Gone for now: the timer keeps asking, and the round reports what it finds.
        file = toHostPath(fullName);
    }
    const QString watched = QString::fromStdString(utf8Text(file));
    if (follower_->file() != watched) {
        follower_->follow(watched);
    }
}

void TfrmMain::followSessionGrowth() {
    if (!follower_->isFollowing() || sessionInView_.isEmpty()) {
        return;
    }
    // A round that reloads shows the splash, whose painting must not start another round.
    const QSignalBlocker oneRoundAtATime(follower_);
    // The user's place is taken only when rows are about to change: a round runs every
    // second, and most find nothing new.
    std::optional<LogGrid::Place> place;
    QModelIndex focused;
    bool atEnd = false;
    const auto takePlace = [&] {
        focused = gridBTNLog->viewBTNLog()->currentIndex();
        atEnd = focused.isValid() && focused.row() == gridBTNLog->engine()->visibleRowCount() - 1;
        place = gridBTNLog->place();
    };
    WorkingTable::NewRecords outcome = WorkingTable::NewRecords::None;
    try {
        outcome = tables_.appendNewSessionRecords(sessionInView_.toStdString(), takePlace);
    } catch (...) {
        // One error box, not one a second; the rows before a damaged record have come.
        chkFollow->setChecked(false);
        if (place) {
            gridBTNLog->restorePlace(*place);
        }
        showRecordCount();
        throw;
    }
    switch (outcome) {
        case WorkingTable::NewRecords::None:
            return;
        case WorkingTable::NewRecords::NotAnAppend:
            // The file was replaced or cut short: read it whole, as F5 does.
            if (comboLogFiles->value() == sessionInView_) {
                try {
                    reloadSession();
                } catch (...) {
                    chkFollow->setChecked(false);
                    throw;
                }
            }
            return;
        case WorkingTable::NewRecords::Appended:
            gridBTNLog->restorePlace(*place);
            if (atEnd) {
                gridBTNLog->focusLastRow(focused.column());
            }
            showRecordCount();
            return;
    }
}

void TfrmMain::RzBitBtn1Click() {
    const LogGridEngine& view = *gridBTNLog->engine();
    repBTNLog_.FindObject(u"memoFilter")->text = view.filterDescription();
    // A store's data folder has no location name: its folder's name stands in.
    repBTNLog_.setSubject(
        {comboLocations->isHidden() ? QDir::current().dirName() : comboLocations->text(),
         comboLogFiles->text()});
    tables_.vtblPrint.Clear();
    tables_.vtblPrint.Open();
    appendVisibleDataRows(view, tables_.vtblPrint);
    repBTNLog_.setNothingToPrint(nothingToPrintReason(
        tables_.vtblBTN.RecordCount(), view.passingRecordCount(), tables_.vtblPrint.RecordCount()));
    ShowReport(repBTNLog_, this);
}

}  // namespace clavix
