/*
 * Tests the report preview dialog over a 60-row log laid out as three pages. The tests cover its
 * opening state and the names of its controls, the page keys and the levels that Escape steps back
 * through, find across pages and round again, zoom, the side pane, page settings for one page or
 * all, saving and opening with bad files, and printing page ranges and copies. A second fixture
 * uses 600 rows and a zero task slice, so long finds and exports still run when checked and their
 * progress, responsiveness and cancelling can be tested. Separate tests cover the page settings
 * dialog and the message shown when nothing is printed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <functional>

#include "FindBar.h"
#include "PageSettingsDialog.h"
#include "PageView.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

QString pathIn(const TempFolder& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

// The file is read as Latin-1 so binary bytes keep their place. Each "/Type /Page" not followed by
// "s" is a page object, which leaves out the "/Pages" tree. A file that cannot be opened gives -1.
int pdfPages(const QString& fileName) {
    QFile pdf(fileName);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return static_cast<int>(QString::fromLatin1(pdf.readAll())
                                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

void waitForTask(const ReportPreview& preview) {
    // Find and export run as tasks, so callers poll here for up to 60 seconds before checking
    // results.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.taskRunning(); }, 60'000));
}

// A preview of 60 rows: pages of rows 1-25, 26-53 and 54-60.
class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() {
        log.appendRows(60);
        log.build();
        preview.resize(1200, 800);
        preview.show();
        preview.showPages();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the page view, where page navigation is handled.
        QTest::keyClick(preview.pageView(), static_cast<Qt::Key>(key), modifiers);
    }
    void findNext() {
        preview.findNext();
        waitForTask(preview);
    }
    void findPrevious() {
        preview.findPrevious();
        waitForTask(preview);
    }

    // log comes before preview, so the preview is built on a log that already holds its prepared
    // pages.
    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
};

TEST_F(PreviewTest, opensAtFullSizeOnPageOneWithEveryControlNamed) {
    EXPECT_EQ(preview.windowTitle(), "Preview");
    EXPECT_TRUE(preview.isModal());
    EXPECT_EQ(preview.pageView()->zoom(), 1.0);
    EXPECT_EQ(preview.zoomList()->currentText(), "100%");
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    EXPECT_EQ(preview.pageStatus()->text(), "Page 1 of 3");
    EXPECT_EQ(preview.pageNumber()->value(), 1);

    // A visible button needs an accessible name or text, apart from the tool bar's extension
    // button. Combo boxes, spin boxes, line edits, item views and the page view need a name unless
    // they are inner parts of a spin box, combo box or item view.
    for (QWidget* control : preview.findChildren<QWidget*>()) {
        const bool named = !control->accessibleName().isEmpty();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (button->isVisibleTo(&preview) && button->objectName() != "qt_toolbar_ext_button") {
                EXPECT_TRUE(named || !button->text().isEmpty())
                    << button->metaObject()->className();
            }
        } else if (qobject_cast<QComboBox*>(control) || qobject_cast<QSpinBox*>(control) ||
                   qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractItemView*>(control) ||
                   qobject_cast<PageView*>(control)) {
            if (!qobject_cast<QAbstractSpinBox*>(control->parentWidget()) &&
                !qobject_cast<QComboBox*>(control->parentWidget()) &&
                !qobject_cast<QAbstractItemView*>(control->parentWidget())) {
                EXPECT_TRUE(named) << control->metaObject()->className();
            }
        }
    }

    // Parts and commands are found by object name.
    EXPECT_EQ(preview.findChild<PageView*>("pageView"), preview.pageView());
    EXPECT_EQ(preview.findChild<QListView*>("thumbnails"), preview.thumbnails());
    auto* toolBar = preview.findChild<QToolBar*>("toolBar");
    ASSERT_NE(toolBar, nullptr);
    // Tool bar actions with no widget of their own must still be found by an "action" object name.
    for (QAction* action : toolBar->actions()) {
        if (!action->isSeparator() && toolBar->widgetForAction(action) == nullptr) {
            EXPECT_TRUE(action->objectName().startsWith("action")) << action->text().toStdString();
        }
    }
    EXPECT_EQ(preview.findChild<QAction*>("actionZoomIn")->text(), "Zoom In");
}

TEST_F(PreviewTest, keysMoveBetweenPagesAndEscapeStepsBackOneLevelAtATime) {
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    // The page view has focus from the start, so the page keys work at once.
    EXPECT_EQ(QApplication::focusWidget(), preview.pageView());
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.statusText(), "Page 2 of 3");
    press(Qt::Key_End);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");
    EXPECT_EQ(preview.pageNumber()->value(), 3);
    // PageDown on the last page stays there. currentPage is 0-based, so 2 is "Page 3 of 3".
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 2);
    press(Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 1);
    press(Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);
    // Setting the page number box moves the view to that page.
    preview.pageNumber()->setValue(3);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");

    preview.actionFullScreen()->trigger();
    ASSERT_TRUE(preview.isFullScreen());
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(preview.findBar()->isVisible());
    QTest::keyClicks(preview.findBar()->textEdit(), "absent");
    // With a zero slice the find does one step per event loop turn, so it is still running when
    // Escape is pressed.
    preview.setTaskSlice(std::chrono::milliseconds(0));
    QTest::keyClick(preview.findBar()->textEdit(), Qt::Key_Return);
    ASSERT_TRUE(preview.taskRunning());

    // Each Escape undoes one level: first it cancels the running find but keeps the find bar, then
    // hides the find bar, then leaves full screen, then closes the dialog.
    const std::vector<std::function<bool()>> levels{
        [&] { return !preview.taskRunning() && preview.findBar()->isVisible(); },
        [&] { return !preview.findBar()->isVisible() && preview.isFullScreen(); },
        [&] { return !preview.isFullScreen() && preview.isVisible(); },
        [&] { return !preview.isVisible(); },
    };
    for (const auto& steppedBack : levels) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(steppedBack());
    }
    // Closing by Escape rejects the dialog.
    EXPECT_EQ(preview.result(), QDialog::Rejected);
    // The cancelled find did not move the page set earlier by the page number box.
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST_F(PreviewTest, findMovesFromHitToHitAcrossPagesAndRoundAgain) {
    preview.showFindBar();
    QTest::keyClicks(preview.findBar()->textEdit(), "row 5");
    // "Row 5" and "Row 50" to "Row 59": page 1, then page 2, then page 3.
    const std::vector<int> pagesOfHits = {0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0};
    for (const int page : pagesOfHits) {
        findNext();
        ASSERT_TRUE(preview.currentHit());
        EXPECT_EQ(preview.currentHit()->first, page);
        EXPECT_EQ(preview.currentPage(), page);
    }
    // From the wrapped hit on page 0, going back wraps the other way to Row 59 on the last page.
    findPrevious();
    EXPECT_EQ(preview.currentHit()->first, 2);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");

    preview.findBar()->textEdit()->setText("Row 5");
    QTest::keyClick(preview.findBar()->textEdit(), Qt::Key_Return);
    waitForTask(preview);
    EXPECT_EQ(preview.currentHit()->first, 2);

    // A search with no hit clears the current hit and names the text in the status bar.
    preview.findBar()->textEdit()->setText("No such text");
    findNext();
    EXPECT_FALSE(preview.currentHit());
    EXPECT_EQ(preview.statusBar()->currentMessage(), "\"No such text\" not found");
}

TEST_F(PreviewTest, zoomsByStepsAndToFit) {
    preview.zoomIn();
    // One step in from 100% gives 150%. Two steps out then give 100% and 75%.
    EXPECT_EQ(preview.pageView()->zoom(), 1.5);
    EXPECT_EQ(preview.zoomList()->currentText(), "150%");
    preview.zoomOut();
    preview.zoomOut();
    EXPECT_EQ(preview.zoomList()->currentText(), "75%");

    // setCurrentIndex does not emit activated, which answers user choices only, so the signal is
    // emitted here by hand.
    preview.zoomList()->setCurrentIndex(preview.zoomList()->findText("Page width"));
    emit preview.zoomList()->activated(preview.zoomList()->currentIndex());
    EXPECT_EQ(preview.pageView()->zoomMode(), PageView::ZoomMode::PageWidth);
    const double pageWidth = preview.pageView()->zoom();
    preview.zoomList()->setCurrentIndex(preview.zoomList()->findText("Whole page"));
    emit preview.zoomList()->activated(preview.zoomList()->currentIndex());
    // Whole page must also fit the height, so in this 1200 by 800 window it zooms less than page
    // width.
    EXPECT_LT(preview.pageView()->zoom(), pageWidth);
    EXPECT_EQ(preview.zoomList()->currentText(), "Whole page");
}

TEST_F(PreviewTest, sidePaneShowsTheEmptyOutlineOrThumbnails) {
    EXPECT_FALSE(preview.sidePane()->isVisible());
    preview.actionThumbnails()->trigger();
    EXPECT_TRUE(preview.thumbnails()->isVisible());
    EXPECT_EQ(preview.thumbnails()->model()->rowCount(), 3);
    const auto picture =
        preview.thumbnails()->model()->index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
    // Thumbnails are 120 pixels wide.
    EXPECT_EQ(picture.width(), 120);
    preview.actionOutline()->trigger();
    EXPECT_TRUE(preview.outline()->isVisible());
    EXPECT_EQ(preview.outline()->model()->rowCount(), 0);
    // Outline and thumbnails share one pane, so showing one unchecks the other. Triggering the
    // shown one again hides the pane.
    EXPECT_FALSE(preview.actionThumbnails()->isChecked());
    preview.actionOutline()->trigger();
    EXPECT_FALSE(preview.sidePane()->isVisible());
}

TEST_F(PreviewTest, pageSettingsChangeThePageInViewOrRebuildAllPages) {
    PageSettings portrait;
    portrait.orientation = QPageLayout::Portrait;
    preview.goToPage(1);
    // false applies the settings to the page in view only, so page 1 changes and page 0 keeps its
    // own.
    preview.applyPageSettings(portrait, false);
    EXPECT_EQ(log.repBTNLog.preparedPages().pageSettings(1), portrait);
    EXPECT_NE(log.repBTNLog.preparedPages().pageSettings(0), portrait);
    EXPECT_EQ(preview.currentPage(), 1);

    // true stores the settings in the report template and rebuilds all pages. That is why
    // preparing again keeps portrait.
    preview.applyPageSettings(portrait, true);
    // A4 portrait, the layout scaled to its width, holds the 60 rows on one page.
    EXPECT_EQ(preview.statusText(), "Page 1 of 1");
    EXPECT_EQ(log.repBTNLog.reportTemplate().page, portrait);
    log.repBTNLog.prepare(kBuildStarted);
    EXPECT_EQ(log.repBTNLog.preparedPages().pageSettings(0), portrait);

    PageSettings cramped;
    cramped.margins = QMarginsF(10, 90, 10, 90);
    // Top and bottom margins of 90 are refused, and the template stays as it was.
    EXPECT_THROW(preview.applyPageSettings(cramped, true), std::invalid_argument);
    EXPECT_EQ(log.repBTNLog.reportTemplate().page, portrait);
}

TEST_F(PreviewTest, savesAndOpensReportsAndKeepsItsPagesWhenAFileIsBad) {
    TempFolder folder;
    // A copy of the last page is kept so the reopened file can be compared with it.
    const PageContent lastPage = log.repBTNLog.preparedPages().page(2);
    preview.saveReportTo(pathIn(folder, "log.clxr"));
    folder.writeBytes("bad.clxr", "CLAVIXRP\x01");

    // Clearing the print table and building again leaves the preview with no pages.
    log.tables.vtblPrint.Clear();
    log.build();
    preview.showPages();
    EXPECT_EQ(preview.statusText(), "No pages");
    preview.openReportFrom(pathIn(folder, "log.clxr"));
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    EXPECT_EQ(log.repBTNLog.preparedPages().page(2), lastPage);

    // A damaged file throws and leaves the pages just opened in view.
    EXPECT_THROW(preview.openReportFrom(pathIn(folder, "bad.clxr")), ReportFileError);
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");

    preview.exportPdfTo(pathIn(folder, "log.pdf"));
    waitForTask(preview);
    EXPECT_EQ(pdfPages(pathIn(folder, "log.pdf")), 3);
}

// Pages read from a file go before the next file is read, so two never take memory at once: a
// file that then turns out damaged leaves no pages, and the page area says why. A file that is
// no report at all is told at once and leaves the pages in view.
TEST_F(PreviewTest, pagesReadFromAFileGoBeforeTheNextIsRead) {
    TempFolder folder;
    // cut.clxr is the saved report one byte short. notes.clxr is text that is not a report at all.
    const QByteArray saved = reportBytes(log.repBTNLog.preparedPages());
    folder.writeBytes("log.clxr", saved.toStdString());
    folder.writeBytes("cut.clxr", saved.left(saved.size() - 1).toStdString());
    folder.writeBytes("notes.clxr", "Notes, not a report");

    preview.openReportFrom(pathIn(folder, "log.clxr"));
    // A file that is no report is refused before the pages in view are dropped.
    EXPECT_THROW(preview.openReportFrom(pathIn(folder, "notes.clxr")), ReportFileError);
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");

    // A truncated report is refused only after the current pages have gone, so nothing is left and
    // the page area says which file failed.
    EXPECT_THROW(preview.openReportFrom(pathIn(folder, "cut.clxr")), ReportFileError);
    EXPECT_EQ(preview.statusText(), "No pages");
    EXPECT_TRUE(log.repBTNLog.preparedPages().isEmpty());
    EXPECT_EQ(preview.pageView()->emptyText(),
              "No report is open: " + pathIn(folder, "cut.clxr") + " could not be read");

    // A good file opened afterwards clears the empty-area message.
    preview.openReportFrom(pathIn(folder, "log.clxr"));
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    EXPECT_TRUE(preview.pageView()->emptyText().isEmpty());
}

TEST_F(PreviewTest, printsTheChosenPagesAndCopies) {
    TempFolder folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pathIn(folder, "printed.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3, two copies each, gives 4 printed pages.
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    printReport(printer, log.repBTNLog.preparedPages(), 0);
    EXPECT_EQ(pdfPages(pathIn(folder, "printed.pdf")), 4);

    QPrinter current;
    current.setOutputFormat(QPrinter::PdfFormat);
    current.setOutputFileName(pathIn(folder, "current.pdf"));
    current.setPrintRange(QPrinter::CurrentPage);
    // With CurrentPage, only the page at index 2 is printed.
    printReport(current, log.repBTNLog.preparedPages(), 2);
    EXPECT_EQ(pdfPages(pathIn(folder, "current.pdf")), 1);
}

// One step of a task per turn of the event loop, so that a short report shows a task running.
class PreviewTaskTest : public ::testing::Test {
protected:
    PreviewTaskTest() {
        // 600 rows make 22 pages, enough that a find or export takes many one-step turns.
        log.appendRows(600);
        log.build();
        preview.resize(1200, 800);
        preview.show();
        preview.showPages();
        preview.setTaskSlice(std::chrono::milliseconds(0));
    }

    // Turns of the event loop, with a posted event among them that must be handled.
    void turnEventLoop() {
        // The single shot posted now must run within five turns, which shows a running task does
        // not block other events.
        bool handled = false;
        QTimer::singleShot(0, &preview, [&handled] { handled = true; });
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(handled);
    }

    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
};

TEST_F(PreviewTaskTest, findShowsProgressKeepsTheWindowLiveAndCancelsAtOnce) {
    const int pages = log.repBTNLog.preparedPages().pageCount();
    ASSERT_EQ(pages, 22);
    // The find starts from page index 3. After five turns its progress lies strictly between 0 and
    // the maximum.
    preview.goToPage(3);
    preview.showFindBar();
    preview.findBar()->textEdit()->setText("Not in the report");
    preview.findNext();
    turnEventLoop();
    ASSERT_TRUE(preview.taskRunning());
    EXPECT_TRUE(preview.progressBar()->isVisible());
    EXPECT_GT(preview.progressBar()->value(), 0);
    EXPECT_LT(preview.progressBar()->value(), preview.progressBar()->maximum());
    // Export stays disabled while another task runs.
    EXPECT_FALSE(preview.actionExportPdf()->isEnabled());

    // Paging still works during the find, and cancelling leaves the view where it was moved, at
    // page index 4.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 4);
    QTest::mouseClick(preview.cancelButton(), Qt::LeftButton);
    // The click alone stops the task, with no event loop turn in between.
    EXPECT_FALSE(preview.taskRunning());
    EXPECT_FALSE(preview.progressBar()->isVisible());
    EXPECT_FALSE(preview.currentHit());
    EXPECT_EQ(preview.currentPage(), 4);
    EXPECT_TRUE(preview.actionExportPdf()->isEnabled());

    preview.findBar()->textEdit()->setText("Row 600");
    preview.findNext();
    waitForTask(preview);
    ASSERT_TRUE(preview.currentHit());
    // Row 600 is the last row, so the hit is on the last page.
    EXPECT_EQ(preview.currentHit()->first, pages - 1);
    EXPECT_EQ(preview.currentPage(), pages - 1);
}

TEST_F(PreviewTaskTest, exportShowsProgressAndACancelLeavesTheFileAsItWas) {
    TempFolder folder;
    // The target already holds other content. After the cancel it must be unchanged.
    folder.writeBytes("log.pdf", "what was there");
    const QString pdf = pathIn(folder, "log.pdf");
    preview.exportPdfTo(pdf);
    turnEventLoop();
    ASSERT_TRUE(preview.taskRunning());
    EXPECT_GT(preview.progressBar()->value(), 0);
    EXPECT_EQ(preview.taskLabel()->text(), "Exporting PDF");
    // While a task runs, Escape cancels it and does not close the preview.
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.taskRunning());
    EXPECT_TRUE(preview.isVisible());
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "what was there");

    preview.exportPdfTo(pdf);
    waitForTask(preview);
    EXPECT_EQ(pdfPages(pdf), 22);
}

TEST(PageSettingsDialog, opensOnThePagesSettingsWithOrientationAndScopeChosenApart) {
    PageSettings given;
    // 148 by 210 mm is A5, so the paper box shows its name.
    given.paperSize = QSizeF(148.0, 210.0);
    given.orientation = QPageLayout::Portrait;
    given.margins = QMarginsF(12.0, 15.0, 10.0, 20.0);
    PageSettingsDialog dialog(given);
    dialog.show();
    EXPECT_EQ(dialog.paper()->currentText(), "A5");
    EXPECT_TRUE(dialog.portrait()->isChecked());
    EXPECT_FALSE(dialog.landscape()->isChecked());
    // The dialog opens with its scope on the page in view.
    EXPECT_TRUE(dialog.pageInView()->isChecked());
    EXPECT_EQ(dialog.leftMargin()->value(), 12.0);
    EXPECT_EQ(dialog.settings(), given);

    // Orientation and scope are separate groups: choosing all pages keeps portrait, and choosing
    // landscape keeps all pages.
    QTest::mouseClick(dialog.allPages(), Qt::LeftButton);
    EXPECT_TRUE(dialog.portrait()->isChecked());
    EXPECT_TRUE(dialog.appliesToAllPages());
    QTest::mouseClick(dialog.landscape(), Qt::LeftButton);
    EXPECT_TRUE(dialog.allPages()->isChecked());
    EXPECT_FALSE(dialog.portrait()->isChecked());
    PageSettings landscape = given;
    landscape.orientation = QPageLayout::Landscape;
    EXPECT_EQ(dialog.settings(), landscape);

    PageSettings odd;
    // A size with no name is shown in millimetres with one decimal. odd keeps its own orientation,
    // which the dialog shows as landscape.
    odd.paperSize = QSizeF(200.0, 250.0);
    const PageSettingsDialog oddPaper(odd);
    EXPECT_TRUE(oddPaper.landscape()->isChecked());
    EXPECT_EQ(oddPaper.paper()->currentText(), "200.0 x 250.0 mm");
    EXPECT_EQ(oddPaper.settings(), odd);
}

TEST(Preview, ofAnEmptyPrintSaysWhyInThePageArea) {
    PrintedLog log;
    log.build();
    // With nothing to print, the given reason takes the place of pages.
    log.repBTNLog.setNothingToPrint(QStringLiteral("No rows to print: every group is collapsed"));
    ReportPreview preview(log.repBTNLog);
    preview.resize(900, 600);
    preview.show();
    preview.showPages();
    EXPECT_EQ(preview.statusText(), "No pages");
    EXPECT_EQ(preview.pageView()->emptyText(), "No rows to print: every group is collapsed");
    // The same reason is given to screen readers as the page view's description.
    EXPECT_EQ(preview.pageView()->accessibleDescription(), preview.pageView()->emptyText());
    const QImage area = preview.pageView()->viewport()->grab().toImage();
    int written = 0;
    for (int y = 0; y < area.height(); ++y) {
        // Counts the viewport's pure white pixels.
        for (int x = 0; x < area.width(); ++x) {
            written += area.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        }
    }
    EXPECT_GT(written, 50) << "the message shows in the page area";
    // Print, Export PDF and page number need pages and are disabled, while Open stays enabled so
    // another report can be loaded.
    EXPECT_FALSE(preview.actionPrint()->isEnabled());
    EXPECT_FALSE(preview.actionExportPdf()->isEnabled());
    EXPECT_FALSE(preview.pageNumber()->isEnabled());
    EXPECT_TRUE(preview.actionOpen()->isEnabled());
    EXPECT_TRUE(preview.statusBar()->currentMessage().isEmpty());
}

}  // namespace
}  // namespace clavix::testing
