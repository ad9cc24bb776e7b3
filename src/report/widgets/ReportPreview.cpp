#include "ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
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

const QString kReportFiles = QStringLiteral("Clavix reports (*.clxr)");
const QString kPdfFiles = QStringLiteral("PDF files (*.pdf)");

}  // namespace

ReportPreview::ReportPreview(LogReport& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setWindowTitle(QStringLiteral("Preview"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    pageView = new PageView(this);
    findBar = new FindBar(this);
    findBar->hide();
    statusBar = new QStatusBar(this);
    pageStatus = new QLabel(this);
    statusBar->addPermanentWidget(pageStatus);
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
    const BuiltReport* pages = &report_.preparedPages();
    currentHit_.reset();
    pageView->setReport(pages);
    thumbnailModel_->setReport(pages);
    pageView->setSearchText(findBar->text(), findBar->sensitivity());
    updatePageControls();
    showZoom();
}

void ReportPreview::updatePageControls() {
    const int count = report_.preparedPages().pageCount();
    const bool anyPage = count > 0;
    for (QAction* action : {actionPrint, actionSave, actionExportPdf, actionFind,
                            actionPageSettings, actionFirst, actionPrior, actionNext, actionLast}) {
        action->setEnabled(anyPage);
    }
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
    if (!report_.preparedPages().isEmpty()) {
        printWithDialog(report_.preparedPages(), currentPage(), this);
    }
}

void ReportPreview::openReportFile() {
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Open Report"), {}, kReportFiles);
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
    statusBar->showMessage(tr("Opening %1...").arg(fileName));
    const auto clearStatus = qScopeGuard([this] { statusBar->clearMessage(); });
    BuiltReport opened = openReportWhileLive(fileName, *this);
    report_.setPreparedPages(std::move(opened));
    pagesChanged();
}

void ReportPreview::saveReportFile() {
    const QString fileName = askSaveFileName(tr("Save Report"), kReportFiles, "clxr");
    if (!fileName.isEmpty()) {
        saveReportTo(fileName);
    }
}

void ReportPreview::saveReportTo(const QString& fileName) {
    saveReport(report_.preparedPages(), fileName);
}

void ReportPreview::exportPdfFile() {
    const QString fileName = askSaveFileName(tr("Export to PDF"), kPdfFiles, "pdf");
    if (!fileName.isEmpty()) {
        exportPdfTo(fileName);
    }
}

void ReportPreview::exportPdfTo(const QString& fileName) {
    exportPdf(report_.preparedPages(), fileName);
}

void ReportPreview::showFindBar() {
    findBar->activate();
}

void ReportPreview::searchChanged() {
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
    if (pages.isEmpty() || text.isEmpty()) {
        return;
    }
    const int count = pages.pageCount();
    const int start = currentHit_ ? currentHit_->first : currentPage();
    // The start page's hits past the current one first, then the other pages round to the
    // start page's hits before it.
    for (int step = 0; step <= count; ++step) {
        const int page = forward ? (start + step) % count : (start - step % count + count) % count;
        const std::vector<TextHit> hits =
            findText(pageView->page(page), text, findBar->sensitivity());
        auto from = hits.begin();
        auto to = hits.end();
        if (currentHit_ && (step == 0 || step == count)) {
            const auto current = std::find(hits.begin(), hits.end(), currentHit_->second);
            const bool after = (step == 0) == forward;
            if (current != hits.end()) {
                (after ? from : to) = after ? current + 1 : current;
            }
        } else if (step == count) {
            break;
        }
        if (from < to) {
            currentHit_ = std::make_pair(page, forward ? *from : *(to - 1));
            pageView->setCurrentHit(currentHit_);
            updatePageControls();
            return;
        }
    }
    statusBar->showMessage(tr("\"%1\" not found").arg(text), 4000);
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

void ReportPreview::editPageSettings() {
    if (report_.preparedPages().isEmpty()) {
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
        throw std::invalid_argument("The margins leave too little room on the page");
    }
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
