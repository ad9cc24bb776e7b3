/*
 * Checks that the report preview's thumbnail list never reads or is asked for a page that no
 * longer exists when a shorter report replaces a longer one. The fixture builds a 60-row log into
 * three pages, shows the thumbnails and makes the last page current. Each case then swaps in a
 * shorter report. While it does, ReadsRowsAtReset rereads the rows it held when the model
 * announced its reset, and ModelWarnings collects what Qt complains of. An empty warning text
 * therefore covers both the view's reads and the model tester's checks.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <vector>

#include "ReportFile.h"
#include "ReportFixture.h"
#include "ReportPreview.h"
#include "TempFolder.h"
#include "ThumbnailModel.h"

namespace clavix::testing {
namespace {

// The warnings Qt prints while it lives, such as a model's complaint about an index past its
// end; the offscreen platform's own notes left out.
class ModelWarnings {
public:
    ModelWarnings() {
        current_ = this;
        // record is a plain function with no object of its own, so it reaches this instance
        // through the static current_.
        previous_ = qInstallMessageHandler(&ModelWarnings::record);
    }
    ~ModelWarnings() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    ModelWarnings(const ModelWarnings&) = delete;
    ModelWarnings& operator=(const ModelWarnings&) = delete;

    std::string text() const { return messages_.join(QLatin1Char('\n')).toStdString(); }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg &&
            !text.startsWith(QLatin1String("This plugin does not support"))) {
            current_->messages_ << text;
        }
        // Every message is passed on, so Qt's usual output is kept while it is recorded.
        current_->previous_(type, context, text);
    }

    static inline ModelWarnings* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

// What a view may do while a model announces a reset: the rows it was given are still the
// model's, so it reads each of them once more, pictures included.
class ReadsRowsAtReset {
public:
    explicit ReadsRowsAtReset(QAbstractItemModel& model) : model_(model) {
        // guard_ is the connections' context object, so both connections are cut when the reader
        // is destroyed.
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &guard_,
                         [this] { readAll(); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &guard_, [this] { hold(); });
        // The rows are taken at once, so at the first reset the reader holds the pages shown
        // before the change.
        hold();
    }

private:
    void hold() {
        rows_.clear();
        for (int row = 0; row < model_.rowCount(); ++row) {
            rows_.emplace_back(model_.index(row, 0));
        }
    }
    void readAll() {
        for (const QPersistentModelIndex& row : rows_) {
            // The values are discarded; only the warnings these reads may cause matter.
            model_.data(row, Qt::DisplayRole);
            model_.data(row, Qt::DecorationRole);
        }
    }

    QAbstractItemModel& model_;
    QObject guard_;
    std::vector<QPersistentModelIndex> rows_;
};

// A preview of 60 rows, three pages, its thumbnails in view with the last page current.
class ThumbnailsTest : public ::testing::Test {
protected:
    ThumbnailsTest() {
        log.appendRows(60);
        log.build();
        preview.resize(1200, 800);
        preview.show();
        preview.showPages();
        preview.actionThumbnails()->trigger();
        // Page numbers count from zero, so page 2 is the last of the three pages.
        preview.goToPage(2);
    }

    QAbstractItemModel& model() { return *preview.thumbnails()->model(); }

    // Runs the change with a view reading the thumbnails as they go; what Qt complained of.
    std::string warningsWhile(const std::function<void()>& change) {
        const ReadsRowsAtReset reader(model());
        const ModelWarnings warnings;
        change();
        // Painting now makes the view ask for its rows while the warnings are still being
        // recorded.
        preview.thumbnails()->viewport()->repaint();
        return warnings.text();
    }

    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
    // In Warning mode the tester's failures come out as Qt warnings, so ModelWarnings catches
    // them. The tester is declared after preview, whose model it checks.
    QAbstractItemModelTester tester{&model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(ThumbnailsTest, aShorterReportInTheSamePreviewAsksForNoPageThatIsGone) {
    TempFolder folder;
    const QString onePage = QString::fromStdString((folder / "one.clxr").string());
    {
        PrintedLog shortLog;
        shortLog.appendRows(5);
        shortLog.build();
        // Only the saved file is used; shortLog is gone once the file is written.
        saveReport(shortLog.repBTNLog.preparedPages(), onePage);
    }
    const struct {
        const char* what;
        std::function<void()> change;
        int pages;
    } changes[] = {
        {"a report file of one page opened", [&] { preview.openReportFrom(onePage); }, 1},
        {"all pages portrait, the layout scaled to the page's width: one page",
         [&] {
             PageSettings portrait;
             portrait.orientation = QPageLayout::Portrait;
             preview.applyPageSettings(portrait, true);
         },
         1},
        {"the rows printed again, fewer",
         [&] {
             log.tables.vtblPrint.Clear();
             log.appendRows(3);
             log.build();
             preview.showPages();
         },
         1},
        {"no rows",
         [&] {
             log.tables.vtblPrint.Clear();
             log.build();
             preview.showPages();
         },
         0},
    };
    for (const auto& given : changes) {
        SCOPED_TRACE(given.what);
        // Each case starts again from three pages with default settings, because earlier cases
        // change both the rows and the page settings.
        log.repBTNLog.setAllPageSettings(PageSettings{});
        log.tables.vtblPrint.Clear();
        log.appendRows(60);
        log.build();
        preview.showPages();
        preview.goToPage(2);
        ASSERT_EQ(preview.thumbnails()->currentIndex().row(), 2);

        EXPECT_EQ(warningsWhile(given.change), "");
        EXPECT_EQ(model().rowCount(), given.pages);
        // Row 0 is current after the change, or -1, an invalid index, when no page is left.
        EXPECT_EQ(preview.thumbnails()->currentIndex().row(), given.pages > 0 ? 0 : -1);
        if (given.pages > 0) {
            const auto picture = model().index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
            EXPECT_EQ(picture.width(), ThumbnailModel::kThumbnailWidth);
        }
    }
}

}  // namespace
}  // namespace clavix::testing
