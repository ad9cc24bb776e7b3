/*
 * Builds the modal report preview around a PageView, a find bar, a side pane of outline and
 * thumbnails, and a tool bar of commands, all reading the pages that LogReport has prepared. Long
 * commands (printing, PDF export, finding) become a PreviewTask, which a zero-interval timer runs
 * in time slices, with progress and cancel shown in the status bar. Only one task runs at a time,
 * and anything that replaces the pages cancels it first. pagesChanged() hands a new set of pages
 * to the view, thumbnails and controls. updatePageControls() keeps the actions, page number and
 * status text in step with the page count, current page and running task.
 */
#include "ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPrinter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "ErrorBox.h"
#include "FindBar.h"
#include "LogReport.h"
#include "PageSettingsDialog.h"
#include "PageView.h"
#include "PdfExport.h"
#include "ReportFile.h"
#include "ReportOpening.h"
#include "ReportPrinting.h"
#include "ThumbnailModel.h"

namespace clavix {

namespace {

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

// Takes the location, with the session appended when there is one, e.g. "Main Hall Session 3.pdf".
// Characters that no file name may hold become underscores, leading dots are dropped so the file
// is neither hidden nor a dot name, and an empty result falls back to "Report".
QString suggestedFileName(const ReportSubject& subject, const char* suffix) {
    QString name = subject.session.isEmpty()
                       ? subject.location
                       : QStringLiteral("%1 Session %2").arg(subject.location, subject.session);
    name = name.trimmed();
    // A location's name may hold what no file name can: a separator, a drive colon, a control.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        // Control characters below 0x20 and DEL are replaced one for one, so the name keeps its
        // length.
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('_');
        }
    }
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    if (name.isEmpty()) {
        name = QStringLiteral("Report");
    }
    return name + QLatin1Char('.') + QString::fromLatin1(suffix);
}

