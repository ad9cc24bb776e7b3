#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "LogGrid.h"
#include "LogReport.h"
#include "LogSession.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolButton;

namespace clavix {

class ActivityPane;
class PaneStatusBar;
class SummaryPane;
class PickList;
class SessionHeadlineReader;
class SetLoadPanel;
class TfrmLoading;

// The main window: the log grid over the session, the session and location selectors, the
// "Print" button and the status bar. It owns the session (LogSession, which holds the tables
// and the rules) and every component for the program's whole life, shows the session's state
// and turns gestures into its calls. When first shown it finds the location list, lists the
// sessions of the first location (or of the working directory) and loads the last one.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    LogSession& session() { return *session_; }
    const LogSession& session() const { return *session_; }
    // The printed log report, repBTNLog, over the session's vtblPrint.
    LogReport& report() { return repBTNLog_; }

    // Event handlers. Wired to their events through the error box; called directly, their
    // errors reach the caller.
    void FormShow();
    void comboLocationsSelect();
    void comboLocationsExit();
    void comboLogFilesSelect();
    void comboLogFilesExit();
    void RzBitBtn1Click();
    // "Sessions...": asks for a set and loads it; this session of this location chosen
    // loads the session alone, as the selector does.
    void btnSessionSetClick();
    // Loads the set on threads of its own; the progress panel shows until it ends.
    void loadSet(const SetChoice& choice);
    // The files the set in view could not read, with the reader's messages.
    void btnSkippedClick();
    // Another data folder, made the working directory, opened as a start there would open it
    // (FormShow's steps), with sessionFile chosen in place of the newest when given.
    void startOver(const std::optional<std::string>& sessionFile = std::nullopt);
    // The session file the first showing chooses in place of the newest (a file given on the
    // command line); none by default.
    void setStartSession(const std::optional<std::string>& sessionFile) {
        startSession_ = sessionFile;
    }
    // F5 and the grid's "Reload": loads the chosen session although it is the table already
    // open. The user's place in the grid stays when that session is the one in view.
    void reloadSession();
    // Whether follow mode is watching the session in view: "Follow new rows" is ticked and
    // that session is the newest of the selector.
    bool isFollowing() const { return session_->isFollowing(); }

    // The loading splash while a load runs; nothing otherwise.
    TfrmLoading* frmLoading() const { return frmLoading_.get(); }
    // The progress and Cancel over the grid while a set loads; nothing otherwise.
    SetLoadPanel* setLoadPanel() const { return setLoadPanel_; }
    // The files the last set's load skipped: (file, message).
    const std::vector<std::pair<QString, QString>>& skippedFiles() const { return skipped_; }

    // The form's components, under their object names.
    LogGrid* gridBTNLog() const { return gridBTNLog_; }
    QWidget* RzPanel1() const { return RzPanel1_; }  // the bottom panel: selectors and "Print"
    QLabel* RzLabel1() const { return RzLabel1_; }   // the label "Session No:"
    PickList* comboLogFiles() const { return comboLogFiles_; }
    QPushButton* RzBitBtn1() const { return RzBitBtn1_; }  // the "Print" button
    // The chosen session's trading date, beside the selectors.
    QLabel* lblSessionDate() const { return lblSessionDate_; }
    // "Sessions...": chooses a set of sessions and locations to show in one grid.
    QToolButton* btnSessionSet() const { return btnSessionSet_; }
    // In the status bar, past its panes: how many files of a set could not be read, shown
    // only then; it lists them.
    QToolButton* btnSkipped() const { return btnSkipped_; }
    // The three boxes stand in the status bar, past its panes.
    QCheckBox* chkFollow() const { return chkFollow_; }  // "Follow new rows", off at start
    // "Activity" (Ctrl+Shift+A), off at start: shows the activity pane below the grid, in a
    // splitter; both are made when the pane is first shown (nothing before) and stay.
    QCheckBox* chkActivity() const { return chkActivity_; }
    ActivityPane* activityPane() const { return activityPane_; }
    // "Summary" (Ctrl+Shift+S), off at start: shows the summary pane below the grid and the
    // activity pane, in the same splitter, made when first shown.
    QCheckBox* chkSummary() const { return chkSummary_; }
    SummaryPane* summaryPane() const { return summaryPane_; }
    QSplitter* splitter() const { return splitter_; }
    QLabel* lblLocation() const { return lblLocation_; }
    PickList* comboLocations() const { return comboLocations_; }
    QStatusBar* RzStatusBar1() const;  // the three panes
    PaneStatusBar* paneStatusBar() const { return RzStatusBar1_; }
    QLabel* spSession() const { return spSession_; }
    QLabel* spRecCount() const { return spRecCount_; }
    QLabel* spRecCountGrid() const { return spRecCountGrid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPanel(QWidget* client);
    void createStatusBar();
    void placeSetControls();
    void wireEvents();
    void wireSession();
    void centreInWorkArea();
    void showActivity(bool shown);
    void showSummary(bool shown);
    // The splitter below the grid, made when a pane is first shown.
    QSplitter& paneSplitter();

    void LoadSession();
    void showLocations();
    void showSessions();
    void showLoaded();
    void showRecordCount();
    void showSessionDate();
    void showHeadline(const QString& fileName, const QStringList& columns, const QString& error);
    void wireSetLoad();
    void takePlace();
    void restorePlace(bool followEnd);

    // Made first and handed to the window as its last child, so that it goes after the
    // widgets that read its tables.
    LogSession* session_;
    LogReport repBTNLog_;
    std::unique_ptr<TfrmLoading> frmLoading_;
    SessionHeadlineReader* headlines_ = nullptr;
    SetLoadPanel* setLoadPanel_ = nullptr;
    std::vector<std::pair<QString, QString>> skipped_;
    // The user's place while the rows in view are read again or appended to.
    std::optional<LogGrid::Place> keptPlace_;
    std::optional<std::string> startSession_;
    int focusedColumn_ = -1;
    bool focusedLastRow_ = false;
    bool shown_ = false;
    LogGrid* gridBTNLog_ = nullptr;
    QWidget* RzPanel1_ = nullptr;
    QLabel* RzLabel1_ = nullptr;
    PickList* comboLogFiles_ = nullptr;
    QPushButton* RzBitBtn1_ = nullptr;
    QLabel* lblSessionDate_ = nullptr;
    QToolButton* btnSessionSet_ = nullptr;
    QToolButton* btnSkipped_ = nullptr;
    QCheckBox* chkFollow_ = nullptr;
    QCheckBox* chkActivity_ = nullptr;
    ActivityPane* activityPane_ = nullptr;
    QCheckBox* chkSummary_ = nullptr;
    SummaryPane* summaryPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLabel* lblLocation_ = nullptr;
    PickList* comboLocations_ = nullptr;
    PaneStatusBar* RzStatusBar1_ = nullptr;
    QLabel* spSession_ = nullptr;
    QLabel* spRecCount_ = nullptr;
    QLabel* spRecCountGrid_ = nullptr;
};

// Where a window whose outer rectangle is `outer` goes in `workArea`: centred, and never
// larger than the work area, so that the caption and the edges stay reachable on a small or
// scaled screen.
QRect placedInWorkArea(QRect outer, QRect workArea);

}  // namespace clavix
