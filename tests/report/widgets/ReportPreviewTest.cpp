#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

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

int pdfPages(const QString& fileName) {
    QFile pdf(fileName);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return static_cast<int>(QString::fromLatin1(pdf.readAll())
                                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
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
        QTest::keyClick(preview.pageView, static_cast<Qt::Key>(key), modifiers);
    }

    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
};

TEST_F(PreviewTest, opensAtFullSizeOnPageOneWithEveryControlNamed) {
    EXPECT_EQ(preview.windowTitle(), "Preview");
    EXPECT_TRUE(preview.isModal());
    EXPECT_EQ(preview.pageView->zoom(), 1.0);
    EXPECT_EQ(preview.zoomList->currentText(), "100%");
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    EXPECT_EQ(preview.pageStatus->text(), "Page 1 of 3");
    EXPECT_EQ(preview.pageNumber->value(), 1);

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
}

TEST_F(PreviewTest, keysMoveBetweenPagesAndEscapeCloses) {
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    EXPECT_EQ(QApplication::focusWidget(), preview.pageView);
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.statusText(), "Page 2 of 3");
    press(Qt::Key_End);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");
    EXPECT_EQ(preview.pageNumber->value(), 3);
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 2);
    press(Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 1);
    press(Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.pageNumber->setValue(3);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");

    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(preview.findBar->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.result(), QDialog::Rejected);
}

TEST_F(PreviewTest, findMovesFromHitToHitAcrossPagesAndRoundAgain) {
    preview.showFindBar();
    QTest::keyClicks(preview.findBar->textEdit(), "row 5");
    // "Row 5" and "Row 50" to "Row 59": page 1, then page 2, then page 3.
    const std::vector<int> pagesOfHits = {0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0};
    for (const int page : pagesOfHits) {
        preview.findNext();
        ASSERT_TRUE(preview.currentHit());
        EXPECT_EQ(preview.currentHit()->first, page);
        EXPECT_EQ(preview.currentPage(), page);
    }
    preview.findPrevious();
    EXPECT_EQ(preview.currentHit()->first, 2);
    EXPECT_EQ(preview.statusText(), "Page 3 of 3");

    preview.findBar->textEdit()->setText("Row 5");
    QTest::keyClick(preview.findBar->textEdit(), Qt::Key_Return);
    EXPECT_EQ(preview.currentHit()->first, 2);

    preview.findBar->textEdit()->setText("No such text");
    preview.findNext();
    EXPECT_FALSE(preview.currentHit());
    EXPECT_EQ(preview.statusBar->currentMessage(), "\"No such text\" not found");
}

TEST_F(PreviewTest, zoomsByStepsAndToFit) {
    preview.zoomIn();
    EXPECT_EQ(preview.pageView->zoom(), 1.5);
    EXPECT_EQ(preview.zoomList->currentText(), "150%");
    preview.zoomOut();
    preview.zoomOut();
    EXPECT_EQ(preview.zoomList->currentText(), "75%");

    preview.zoomList->setCurrentIndex(preview.zoomList->findText("Page width"));
    emit preview.zoomList->activated(preview.zoomList->currentIndex());
    EXPECT_EQ(preview.pageView->zoomMode(), PageView::ZoomMode::PageWidth);
    const double pageWidth = preview.pageView->zoom();
    preview.zoomList->setCurrentIndex(preview.zoomList->findText("Whole page"));
    emit preview.zoomList->activated(preview.zoomList->currentIndex());
    EXPECT_LT(preview.pageView->zoom(), pageWidth);
    EXPECT_EQ(preview.zoomList->currentText(), "Whole page");
}

TEST_F(PreviewTest, sidePaneShowsTheEmptyOutlineOrThumbnails) {
    EXPECT_FALSE(preview.sidePane->isVisible());
    preview.actionThumbnails->trigger();
    EXPECT_TRUE(preview.thumbnails->isVisible());
    EXPECT_EQ(preview.thumbnails->model()->rowCount(), 3);
    const auto picture =
        preview.thumbnails->model()->index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(picture.width(), 120);
    preview.actionOutline->trigger();
    EXPECT_TRUE(preview.outline->isVisible());
    EXPECT_EQ(preview.outline->model()->rowCount(), 0);
    EXPECT_FALSE(preview.actionThumbnails->isChecked());
    preview.actionOutline->trigger();
    EXPECT_FALSE(preview.sidePane->isVisible());
}