namespace {

// Zoom In and Zoom Out step through these factors, and the zoom list offers them as percentages.
constexpr std::array<double, 8> kZoomSteps{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// Two zooms closer than this count as equal, so a factor reached by arithmetic still matches its
// step.
constexpr double kStepTolerance = 1e-6;
// The zoom list's entries after the percentages.
constexpr int kPageWidthEntry = -1;
constexpr int kWholePageEntry = -2;
// The smallest printable area the page settings leave, in millimetres.
constexpr double kSmallestPrintableArea = 50.0;

// Names a part of the window, as tests and the accessibility tree find it.
template <typename Part>
Part* named(Part* part, const char* name) {
    part->setObjectName(QLatin1String(name));
    return part;
}

QString reportFiles() {
    return QCoreApplication::translate("clavix::ReportPreview", "Clavix reports (*.clxr)");
}

QString pdfFiles() {
    return QCoreApplication::translate("clavix::ReportPreview", "PDF files (*.pdf)");
}

}  // namespace

ReportPreview::ReportPreview(LogReport& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setWindowTitle(tr("Preview"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    pageView_ = named(new PageView(this), "pageView");
    findBar_ = named(new FindBar(this), "findBar");
    findBar_->hide();
    statusBar_ = named(new QStatusBar(this), "statusBar");
    pageStatus_ = named(new QLabel(this), "pageStatus");
    statusBar_->addPermanentWidget(pageStatus_);
    createTaskControls();
    createToolBar();
    createSidePane();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(sidePane_);
    splitter->addWidget(pageView_);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(splitter, 1);
    layout->addWidget(findBar_);
    layout->addWidget(statusBar_);

    connect(pageView_, &PageView::currentPageChanged, this, [this] { updatePageControls(); });
    connect(pageView_, &PageView::zoomChanged, this, [this] { showZoom(); });
    connect(findBar_, &FindBar::searchChanged, this, [this] { searchChanged(); });
    connect(findBar_, &FindBar::findNext, this, [this] { runHandler([this] { findNext(); }); });
    connect(findBar_, &FindBar::findPrevious, this,
            [this] { runHandler([this] { findPrevious(); }); });
    pageView_->setFocus();
    // Fills the view and controls with whatever pages the report holds at construction; ShowReport
    // calls showPages again after preparing it.
    pagesChanged();
}

QAction* ReportPreview::addCommand(const char* name, const QString& text,
                                   const QKeySequence& shortcut, void (ReportPreview::*command)()) {
    // The action goes straight onto the tool bar. Its tooltip names the shortcut in the platform's
    // notation, e.g. "Print (Ctrl+P)".
    auto* action = named(toolBar_->addAction(text), name);
    action->setShortcut(shortcut);
    if (!shortcut.isEmpty()) {
        action->setToolTip(text + QStringLiteral(" (") +
                           shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    if (command != nullptr) {
        // A null command leaves the action for the caller to connect, as Full Screen, the
        // side-pane toggles and Close are.
        connect(action, &QAction::triggered, this,
                [this, command] { runHandler([this, command] { (this->*command)(); }); });
    }
    return action;
}

void ReportPreview::createToolBar() {
    toolBar_ = named(new QToolBar(this), "toolBar");
    toolBar_->setAccessibleName(tr("Preview commands"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actionPrint_ =
        addCommand("actionPrint", tr("Print"), QKeySequence::Print, &ReportPreview::printPages);
    actionOpen_ =
        addCommand("actionOpen", tr("Open"), QKeySequence::Open, &ReportPreview::openReportFile);
    actionSave_ =
        addCommand("actionSave", tr("Save"), QKeySequence::Save, &ReportPreview::saveReportFile);
    actionExportPdf_ =
        addCommand("actionExportPdf", tr("Export PDF"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   &ReportPreview::exportPdfFile);
    toolBar_->addSeparator();
    actionFind_ =
        addCommand("actionFind", tr("Find"), QKeySequence::Find, &ReportPreview::showFindBar);
    actionZoomIn_ =
        addCommand("actionZoomIn", tr("Zoom In"), QKeySequence::ZoomIn, &ReportPreview::zoomIn);
    actionZoomOut_ =
        addCommand("actionZoomOut", tr("Zoom Out"), QKeySequence::ZoomOut, &ReportPreview::zoomOut);
    zoomList_ = named(new QComboBox(toolBar_), "zoomList");
    zoomList_->setAccessibleName(tr("Zoom"));
    auto* zoomLabel = named(new QLabel(tr("&Zoom:"), toolBar_), "zoomLabel");
    zoomLabel->setBuddy(zoomList_);
    zoomLabel->setContentsMargins(4, 0, 2, 0);
    toolBar_->addWidget(zoomLabel);
    // Each step's data is its factor, e.g. 0.75 shows as "75%".
    for (const double step : kZoomSteps) {
        zoomList_->addItem(QStringLiteral("%1%").arg(step * 100), step);
    }
    zoomList_->addItem(tr("Page width"), kPageWidthEntry);
    zoomList_->addItem(tr("Whole page"), kWholePageEntry);
    toolBar_->addWidget(zoomList_);
    // Uses activated rather than currentIndexChanged, because activated comes only from the user,
    // so showZoom setting the index starts no zoom change.
    connect(zoomList_, &QComboBox::activated, this,
            [this](int index) { zoomListActivated(index); });
    // F11 on every platform: some desktops give QKeySequence::FullScreen no key at all.
    actionFullScreen_ =
        addCommand("actionFullScreen", tr("Full Screen"), QKeySequence(Qt::Key_F11), nullptr);
    actionFullScreen_->setCheckable(true);
    // Checked and shown follow each other whatever checks the command: a click, its key, or a
    // screen reader's toggle action, which checks the button without triggering it.
    connect(actionFullScreen_, &QAction::toggled, this, &ReportPreview::showFullScreenChecked);
    toolBar_->addSeparator();
    actionOutline_ = addCommand("actionOutline", tr("Outline"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), nullptr);
    actionThumbnails_ = addCommand("actionThumbnails", tr("Thumbnails"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), nullptr);
    // The two side-pane toggles are checkable and share one handler, which keeps at most one of
    // them checked.
    for (QAction* toggle : {actionOutline_, actionThumbnails_}) {
        toggle->setCheckable(true);
        connect(toggle, &QAction::toggled, this,
                [this, toggle](bool checked) { showSidePane(toggle, checked); });
    }
    actionPageSettings_ = addCommand("actionPageSettings", tr("Page Settings"),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                                     &ReportPreview::editPageSettings);
    toolBar_->addSeparator();
    actionFirst_ = addCommand("actionFirst", tr("First"), Qt::Key_Home, &ReportPreview::firstPage);
    actionPrior_ =
        addCommand("actionPrior", tr("Prior"), Qt::Key_PageUp, &ReportPreview::priorPage);
    pageNumber_ = named(new QSpinBox(toolBar_), "pageNumber");
    pageNumber_->setAccessibleName(tr("Page number"));
    // With no keyboard tracking, the page changes once a number is confirmed, not at each digit
    // typed.
    pageNumber_->setKeyboardTracking(false);
    toolBar_->addWidget(pageNumber_);
    connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int page) {
        // updatingControls_ is set while updatePageControls writes the value, so only the user's
        // changes move the view.
        if (!updatingControls_) {
            goToPage(page - 1);
        }
    });
    actionNext_ = addCommand("actionNext", tr("Next"), Qt::Key_PageDown, &ReportPreview::nextPage);
    actionLast_ = addCommand("actionLast", tr("Last"), Qt::Key_End, &ReportPreview::lastPage);
    toolBar_->addSeparator();
    actionClose_ = addCommand("actionClose", tr("Close"), QKeySequence::Close, nullptr);
    connect(actionClose_, &QAction::triggered, this, &QDialog::reject);
    // The tool bar's buttons take no focus by default: the tab key could not reach them.
    for (QToolButton* button : toolBar_->findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::TabFocus);
    }
}

void ReportPreview::createTaskControls() {
    taskLabel_ = named(new QLabel(this), "taskLabel");
    progressBar_ = named(new QProgressBar(this), "progressBar");
    progressBar_->setAccessibleName(tr("Progress"));
    progressBar_->setMaximumWidth(240);
    cancelButton_ = named(new QToolButton(this), "cancelButton");
    cancelButton_->setText(tr("Cancel"));
    cancelButton_->setToolTip(tr("Cancel (Esc)"));
    // Permanent widgets, so that a status message does not hide them.
    statusBar_->insertPermanentWidget(0, taskLabel_);
    statusBar_->insertPermanentWidget(1, progressBar_);
    statusBar_->insertPermanentWidget(2, cancelButton_);
    for (QWidget* control : {static_cast<QWidget*>(taskLabel_), static_cast<QWidget*>(progressBar_),
                             static_cast<QWidget*>(cancelButton_)}) {
        control->hide();
    }
    connect(cancelButton_, &QToolButton::clicked, this, [this] { cancelTask(); });
    // Each timeout runs one time slice of the task, then lets the event loop handle input,
    // painting and Cancel before the next slice.
    taskTimer_ = new QTimer(this);
    taskTimer_->setInterval(0);
    connect(taskTimer_, &QTimer::timeout, this, [this] { runHandler([this] { runTaskSlice(); }); });
}

void ReportPreview::startTask(PreviewTask task) {
    task_ = std::move(task);
    taskStepsDone_ = 0;
    taskLabel_->setText(task_->label);
    // At least 1, so a task of zero steps still gives the bar a range rather than a busy
    // indicator.
    progressBar_->setRange(0, std::max(1, task_->stepCount));
    progressBar_->setValue(0);
    taskLabel_->show();
    progressBar_->show();
    cancelButton_->show();
    // Refreshes the actions, so those that would read or replace the pages are disabled while the
    // task runs.
    updatePageControls();
    taskTimer_->start();
}

void ReportPreview::runTaskSlice() {
    if (!task_) {
        return;
    }
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    try {
        // Each slice runs at least one step, and goes on until a step reports the last or
        // taskSlice_ has elapsed; a single slow step can run over.
        do {
            more = task_->step();
            ++taskStepsDone_;
        } while (more && std::chrono::milliseconds(slice.elapsed()) < taskSlice_);
    } catch (...) {
        // A failing step cancels the task, so its controls go and what it holds is released; then
        // the error is rethrown.
        cancelTask();
        throw;
    }
    progressBar_->setValue(std::min(taskStepsDone_, progressBar_->maximum()));
    if (!more) {
        // finish is moved out so it outlives the task dropped by endTask, and it runs with the
        // task's controls already hidden.
        const std::function<void()> finish = std::move(task_->finish);
        endTask();
        if (finish) {
            finish();
        }
    }
}

void ReportPreview::cancelTask() {
    if (!task_) {
        return;
    }
    // Moved out likewise, and called before endTask drops the task and what it holds.
    const std::function<void()> cancel = std::move(task_->cancel);
    if (cancel) {
        cancel();
    }
    endTask();
}

// Drops the task, and with it what it holds open (a PDF not committed, a print run).
void ReportPreview::endTask() {
    taskTimer_->stop();
    task_.reset();
    for (QWidget* control : {static_cast<QWidget*>(taskLabel_), static_cast<QWidget*>(progressBar_),
                             static_cast<QWidget*>(cancelButton_)}) {
        control->hide();
    }
    updatePageControls();
}

void ReportPreview::createSidePane() {
    sidePane_ = named(new QStackedWidget(this), "sidePane");
    outline_ = named(new QTreeWidget(sidePane_), "outline");
    outline_->setAccessibleName(tr("Outline"));
    outline_->header()->hide();
    thumbnails_ = named(new QListView(sidePane_), "thumbnails");
    thumbnails_->setAccessibleName(tr("Page thumbnails"));
    thumbnailModel_ = new ThumbnailModel(thumbnails_);
    thumbnails_->setModel(thumbnailModel_);
    thumbnails_->setUniformItemSizes(true);
    thumbnails_->setIconSize(
        QSize(ThumbnailModel::kThumbnailWidth, ThumbnailModel::kThumbnailWidth));
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::TopToBottom);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setSpacing(6);
    connect(thumbnails_, &QListView::clicked, this,
            [this](const QModelIndex& index) { goToPage(index.row()); });
    sidePane_->addWidget(outline_);
    sidePane_->addWidget(thumbnails_);
    sidePane_->setMinimumWidth(ThumbnailModel::kThumbnailWidth + 40);
    sidePane_->hide();
}

void ReportPreview::showSidePane(QAction* toggled, bool checked) {
    // Checking one toggle unchecks the other and shows its own widget. Unchecking hides the pane
    // only when the other toggle is unchecked too. So the uncheck made here, which arrives with
    // the other already checked, leaves the pane shown.
    QAction* other = toggled == actionOutline_ ? actionThumbnails_ : actionOutline_;
    if (checked) {
        other->setChecked(false);
        sidePane_->setCurrentWidget(toggled == actionOutline_ ? static_cast<QWidget*>(outline_)
                                                              : thumbnails_);
        sidePane_->show();
    } else if (!other->isChecked()) {
        sidePane_->hide();
    }
}

void ReportPreview::showPages() {
    // The way to reload the pages after the report has prepared new ones.
    pagesChanged();
}

void ReportPreview::pagesChanged() {
    // A task reads the pages that are about to go.
    cancelTask();
    const BuiltReport* pages = &report_.preparedPages();
    currentHit_.reset();
    pageView_->setReport(pages);
    // An empty report shows the report's own reason for having nothing to print; a report with
    // pages clears that text.
    pageView_->setEmptyText(pages->isEmpty() ? report_.nothingToPrint() : QString());
    thumbnailModel_->setReport(*pages);
    // The search is set again so the new pages get marked; the current hit was dropped above.
    pageView_->setSearchText(findBar_->text(), findBar_->sensitivity());
    updatePageControls();
    showZoom();
}

void ReportPreview::updatePageControls() {
    const int count = report_.preparedPages().pageCount();
    const bool anyPage = count > 0;
    // Navigation and find need a page but not an idle window; they stay enabled while a task runs.
    for (QAction* action : {actionFind_, actionFirst_, actionPrior_, actionNext_, actionLast_}) {
        action->setEnabled(anyPage);
    }
    // What would replace or read the pages waits for the running task.
    for (QAction* action : {actionPrint_, actionSave_, actionExportPdf_, actionPageSettings_}) {
        action->setEnabled(anyPage && !taskRunning());
    }
    // Open needs no pages, only no running task.
    actionOpen_->setEnabled(!taskRunning());
    updatingControls_ = true;
    pageNumber_->setEnabled(anyPage);
    // With no pages the spin box shows "0 / 0"; otherwise page numbers run from 1.
    pageNumber_->setRange(anyPage ? 1 : 0, count);
    pageNumber_->setValue(anyPage ? currentPage() + 1 : 0);
    pageNumber_->setSuffix(QStringLiteral(" / %1").arg(count));
    updatingControls_ = false;
    pageStatus_->setText(statusText());
    if (anyPage) {
        thumbnails_->setCurrentIndex(thumbnailModel_->index(currentPage()));
    }
}

int ReportPreview::currentPage() const {
    return pageView_->currentPage();
}

QString ReportPreview::statusText() const {
    const int count = report_.preparedPages().pageCount();
    return count == 0 ? tr("No pages") : tr("Page %1 of %2").arg(currentPage() + 1).arg(count);
}

void ReportPreview::goToPage(int page) {
    pageView_->goToPage(page);
    updatePageControls();
}

void ReportPreview::firstPage() {
    goToPage(0);
}

void ReportPreview::priorPage() {
    goToPage(std::max(0, currentPage() - 1));
}

void ReportPreview::nextPage() {
    // Clamped to the last page, so Next on the last page stays there.
    goToPage(std::min(report_.preparedPages().pageCount() - 1, currentPage() + 1));
}

void ReportPreview::lastPage() {
    goToPage(report_.preparedPages().pageCount() - 1);
}

void ReportPreview::printPages() {
    const BuiltReport& pages = report_.preparedPages();
    if (pages.isEmpty() || taskRunning()) {
        return;
    }
    // The sheets go before the printer they draw on.
    struct PrintRun {
        // Members are destroyed in reverse order, so sheets, declared after printer, goes first.
        std::unique_ptr<QPrinter> printer;
        std::unique_ptr<SheetPainter> sheets;
    };
    // Shared by the step, finish and cancel closures, so the printer and sheets live until the
    // task holding them is dropped.
    auto run = std::make_shared<PrintRun>();
    run->printer = askPrinter(pages, currentPage(), this);
    if (!run->printer) {
        return;
    }
    run->sheets = startPrinting(*run->printer, pages, currentPage());
    startTask({tr("Printing"), run->sheets->sheetCount(),
               [run] {
                   run->sheets->paintNextSheet();
                   return !run->sheets->done();
               },
               [run] { run->sheets->finish(); }, [run] { run->printer->abort(); }});
}

void ReportPreview::openReportFile() {
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Open Report"), {}, reportFiles());
    if (!fileName.isEmpty()) {
        openReportFrom(fileName);
    }
}

QString ReportPreview::askSaveFileName(const QString& title, const QString& filter,
                                       const char* suffix) {
    // The user's documents, never the POS data folder the viewer runs in.
    QFileDialog dialog(this, title, documentsFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(suffix));
    dialog.selectFile(suggestedFileName(report_.preparedPages().subject(), suffix));
    // A cancelled dialog gives an empty name, which the callers treat as no file chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void ReportPreview::openReportFrom(const QString& fileName) {
    // Opening is refused while a task runs, as the Open action is disabled then.
    if (taskRunning()) {
        return;
    }
    // What is no report at all leaves the pages in view.
    checkReportFileStart(fileName);
    statusBar_->showMessage(tr("Opening %1...").arg(fileName));
    // The "Opening" message is cleared however this ends, by return or by exception.
    const auto clearStatus = qScopeGuard([this] { statusBar_->clearMessage(); });
    // The user replaces the report in view: pages read from a file, which may take several
    // times the file's size, go before the next is read, so that two never take memory at
    // once. Built pages are laid out from the rows as they are drawn and cost little: they
    // stay until the new ones are there.
    if (pagesFromFile_) {
        pagesFromFile_ = false;
        report_.setPreparedPages(BuiltReport());
        pagesChanged();
    }
    BuiltReport opened;
    try {
        opened = openReportWhileLive(fileName, *this);
    } catch (const ReportFileError&) {
        // A failed read leaves any pages in view as they are. Only an empty view is told what
        // failed, and the error goes on to the caller.
        if (report_.preparedPages().isEmpty()) {
            pageView_->setEmptyText(tr("No report is open: %1 could not be read").arg(fileName));
        }
        throw;
    }
    report_.setPreparedPages(std::move(opened));
    // Marks the pages as read from a file, so the next open drops them before reading.
    pagesFromFile_ = true;
    pagesChanged();
}

void ReportPreview::saveReportFile() {
    const QString fileName = askSaveFileName(tr("Save Report"), reportFiles(), "clxr");
    if (!fileName.isEmpty()) {
        saveReportTo(fileName);
    }
}

void ReportPreview::saveReportTo(const QString& fileName) {
    saveReport(report_.preparedPages(), fileName);
    showSaved(fileName);
}

void ReportPreview::showSaved(const QString& fileName) {
    statusBar_->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(fileName)));
}

void ReportPreview::exportPdfFile() {
    const QString fileName = askSaveFileName(tr("Export to PDF"), pdfFiles(), "pdf");
    if (!fileName.isEmpty()) {
        exportPdfTo(fileName);
    }
}

void ReportPreview::exportPdfTo(const QString& fileName) {
    if (taskRunning()) {
        return;
    }
    // Shared by the closures. The PDF is committed only in finish, so a cancelled export drops the
    // PdfExport uncommitted.
    auto pdf = std::make_shared<PdfExport>(report_.preparedPages(), fileName);
    startTask({tr("Exporting PDF"),
               pdf->pageCount(),
               [pdf] {
                   pdf->writeNextPage();
                   return !pdf->done();
               },
               [this, pdf, fileName] {
                   pdf->commit();
                   showSaved(fileName);
               },
               {}});
}

void ReportPreview::showFindBar() {
    findBar_->activate();
}

void ReportPreview::searchChanged() {
    // A running find is cancelled and the current hit forgotten, since both belong to the old
    // search; the marks follow the new text.
    cancelTask();
    currentHit_.reset();
    pageView_->setSearchText(findBar_->text(), findBar_->sensitivity());
}

void ReportPreview::findNext() {
    find(true);
}

void ReportPreview::findPrevious() {
    find(false);
}

void ReportPreview::find(bool forward) {
    const BuiltReport& pages = report_.preparedPages();
    const QString text = findBar_->text();
    if (pages.isEmpty() || text.isEmpty() || taskRunning()) {
        return;
    }
    // The finder is given the current page and hit to start from.
    auto finder = std::make_shared<ReportFinder>(pages, text, findBar_->sensitivity(), forward,
                                                 currentPage(), currentHit_);
    startTask({tr("Finding \"%1\"").arg(text),
               finder->stepCount(),
               [finder] {
                   finder->step();
                   return !finder->done();
               },
               [this, finder, text] {
                   if (!finder->hit()) {
                       // A miss leaves the current hit and the view as they were; the message goes
                       // after 4 seconds.
                       statusBar_->showMessage(tr("\"%1\" not found").arg(text), 4000);
                       return;
                   }
                   currentHit_ = finder->hit();
                   pageView_->setCurrentHit(currentHit_);
                   updatePageControls();
               },
               {}});
}

void ReportPreview::zoomIn() {
    const double zoom = pageView_->zoom();
    // Takes the first step above the zoom: e.g. 0.9 gives 1.0 and 1.0 gives 1.5. A zoom past the
    // last step becomes 4.0.
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [zoom](double step) { return step > zoom + kStepTolerance; });
    pageView_->setZoom(next == kZoomSteps.end() ? kZoomSteps.back() : *next);
}

void ReportPreview::zoomOut() {
    const double zoom = pageView_->zoom();
    const auto next = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                   [zoom](double step) { return step < zoom - kStepTolerance; });
    pageView_->setZoom(next == kZoomSteps.rend() ? kZoomSteps.front() : *next);
}

