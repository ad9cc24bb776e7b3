// Ctrl+C of more rows than one slice builds: the window keeps answering while the text is made,
// and the clipboard gets exactly what a copy at once would have given.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "ClipboardText.h"
#include "EngineFixture.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridView.h"
#include "ParallelParts.h"

namespace clavix::testing {
namespace {

// The fixture fills 20,000 records with names holding < and &, groups them by station, expands
// everything and selects all. It seeds the clipboard with a marker so the tests can tell whether a
// copy has written.
class ClipboardCopyTest : public ::testing::Test {
protected:
    ClipboardCopyTest() {
        // One thread: the first slice is then a known few thousand rows.
        setParallelLimits({1, 1});
        for (int i = 0; i < kRows; ++i) {
            append(*table, {.stn = small(1 + i % 3),
                            .billNo = number(i),
                            .name = text(i % 2 == 0 ? "Soup <hot>" : "Beer & Crisps")});
        }
        grid.engine()->setGrouping({kStation});
        grid.engine()->setAllExpanded(true);
        view.selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    }
    // saved_ was initialized before the constructor body changed the limits, so this restores the
    // caller's limits.
    ~ClipboardCopyTest() override { setParallelLimits(saved_); }

    // This is the synchronous reference: the same columns and selected ranges, built in one call.
    QString copyAtOnce() const {
        return grid.engine()->clipboardText(view.headerColumns(), view.selectedRowRanges());
    }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    // It polls the event loop for up to a minute and returns false on timeout, so the ASSERTs stop
    // there.
    bool waitForCopy() {
        return QTest::qWaitFor([this] { return !grid.isCopying(); }, 60'000);
    }

    static constexpr int kRows = 20'000;
    ParallelLimits saved_ = parallelLimits();
    std::unique_ptr<WorkingTable> table = makeSessionTable();
    LogGrid grid{*table};
    LogGridView& view = *grid.viewBTNLog();
};

// Right after the key press the copy is still running: the cursor is busy and the clipboard still
// holds the marker. Regrouping and deselecting afterwards do not alter the result.
TEST_F(ClipboardCopyTest, buildsFromTheEventLoopUnderABusyCursorThenOffersTextAndHtml) {
    const QString expected = copyAtOnce();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(grid.isCopying());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(clipboardText(), "held before");

    // The user moves on meanwhile: the copy keeps the rows selected when it was asked for.
    grid.engine()->setGrouping({});
    view.clearSelection();

    ASSERT_TRUE(waitForCopy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QMimeData& copied = *QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied.text(), expected);
    EXPECT_TRUE(copied.formats().contains("text/html"));
    EXPECT_EQ(copied.html(), clipboardHtml(expected));
}

// An append during the copy lets it finish with the earlier text. Clear stops it at once, restores
// the cursor and leaves the marker, even after pending events are processed.
TEST_F(ClipboardCopyTest, appendedRecordsLeaveTheCopyGoingAndOtherTableChangesEndIt) {
    const QString expected = copyAtOnce();
    grid.copySelection();
    ASSERT_TRUE(grid.isCopying());
    append(*table, {.stn = small(1), .name = text("Late")});
    ASSERT_TRUE(waitForCopy());
    EXPECT_EQ(clipboardText(), expected);

    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    view.selectAll();
    grid.copySelection();
    ASSERT_TRUE(grid.isCopying());
    table->Clear();
    EXPECT_FALSE(grid.isCopying());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboardText(), "held before");
}

// The one-row copy ends immediately and replaces the running one. Processing events afterwards
// shows the abandoned copy never overwrites it.
TEST_F(ClipboardCopyTest, aNewCopyReplacesOneStillBeingBuilt) {
    grid.copySelection();
    ASSERT_TRUE(grid.isCopying());
    view.clearSelection();
    view.selectRow(1);
    grid.copySelection();
    EXPECT_FALSE(grid.isCopying());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(clipboardText(), copyAtOnce());
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboardText(), copyAtOnce());
}

}  // namespace
}  // namespace clavix::testing
