#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTimer>

#include "ReportFile.h"
#include "ReportFixture.h"
#include "ReportPreview.h"
#include "TempFolder.h"
#ifndef _WIN32
#include "Fifo.h"
#include "FileKinds.h"
#endif

namespace clavix::testing {
namespace {

QString pathIn(const TempFolder& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

class PreviewFilesTest : public ::testing::Test {
protected:
    PreviewFilesTest() {
        log.appendRows(60);
        log.build();
        preview.show();
        preview.showPages();
    }

    PrintedLog log;
    ReportPreview preview{log.repBTNLog};
};

// A report file is read on a worker: the window goes on handling events, says what it opens
// and takes no command until the pages are there.
TEST_F(PreviewFilesTest, opensAReportFileWithTheWindowLive) {
    TempFolder folder;
    preview.saveReportTo(pathIn(folder, "log.clxr"));
    log.tables.vtblPrint.Clear();
    log.build();
    preview.showPages();

    bool ranWhileOpening = false;
    bool enabledWhileOpening = true;
    QString statusWhileOpening;
    QTimer::singleShot(0, &preview, [&] {
        ranWhileOpening = true;
        enabledWhileOpening = preview.isEnabled();
        statusWhileOpening = preview.statusBar()->currentMessage();
    });
    preview.openReportFrom(pathIn(folder, "log.clxr"));
    EXPECT_TRUE(ranWhileOpening);
    EXPECT_FALSE(enabledWhileOpening);
    EXPECT_EQ(statusWhileOpening, "Opening " + pathIn(folder, "log.clxr") + "...");
    EXPECT_TRUE(preview.isEnabled());
    EXPECT_EQ(preview.statusBar()->currentMessage(), "");
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");

    folder.writeBytes("bad.clxr", "CLAVIXRP\x01");
    EXPECT_THROW(preview.openReportFrom(pathIn(folder, "bad.clxr")), ReportFileError);
    EXPECT_TRUE(preview.isEnabled());
    EXPECT_EQ(preview.statusText(), "Page 1 of 3");
}

#ifndef _WIN32
// FIFOs and device nodes: POSIX systems only.
// Open, Save and Export PDF meet what is no file with a message and leave the pages and the
// entry as they were.
TEST_F(PreviewFilesTest, openSaveAndExportRefuseWhatIsNoFile) {
    TempFolder folder;
    for (const auto& entry : makeFileKinds(folder, "log.clxr", "CLAVIXRP")) {
        if (entry.kind == FileKind::Regular || entry.kind == FileKind::Unreadable) {
            continue;
        }
        SCOPED_TRACE(entry.name);
        const QString path = QString::fromStdString(entry.path.string());
        const std::string before = entryState(entry.path);
        EXPECT_THROW(preview.openReportFrom(path), ReportFileError);
        EXPECT_THROW(preview.saveReportTo(path), ReportFileError);
        EXPECT_THROW(preview.exportPdfTo(path), std::runtime_error);
        EXPECT_EQ(entryState(entry.path), before);
        EXPECT_EQ(preview.statusText(), "Page 1 of 3");
    }
}
#endif

}  // namespace
}  // namespace clavix::testing