void ReportPreview::zoomListActivated(int index) {
    // The fit entries hold -1 and -2, which no factor equals, so the data alone tells them apart.
    const double entry = zoomList_->itemData(index).toDouble();
    if (entry == kPageWidthEntry) {
        pageView_->setZoomMode(PageView::ZoomMode::PageWidth);
    } else if (entry == kWholePageEntry) {
        pageView_->setZoomMode(PageView::ZoomMode::WholePage);
    } else {
        pageView_->setZoom(entry);
    }
}

void ReportPreview::showZoom() {
    int entry = -1;
    if (pageView_->zoomMode() == PageView::ZoomMode::PageWidth) {
        entry = zoomList_->findData(kPageWidthEntry);
    } else if (pageView_->zoomMode() == PageView::ZoomMode::WholePage) {
        entry = zoomList_->findData(kWholePageEntry);
    } else {
        // A zoom matching no step, such as a fit zoom turned into a factor, leaves entry at -1,
        // and the list shows no entry.
        for (int index = 0; index < static_cast<int>(kZoomSteps.size()); ++index) {
            if (std::abs(kZoomSteps[static_cast<std::size_t>(index)] - pageView_->zoom()) <
                kStepTolerance) {
                entry = index;
            }
        }
    }
    zoomList_->setCurrentIndex(entry);
}

