#include "ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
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

constexpr std::array<double, 8> kZoomSteps{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
constexpr double kStepTolerance = 1e-6;
// The zoom list's entries after the percentages.
constexpr int kPageWidthEntry = -1;
constexpr int kWholePageEntry = -2;
// The smallest printable area the page settings leave, in millimetres.
constexpr double kSmallestPrintableArea = 50.0;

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

    pageView = new PageView(this);
    findBar = new FindBar(this);
    findBar->hide();
    statusBar = new QStatusBar(this);
    pageStatus = new QLabel(this);
    statusBar->addPermanentWidget(pageStatus);
    createTaskControls();
    createToolBar();
    createSidePane();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(sidePane);
    splitter->addWidget(pageView);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(findBar);
    layout->addWidget(statusBar);

    connect(pageView, &PageView::currentPageChanged, this, [this] { updatePageControls(); });
    connect(pageView, &PageView::zoomChanged, this, [this] { showZoom(); });
    connect(findBar, &FindBar::searchChanged, this, [this] { searchChanged(); });
    connect(findBar, &FindBar::findNext, this, [this] { runHandler([this] { findNext(); }); });
    connect(findBar, &FindBar::findPrevious, this,
            [this] { runHandler([this] { findPrevious(); }); });
    pageView->setFocus();
    pagesChanged();
}

