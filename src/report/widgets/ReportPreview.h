#pragma once

#include <QDialog>
#include <chrono>
#include <optional>
#include <utility>

#include "BuiltReport.h"
#include "PreviewTask.h"
#include "ReportSearch.h"

class QAction;
class QComboBox;
class QLabel;
class QListView;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace clavix {

class FindBar;
class LogReport;
class PageView;
class ThumbnailModel;
struct PageSettings;

// The report's preview window, "Preview": the pages at 100 %, and the commands to print, open,
// save and export them, find text, zoom, show the outline or thumbnails, change the page
// settings and move between pages. A status bar shows the page in view and the page count.
// Find, PDF export and printing run a step at a time from the event loop, with a progress bar
// and Cancel, so that the window stays live; Esc steps back one level: it cancels such a
// command, else closes the find bar, else leaves full screen, else closes the window.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreview(LogReport& report, QWidget* parent = nullptr);

    // Shows the report's pages from the first, after a build or an open.
    void showPages();

    // Commands. Those that ask for a file name or a printer do so in a dialog first; the
    // file commands also take the name directly. Errors leave the pages as they were. Find,
    // export and print start a task and return; one task runs at a time, and finding while
    // one runs does nothing.
    void printPages();
    void openReportFile();
    void openReportFrom(const QString& fileName);
    void saveReportFile();
    void saveReportTo(const QString& fileName);
    void exportPdfFile();
    void exportPdfTo(const QString& fileName);
    void showFindBar();
    void findNext();
    void findPrevious();
    void zoomIn();
    void zoomOut();
    void toggleFullScreen();
    void editPageSettings();
    void applyPageSettings(const PageSettings& settings, bool allPages);
    void goToPage(int page);  // counted from 0
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void stepBack();

    // The running find, export or print: stopped at once, leaving the pages, the hit and any
    // file as they were.
    bool taskRunning() const { return task_.has_value(); }
    void cancelTask();
    // How long a task works before the window handles its events again; zero for one step.
    void setTaskSlice(std::chrono::milliseconds slice) { taskSlice_ = slice; }

    int currentPage() const;
    QString statusText() const;
    // The current find hit: its page and place.
    std::optional<std::pair<int, TextHit>> currentHit() const { return currentHit_; }

    // The window's parts, under their object names; the commands' actions are named so too
    // ("actionZoomIn").
    PageView* pageView() const { return pageView_; }
    QComboBox* zoomList() const { return zoomList_; }
    QSpinBox* pageNumber() const { return pageNumber_; }
    QStackedWidget* sidePane() const { return sidePane_; }  // the outline or the thumbnails
    QTreeWidget* outline() const { return outline_; }
    QListView* thumbnails() const { return thumbnails_; }
    FindBar* findBar() const { return findBar_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QLabel* pageStatus() const { return pageStatus_; }  // "Page 1 of 3"
    // The running task's label, progress and Cancel, in the status bar.
    QLabel* taskLabel() const { return taskLabel_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QToolButton* cancelButton() const { return cancelButton_; }
    QAction* actionPrint() const { return actionPrint_; }
    QAction* actionOpen() const { return actionOpen_; }
    QAction* actionExportPdf() const { return actionExportPdf_; }
    QAction* actionFullScreen() const { return actionFullScreen_; }
    QAction* actionOutline() const { return actionOutline_; }
    QAction* actionThumbnails() const { return actionThumbnails_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* addCommand(const char* name, const QString& text, const QKeySequence& shortcut,
                        void (ReportPreview::*command)());
    void createToolBar();
    void showFullScreenChecked(bool checked);
    // Empty when the user cancels.
    QString askSaveFileName(const QString& title, const QString& filter, const char* suffix);
    // "Saved <file>" in the status bar.
    void showSaved(const QString& fileName);
    void createSidePane();
    void showSidePane(QAction* toggled, bool checked);
    void pagesChanged();
    void updatePageControls();
    void zoomListActivated(int index);
    void showZoom();
    void searchChanged();
    void find(bool forward);
    void createTaskControls();
    void startTask(PreviewTask task);
    void runTaskSlice();
    void endTask();

    LogReport& report_;
    QToolBar* toolBar_ = nullptr;
    PageView* pageView_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QSpinBox* pageNumber_ = nullptr;
    QStackedWidget* sidePane_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QListView* thumbnails_ = nullptr;
    FindBar* findBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* pageStatus_ = nullptr;
    QLabel* taskLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QToolButton* cancelButton_ = nullptr;
    QAction* actionPrint_ = nullptr;
    QAction* actionOpen_ = nullptr;
    QAction* actionSave_ = nullptr;
    QAction* actionExportPdf_ = nullptr;
    QAction* actionFind_ = nullptr;
    QAction* actionZoomIn_ = nullptr;
    QAction* actionZoomOut_ = nullptr;
    QAction* actionFullScreen_ = nullptr;
    QAction* actionOutline_ = nullptr;
    QAction* actionThumbnails_ = nullptr;
    QAction* actionPageSettings_ = nullptr;
    QAction* actionFirst_ = nullptr;
    QAction* actionPrior_ = nullptr;
    QAction* actionNext_ = nullptr;
    QAction* actionLast_ = nullptr;
    QAction* actionClose_ = nullptr;
    ThumbnailModel* thumbnailModel_ = nullptr;
    std::optional<std::pair<int, TextHit>> currentHit_;
    bool updatingControls_ = false;
    bool pagesFromFile_ = false;  // the pages in view were read from a report file
    std::optional<PreviewTask> task_;
    int taskStepsDone_ = 0;
    // Short enough that the window answers within a tenth of a second on a busy machine.
    std::chrono::milliseconds taskSlice_{20};
    QTimer* taskTimer_ = nullptr;
};

// The print command's "show report, clearing the last one": discards the last build, opens
// the preview modal and maximised, builds the report into it and returns when it is closed.
void ShowReport(LogReport& report, QWidget* parent);

// The name the Save and Export dialogs suggest: "<location> Session 348.pdf", with what no
// file name may hold (separators, a drive colon, control characters) made "_".
QString suggestedFileName(const ReportSubject& subject, const char* suffix);

}  // namespace clavix
