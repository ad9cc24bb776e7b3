#include <gtest/gtest.h>

#ifndef _WIN32
#include <QTreeWidget>

#include "Fifo.h"
#include "FileKinds.h"
#include "FilterBuilderDialog.h"
#include "FilterFile.h"
#include "GridColumns.h"

namespace clavix::testing {
namespace {

// FIFOs and device nodes: POSIX systems only.
// The builder's Open answers at once for what is no filter file and keeps the tree; its Save As
// leaves such an entry as it was.
TEST(FilterBuilderFiles, openAndSaveAsRefuseWhatIsNoFilterFile) {
    FilterGroup root;
    root.children.emplace_back(
        FilterCondition::compare(kStation, FilterOperator::Equal, Value::smallInt(2)));
    FilterBuilderDialog builder(root);
    TempFolder folder;
    for (const auto& entry : makeFileKinds(folder, "voids.flt", "clavix-filter 1\n")) {
        if (entry.kind == FileKind::Regular || entry.kind == FileKind::Unreadable) {
            continue;
        }
        SCOPED_TRACE(entry.name);
        const QString path = QString::fromStdString(entry.path.string());
        const std::string before = entryState(entry.path);
        std::string opened;
        std::string saved;
        EXPECT_TRUE(returnsByItself(entry.path, [&] {
            try {
                builder.openFile(path);
            } catch (const FilterFileError& error) {
                opened = error.what();
            }
            try {
                builder.saveFile(path);
            } catch (const FilterFileError& error) {
                saved = error.what();
            }
        }));
        const std::string what = entry.kind == FileKind::Folder ? "a folder"
                                 : entry.kind == FileKind::Fifo ? "a pipe"
                                                                : "a device";
        EXPECT_EQ(opened, "'" + entry.path.string() + "' is " + what + ", not a filter file");
        EXPECT_EQ(saved, "Cannot save '" + entry.path.string() + "': it is " + what +
                             ", and only a file is ever replaced");
        EXPECT_EQ(entryState(entry.path), before);
        EXPECT_EQ(builder.root(), root);
    }
}

}  // namespace
}  // namespace clavix::testing
#endif