void ReportPreview::toggleFullScreen() {
    actionFullScreen_->toggle();
}

void ReportPreview::showFullScreenChecked(bool checked) {
    // Nothing to do when the window is already in the checked state. Leaving full screen returns
    // to maximized, the state ShowReport opens in.
    if (checked == isFullScreen()) {
        return;
    }
    if (checked) {
        showFullScreen();
    } else {
        showMaximized();
    }
}

// Escape backs out one level at a time: a running task, then the find bar, then full screen, and
// only then the dialog.
void ReportPreview::stepBack() {
    if (taskRunning()) {
        cancelTask();
    } else if (findBar_->isVisible()) {
        findBar_->hide();
        pageView_->setFocus();
    } else if (isFullScreen()) {
        toggleFullScreen();
    } else {
        reject();
    }
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken here; with modifiers the key goes to QDialog as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        stepBack();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::done(int result) {
    // Closing by any route cancels a running task first, so its cancel handler runs while the
    // window still exists.
    cancelTask();
    QDialog::done(result);
}

void ReportPreview::editPageSettings() {
    if (report_.preparedPages().isEmpty() || taskRunning()) {
        return;
    }
    PageSettingsDialog dialog(report_.preparedPages().pageSettings(currentPage()), this);
    if (dialog.exec() == QDialog::Accepted) {
        applyPageSettings(dialog.settings(), dialog.appliesToAllPages());
    }
}

void ReportPreview::applyPageSettings(const PageSettings& settings, bool allPages) {
    const QRectF area = settings.printableArea();
    // Throws before anything changes: e.g. A4 portrait with 100 mm left and right margins leaves
    // 10 mm across, and is refused.
    if (area.width() < kSmallestPrintableArea || area.height() < kSmallestPrintableArea) {
        throw std::invalid_argument(
            tr("The margins leave too little room on the page").toStdString());
    }
    cancelTask();
    if (allPages) {
        // For all pages the report takes the settings and the pages are no longer counted as read
        // from a file.
        report_.setAllPageSettings(settings);
        pagesFromFile_ = false;
        pagesChanged();
        return;
    }
    const int page = currentPage();
    // For one page its settings change in place. The view and thumbnails are given the same pages
    // again so they lay them out anew, and the view returns to that page.
    report_.preparedPages().setPageSettings(page, settings);
    pageView_->setReport(&report_.preparedPages());
    thumbnailModel_->setReport(report_.preparedPages());
    goToPage(page);
}

void ShowReport(LogReport& report, QWidget* parent) {
    // Clears the report before building the window, then prepares it and loads its pages into the
    // preview before the modal loop starts.
    report.clear();
    ReportPreview preview(report, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    report.prepare();
    preview.showPages();
    preview.exec();
}

}  // namespace clavix
