#include "SafeSaveFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <string>

#include "FileAccess.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string fileBytes(const std::filesystem::path& path) {
    QFile file(qtPath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::size_t entriesIn(const TempFolder& folder) {
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
}

// The old file stays whole until the new one is: a save that is never committed, or that
// fails, leaves it as it was and no temporary file beside it.
TEST(SafeSaveFile, replacesAFileOnlyWhenTheNewOneIsWhole) {
    TempFolder folder;
    folder.writeBytes("out.txt", "old");
    {
        SafeSaveFile file(qtPath(folder / "out.txt"));
        file.device().write("half of the new");
        EXPECT_EQ(fileBytes(folder / "out.txt"), "old");
    }
    EXPECT_EQ(fileBytes(folder / "out.txt"), "old");
    EXPECT_EQ(entriesIn(folder), 1u);

    saveFileBytes(qtPath(folder / "out.txt"), "new");
    saveFileBytes(qtPath(folder / "fresh.txt"), "");
    EXPECT_EQ(fileBytes(folder / "out.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "fresh.txt"));
    EXPECT_EQ(entriesIn(folder), 2u);
}

// A folder in the file's place is refused, named, and left as it was; so is a save into a
// folder that is not there.
TEST(SafeSaveFile, refusesWhatIsNoFileAndNamesIt) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "taken");
    try {
        saveFileBytes(qtPath(folder / "taken"), "x");
        FAIL();
    } catch (const FileAccessError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot save '" + (folder / "taken").string() +
                                                 "': it is a folder, and only a file is ever "
                                                 "replaced");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder / "taken"));
    try {
        saveFileBytes(qtPath(folder / "missing" / "x.txt"), "x");
        FAIL();
    } catch (const FileAccessError& error) {
        EXPECT_EQ(std::string(error.what())
                      .rfind("Cannot save '" + (folder / "missing" / "x.txt").string() + "': ", 0),
                  0u)
            << error.what();
    }
}

}  // namespace
}  // namespace clavix::testing
