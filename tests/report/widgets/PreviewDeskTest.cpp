/*
 * Tests the preview window's keyboard and screen-reader use, and its messages for printing and
 * saving. The fixture builds a 30-row log and shows the preview wide enough that every tool bar
 * command has its own button. The tests check each command's shortcut and tooltip, that tab
 * reaches every button, and that the zoom box is labelled. They check that full screen stays one
 * state whether it is toggled through the accessible action, the action itself or stepping back.
 * They also check the error when no printer exists, suggested file names, and the status bar
 * message after saving or exporting.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ReportFixture.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

class PreviewDeskTest : public ::testing::Test {
protected:
    // log is declared before preview, so it is built first and preview is given a log that already
    // exists.
    PreviewDeskTest() {
        log.appendRows(30);
        log.build();
        // The preview opens maximised; on a narrower screen the commands that do not fit go
        // into the tool bar's extension menu, whose button the tab key reaches too.
        preview.resize(1400, 800);
        preview.show();
        preview.showPages();
    }

    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
};

TEST_F(PreviewDeskTest, everyCommandIsReachedByTabAndHasItsKeyInItsTooltip) {
    const QToolBar* toolBar = preview.findChild<QToolBar*>("toolBar");
    ASSERT_NE(toolBar, nullptr);
    struct Case {
        const char* action;
        QKeySequence key;
    };
    // Standard keys such as Print, Save and Close resolve to each platform's own key, and the rest
    // are given directly.
    const std::vector<Case> cases = {
        {"actionPrint", QKeySequence::Print},
        {"actionSave", QKeySequence::Save},
        {"actionExportPdf", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"actionFullScreen", QKeySequence(Qt::Key_F11)},
        {"actionOutline", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"actionThumbnails", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {"actionPageSettings", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"actionClose", QKeySequence::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto* action = preview.findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), c.key);
        // NativeText is the form the platform shows, so a tooltip matches whatever platform the
        // tests run on.
        EXPECT_TRUE(action->toolTip().contains(c.key.toString(QKeySequence::NativeText)));
    }

    // The tab key visits every command's button, from the page on.
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QStringList visited;
    // 60 presses is the fixed budget for wandering through the window. A button is recorded once
    // however often focus lands on it.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (const auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget())) {
            if (button->defaultAction() != nullptr &&
                !visited.contains(button->defaultAction()->objectName())) {
                visited << button->defaultAction()->objectName();
            }
        }
    }
    for (QAction* action : toolBar->actions()) {
        // Only named commands are checked. Separators and tool bar entries whose names do not
        // start with "action" are skipped.
        if (!action->isSeparator() && action->objectName().startsWith("action")) {
            // At 1400 pixels wide no command should be moved into the extension menu.
            EXPECT_TRUE(toolBar->widgetForAction(action)->isVisible())
                << action->objectName().toStdString();
            EXPECT_TRUE(visited.contains(action->objectName()))
                << action->objectName().toStdString();
        }
    }

    // This is Qt's own object name for the tool bar's extension button. Its TabFocus policy is
    // what lets the tab key reach commands that overflow on a narrow screen.
    const auto* extension = toolBar->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->focusPolicy(), Qt::TabFocus);

    // The zoom box has a visible label that names it.
    const auto* label = preview.findChild<QLabel*>("zoomLabel");
    ASSERT_NE(label, nullptr);
    // With the zoom box as buddy, the "&Z" mnemonic moves focus to the zoom box.
    EXPECT_EQ(label->buddy(), preview.zoomList());
    EXPECT_EQ(label->text(), "&Zoom:");
}

TEST_F(PreviewDeskTest, aScreenReadersToggleOfFullScreenKeepsOneState) {
    auto* button = qobject_cast<QToolButton*>(
        preview.findChild<QToolBar*>("toolBar")->widgetForAction(preview.actionFullScreen()));
    ASSERT_NE(button, nullptr);
    // The button is reached the way a screen reader would reach it, through its accessible
    // interface, not by clicking.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(toggle));

    // The first toggle must check the action, make the window full screen and report the button as
    // checked, all together.
    accessible->actionInterface()->doAction(toggle);
    EXPECT_TRUE(preview.actionFullScreen()->isChecked());
    EXPECT_TRUE(preview.isFullScreen());
    EXPECT_TRUE(accessible->state().checked);

    accessible->actionInterface()->doAction(toggle);
    EXPECT_FALSE(preview.actionFullScreen()->isChecked());
    EXPECT_FALSE(preview.isFullScreen());

    // The key and Escape keep it too.
    preview.actionFullScreen()->trigger();
    EXPECT_TRUE(preview.isFullScreen());
    // stepBack is the Escape path. It must clear both full screen and the action's check.
    preview.stepBack();
    EXPECT_FALSE(preview.isFullScreen());
    EXPECT_FALSE(preview.actionFullScreen()->isChecked());
}

TEST_F(PreviewDeskTest, printingWithoutAPrinterPointsToExportPdf) {
    // Only a machine without printers can show this error, so the test is skipped elsewhere.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    try {
        // askPrinter must throw. If it returns, the test fails.
        askPrinter(log.repBTNLog.preparedPages(), 0, &preview);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No printer is set up. Use Export PDF to save the report.");
    }
}

TEST_F(PreviewDeskTest, savingSuggestsANameOfTheSubjectAndSaysWhatWasDone) {
    struct Case {
        ReportSubject subject;
        const char* name;
    };
    // A subject and session give "<subject> Session <n>.pdf". Characters not allowed in file names
    // become underscores, as the second case shows, and an empty subject with no session falls
    // back to "Report.pdf".
    const std::vector<Case> cases = {
        {{"Harbour Street", "348"}, "Harbour Street Session 348.pdf"},
        {{"North/South: C*\\x", "12"}, "North_South_ C__x Session 12.pdf"},
        {{"..\x01", ""}, "_.pdf"},
        {{"", ""}, "Report.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestedFileName(c.subject, "pdf"), c.name);
    }

    const TempFolder folder;
    const QString file = QString::fromStdString((folder / "saved.clxr").string());
    preview.saveReportTo(file);
    // The message shows the path with the platform's separators.
    EXPECT_EQ(preview.statusBar()->currentMessage(), "Saved " + QDir::toNativeSeparators(file));
    const QString pdf = QString::fromStdString((folder / "saved.pdf").string());
    preview.exportPdfTo(pdf);
    // Export runs as a task, so its message is checked only after the task ends, waiting up to 60
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.taskRunning(); }, 60'000));
    EXPECT_EQ(preview.statusBar()->currentMessage(), "Saved " + QDir::toNativeSeparators(pdf));
}

}  // namespace
}  // namespace clavix::testing