TEST_F(PreviewTest, pageSettingsChangeThePageInViewOrRebuildAllPages) {
    PageSettings portrait;
    portrait.orientation = QPageLayout::Portrait;
    preview.goToPage(1);
    preview.applyPageSettings(portrait, false);
    EXPECT_EQ(log.repBTNLog.preparedPages().pageSettings(1), portrait);
    EXPECT_NE(log.repBTNLog.preparedPages().pageSettings(0), portrait);
    EXPECT_EQ(preview.currentPage(), 1);

    preview.applyPageSettings(portrait, true);
    // A4 portrait holds 39 rows on page 1, 44 on later pages.
    EXPECT_EQ(preview.statusText(), "Page 1 of 2");
    EXPECT_EQ(log.repBTNLog.reportTemplate().page, portrait);
    log.repBTNLog.prepare(kBuildStarted);
    EXPECT_EQ(log.repBTNLog.preparedPages().pageSettings(1), portrait);

    PageSettings cramped;
    cramped.margins = QMarginsF(10, 90, 10, 90);
    EXPECT_THROW(preview.applyPageSettings(cramped, true), std::invalid_argument);
    EXPECT_EQ(log.repBTNLog.reportTemplate().page, portrait);
}

TEST_F(PreviewTest, savesAndOpensReportsAndKeepsItsPagesWhenAFileIsBad) {
    TempFolder folder;
    const PageContent lastPage = log.repBTNLog.preparedPages().page(2);
    preview.saveReportTo(pathIn(folder, "log.clxr"));
    folder.writeBytes("bad.clxr", "CLAVIXRP\x01");

    log.tables.vtblPrint.Clear();
    log.build();
    preview.showPages();
    EXPECT_EQ(preview.statusText(), "No pages");
    preview.openReportFrom(pathIn(folder, "log.clxr"));
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    EXPECT_EQ(log.repBTNLog.preparedPages().page(2), lastPage);

    EXPECT_THROW(preview.openReportFrom(pathIn(folder, "bad.clxr")), ReportFileError);
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");

    preview.exportPdfTo(pathIn(folder, "log.pdf"));
    EXPECT_EQ(pdfPages(pathIn(folder, "log.pdf")), 3);
}

TEST_F(PreviewTest, printsTheChosenPagesAndCopies) {
    TempFolder folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pathIn(folder, "printed.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    printReport(printer, log.repBTNLog.preparedPages(), 0);
    EXPECT_EQ(pdfPages(pathIn(folder, "printed.pdf")), 4);

    QPrinter current;
    current.setOutputFormat(QPrinter::PdfFormat);
    current.setOutputFileName(pathIn(folder, "current.pdf"));
    current.setPrintRange(QPrinter::CurrentPage);
    printReport(current, log.repBTNLog.preparedPages(), 2);
    EXPECT_EQ(pdfPages(pathIn(folder, "current.pdf")), 1);
}

TEST(PageSettingsDialog, opensOnThePagesSettingsWithOrientationAndScopeChosenApart) {
    PageSettings given;
    given.paperSize = QSizeF(148.0, 210.0);
    given.orientation = QPageLayout::Portrait;
    given.margins = QMarginsF(12.0, 15.0, 10.0, 20.0);
    PageSettingsDialog dialog(given);
    dialog.show();
    EXPECT_EQ(dialog.paper()->currentText(), "A5");
    EXPECT_TRUE(dialog.portrait()->isChecked());
    EXPECT_FALSE(dialog.landscape()->isChecked());
    EXPECT_TRUE(dialog.pageInView()->isChecked());
    EXPECT_EQ(dialog.leftMargin()->value(), 12.0);
    EXPECT_EQ(dialog.settings(), given);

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
    odd.paperSize = QSizeF(200.0, 250.0);
    const PageSettingsDialog oddPaper(odd);
    EXPECT_TRUE(oddPaper.landscape()->isChecked());
    EXPECT_EQ(oddPaper.paper()->currentText(), "200.0 x 250.0 mm");
    EXPECT_EQ(oddPaper.settings(), odd);
}

TEST(Preview, ofAnEmptyPrintShowsNoPageAndNoMessage) {
    PrintedLog log;
    log.build();
    ReportPreview preview(log.repBTNLog);
    preview.show();
    EXPECT_EQ(preview.statusText(), "No pages");
    EXPECT_FALSE(preview.actionPrint->isEnabled());
    EXPECT_FALSE(preview.actionExportPdf->isEnabled());
    EXPECT_FALSE(preview.pageNumber->isEnabled());
    EXPECT_TRUE(preview.actionOpen->isEnabled());
    EXPECT_TRUE(preview.statusBar->currentMessage().isEmpty());
}

}  // namespace
}  // namespace clavix::testing