QAction* ReportPreview::addCommand(const QString& text, const QKeySequence& shortcut,
                                   void (ReportPreview::*command)()) {
    auto* action = toolBar->addAction(text);
    action->setShortcut(shortcut);
    if (!shortcut.isEmpty()) {
        action->setToolTip(text + QStringLiteral(" (") +
                           shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    if (command != nullptr) {
        connect(action, &QAction::triggered, this,
                [this, command] { runHandler([this, command] { (this->*command)(); }); });
    }
    return action;
}

void ReportPreview::createToolBar() {
    toolBar = new QToolBar(this);
    toolBar->setAccessibleName(tr("Preview commands"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actionPrint = addCommand(tr("Print"), QKeySequence::Print, &ReportPreview::printPages);
    actionOpen = addCommand(tr("Open"), QKeySequence::Open, &ReportPreview::openReportFile);
    actionSave = addCommand(tr("Save"), QKeySequence::Save, &ReportPreview::saveReportFile);
    actionExportPdf = addCommand(tr("Export PDF"), {}, &ReportPreview::exportPdfFile);
    toolBar->addSeparator();
    actionFind = addCommand(tr("Find"), QKeySequence::Find, &ReportPreview::showFindBar);
    actionZoomIn = addCommand(tr("Zoom In"), QKeySequence::ZoomIn, &ReportPreview::zoomIn);
    actionZoomOut = addCommand(tr("Zoom Out"), QKeySequence::ZoomOut, &ReportPreview::zoomOut);
    zoomList = new QComboBox(toolBar);
    zoomList->setAccessibleName(tr("Zoom"));
    for (const double step : kZoomSteps) {
        zoomList->addItem(QStringLiteral("%1%").arg(step * 100), step);
    }
    zoomList->addItem(tr("Page width"), kPageWidthEntry);
    zoomList->addItem(tr("Whole page"), kWholePageEntry);
    toolBar->addWidget(zoomList);
    connect(zoomList, &QComboBox::activated, this, [this](int index) { zoomListActivated(index); });
    actionFullScreen =
        addCommand(tr("Full Screen"), QKeySequence::FullScreen, &ReportPreview::toggleFullScreen);
    actionFullScreen->setCheckable(true);
    toolBar->addSeparator();
    actionOutline = addCommand(tr("Outline"), {}, nullptr);
    actionThumbnails = addCommand(tr("Thumbnails"), {}, nullptr);
    for (QAction* toggle : {actionOutline, actionThumbnails}) {
        toggle->setCheckable(true);
        connect(toggle, &QAction::toggled, this,
                [this, toggle](bool checked) { showSidePane(toggle, checked); });
    }
    actionPageSettings = addCommand(tr("Page Settings"), {}, &ReportPreview::editPageSettings);
    toolBar->addSeparator();
    actionFirst = addCommand(tr("First"), Qt::Key_Home, &ReportPreview::firstPage);
    actionPrior = addCommand(tr("Prior"), Qt::Key_PageUp, &ReportPreview::priorPage);
    pageNumber = new QSpinBox(toolBar);
    pageNumber->setAccessibleName(tr("Page number"));
    pageNumber->setKeyboardTracking(false);
    toolBar->addWidget(pageNumber);
    connect(pageNumber, &QSpinBox::valueChanged, this, [this](int page) {
        if (!updatingControls_) {
            goToPage(page - 1);
        }
    });
    actionNext = addCommand(tr("Next"), Qt::Key_PageDown, &ReportPreview::nextPage);
    actionLast = addCommand(tr("Last"), Qt::Key_End, &ReportPreview::lastPage);
    toolBar->addSeparator();
    actionClose = addCommand(tr("Close"), {}, nullptr);
    connect(actionClose, &QAction::triggered, this, &QDialog::reject);
}

void ReportPreview::createTaskControls() {
    taskLabel = new QLabel(this);
    progressBar = new QProgressBar(this);
    progressBar->setAccessibleName(tr("Progress"));
    progressBar->setMaximumWidth(240);
    cancelButton = new QToolButton(this);
    cancelButton->setText(tr("Cancel"));
    cancelButton->setToolTip(tr("Cancel (Esc)"));
    // Permanent widgets, so that a status message does not hide them.
    statusBar->insertPermanentWidget(0, taskLabel);
    statusBar->insertPermanentWidget(1, progressBar);
    statusBar->insertPermanentWidget(2, cancelButton);
    for (QWidget* control : {static_cast<QWidget*>(taskLabel), static_cast<QWidget*>(progressBar),
                             static_cast<QWidget*>(cancelButton)}) {
        control->hide();
    }
    connect(cancelButton, &QToolButton::clicked, this, [this] { cancelTask(); });
    taskTimer_ = new QTimer(this);
    taskTimer_->setInterval(0);
    connect(taskTimer_, &QTimer::timeout, this, [this] { runHandler([this] { runTaskSlice(); }); });
}

void ReportPreview::startTask(PreviewTask task) {
    task_ = std::move(task);
    taskStepsDone_ = 0;
    taskLabel->setText(task_->label);
    progressBar->setRange(0, std::max(1, task_->stepCount));
    progressBar->setValue(0);
    taskLabel->show();
    progressBar->show();
    cancelButton->show();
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
        do {
            more = task_->step();
            ++taskStepsDone_;
        } while (more && std::chrono::milliseconds(slice.elapsed()) < taskSlice_);
    } catch (...) {
        cancelTask();
        throw;
    }
    progressBar->setValue(std::min(taskStepsDone_, progressBar->maximum()));
    if (!more) {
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
    for (QWidget* control : {static_cast<QWidget*>(taskLabel), static_cast<QWidget*>(progressBar),
                             static_cast<QWidget*>(cancelButton)}) {
        control->hide();
    }
    updatePageControls();
}

void ReportPreview::createSidePane() {
    sidePane = new QStackedWidget(this);
    outline = new QTreeWidget(sidePane);
    outline->setAccessibleName(tr("Outline"));
    outline->header()->hide();
    thumbnails = new QListView(sidePane);
    thumbnails->setAccessibleName(tr("Page thumbnails"));
    thumbnailModel_ = new ThumbnailModel(thumbnails);
    thumbnails->setModel(thumbnailModel_);
    thumbnails->setUniformItemSizes(true);
    thumbnails->setIconSize(
        QSize(ThumbnailModel::kThumbnailWidth, ThumbnailModel::kThumbnailWidth));
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setFlow(QListView::TopToBottom);
    thumbnails->setWrapping(false);
    thumbnails->setMovement(QListView::Static);
    thumbnails->setSpacing(6);
    connect(thumbnails, &QListView::clicked, this,
            [this](const QModelIndex& index) { goToPage(index.row()); });
    sidePane->addWidget(outline);
    sidePane->addWidget(thumbnails);
    sidePane->setMinimumWidth(ThumbnailModel::kThumbnailWidth + 40);
    sidePane->hide();
}

void ReportPreview::showSidePane(QAction* toggled, bool checked) {
    QAction* other = toggled == actionOutline ? actionThumbnails : actionOutline;
    if (checked) {
        other->setChecked(false);
        sidePane->setCurrentWidget(toggled == actionOutline ? static_cast<QWidget*>(outline)
                                                            : thumbnails);
        sidePane->show();
    } else if (!other->isChecked()) {
        sidePane->hide();
    }
}

void ReportPreview::showPages() {
    pagesChanged();
}

void ReportPreview::pagesChanged() {
    // A task reads the pages that are about to go.
    cancelTask();
    const BuiltReport* pages = &report_.preparedPages();
    currentHit_.reset();
    pageView->setReport(pages);
    pageView->setEmptyText(pages->isEmpty() ? report_.nothingToPrint() : QString());
    thumbnailModel_->setReport(pages);
    pageView->setSearchText(findBar->text(), findBar->sensitivity());
    updatePageControls();
    showZoom();
}

void ReportPreview::updatePageControls() {
    const int count = report_.preparedPages().pageCount();
    const bool anyPage = count > 0;
    for (QAction* action : {actionFind, actionFirst, actionPrior, actionNext, actionLast}) {
        action->setEnabled(anyPage);
    }
    // What would replace or read the pages waits for the running task.
    for (QAction* action : {actionPrint, actionSave, actionExportPdf, actionPageSettings}) {
        action->setEnabled(anyPage && !taskRunning());
    }
    actionOpen->setEnabled(!taskRunning());
    updatingControls_ = true;
    pageNumber->setEnabled(anyPage);
    pageNumber->setRange(anyPage ? 1 : 0, count);
    pageNumber->setValue(anyPage ? currentPage() + 1 : 0);
    pageNumber->setSuffix(QStringLiteral(" / %1").arg(count));
    updatingControls_ = false;
    pageStatus->setText(statusText());
    if (anyPage) {
        thumbnails->setCurrentIndex(thumbnailModel_->index(currentPage()));
    }
}

int ReportPreview::currentPage() const {
    return pageView->currentPage();
}

QString ReportPreview::statusText() const {
    const int count = report_.preparedPages().pageCount();
    return count == 0 ? tr("No pages") : tr("Page %1 of %2").arg(currentPage() + 1).arg(count);
}

void ReportPreview::goToPage(int page) {
    pageView->goToPage(page);
    updatePageControls();
}

void ReportPreview::firstPage() {
    goToPage(0);
}

void ReportPreview::priorPage() {
    goToPage(std::max(0, currentPage() - 1));
}

void ReportPreview::nextPage() {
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
        std::unique_ptr<QPrinter> printer;
        std::unique_ptr<SheetPainter> sheets;
    };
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
    QFileDialog dialog(this, title, {}, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void ReportPreview::openReportFrom(const QString& fileName) {
    if (taskRunning()) {
        return;
    }
    statusBar->showMessage(tr("Opening %1...").arg(fileName));
    const auto clearStatus = qScopeGuard([this] { statusBar->clearMessage(); });
    BuiltReport opened = openReportWhileLive(fileName, *this);
    report_.setPreparedPages(std::move(opened));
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
    auto pdf = std::make_shared<PdfExport>(report_.preparedPages(), fileName);
    startTask({tr("Exporting PDF"),
               pdf->pageCount(),
               [pdf] {
                   pdf->writeNextPage();
                   return !pdf->done();
               },
               [pdf] { pdf->commit(); },
               {}});
}

void ReportPreview::showFindBar() {
    findBar->activate();
}

void ReportPreview::searchChanged() {
    cancelTask();
    currentHit_.reset();
    pageView->setSearchText(findBar->text(), findBar->sensitivity());
}

void ReportPreview::findNext() {
    find(true);
}

void ReportPreview::findPrevious() {
    find(false);
}

void ReportPreview::find(bool forward) {
    const BuiltReport& pages = report_.preparedPages();
    const QString text = findBar->text();
    if (pages.isEmpty() || text.isEmpty() || taskRunning()) {
        return;
    }
    auto finder = std::make_shared<ReportFinder>(pages, text, findBar->sensitivity(), forward,
                                                 currentPage(), currentHit_);
    startTask({tr("Finding \"%1\"").arg(text),
               finder->stepCount(),
               [finder] {
                   finder->step();
                   return !finder->done();
               },
               [this, finder, text] {
                   if (!finder->hit()) {
                       statusBar->showMessage(tr("\"%1\" not found").arg(text), 4000);
                       return;
                   }
                   currentHit_ = finder->hit();
                   pageView->setCurrentHit(currentHit_);
                   updatePageControls();
               },
               {}});
}

void ReportPreview::zoomIn() {
    const double zoom = pageView->zoom();
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [zoom](double step) { return step > zoom + kStepTolerance; });
    pageView->setZoom(next == kZoomSteps.end() ? kZoomSteps.back() : *next);
}

void ReportPreview::zoomOut() {
    const double zoom = pageView->zoom();
    const auto next = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                   [zoom](double step) { return step < zoom - kStepTolerance; });
    pageView->setZoom(next == kZoomSteps.rend() ? kZoomSteps.front() : *next);
}

void ReportPreview::zoomListActivated(int index) {
    const double entry = zoomList->itemData(index).toDouble();
    if (entry == kPageWidthEntry) {
        pageView->setZoomMode(PageView::ZoomMode::PageWidth);
    } else if (entry == kWholePageEntry) {
        pageView->setZoomMode(PageView::ZoomMode::WholePage);
    } else {
        pageView->setZoom(entry);
    }
}

void ReportPreview::showZoom() {
    int entry = -1;
    if (pageView->zoomMode() == PageView::ZoomMode::PageWidth) {
        entry = zoomList->findData(kPageWidthEntry);
    } else if (pageView->zoomMode() == PageView::ZoomMode::WholePage) {
        entry = zoomList->findData(kWholePageEntry);
    } else {
        for (int index = 0; index < static_cast<int>(kZoomSteps.size()); ++index) {
            if (std::abs(kZoomSteps[static_cast<std::size_t>(index)] - pageView->zoom()) <
                kStepTolerance) {
                entry = index;
            }
        }
    }
    zoomList->setCurrentIndex(entry);
}

void ReportPreview::toggleFullScreen() {
    if (isFullScreen()) {
        showMaximized();
    } else {
        showFullScreen();
    }
    actionFullScreen->setChecked(isFullScreen());
}

void ReportPreview::stepBack() {
    if (taskRunning()) {
        cancelTask();
    } else if (findBar->isVisible()) {
        findBar->hide();
        pageView->setFocus();
    } else if (isFullScreen()) {
        toggleFullScreen();
    } else {
        reject();
    }
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        stepBack();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::done(int result) {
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
    if (area.width() < kSmallestPrintableArea || area.height() < kSmallestPrintableArea) {
        throw std::invalid_argument(
            tr("The margins leave too little room on the page").toStdString());
    }
    cancelTask();
    if (allPages) {
        report_.setAllPageSettings(settings);
        pagesChanged();
        return;
    }
    const int page = currentPage();
    report_.preparedPages().setPageSettings(page, settings);
    pageView->setReport(&report_.preparedPages());
    thumbnailModel_->setReport(&report_.preparedPages());
    goToPage(page);
}

void ShowReport(LogReport& report, QWidget* parent) {
    report.clear();
    ReportPreview preview(report, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    report.prepare();
    preview.showPages();
    preview.exec();
}

}  // namespace clavix
