#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DbfFile.h"
#include "ReadOnlyFile.h"
#include "SessionFixture.h"
#ifndef _WIN32
#include "Fifo.h"
#endif

namespace clavix {
namespace {

using testing::TempFolder;

// Only a file on disk opens: not a folder named like a table, and not a device, whose reads
// end at once, never end or wait for input.
TEST(ReadOnlyFile, refusesFoldersAndDevices) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "BTN00001.DBF");
    testing::writeSession(folder / "BTN00002.DBF", {testing::PressRecord{}});
#ifdef _WIN32
    const char* const devices[] = {"NUL", "CON", "NUL.DBF"};
#else
    const char* const devices[] = {"/dev/null", "/dev/zero"};
#endif
    for (const char* device : devices) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(ReadOnlyFile::open(device));
        EXPECT_FALSE(DbfFile::open(device));
    }
    EXPECT_FALSE(ReadOnlyFile::open(folder / "BTN00001.DBF"));
    EXPECT_TRUE(ReadOnlyFile::open(folder / "BTN00002.DBF"));
}

#ifndef _WIN32
using testing::Fifo;

// Every reader of a file is safe on its own: a FIFO or a folder named like a table is no file,
// and nothing waits for a writer that never comes.
TEST(ReadOnlyFile, opensOnlyRegularFilesAndNeverWaits) {
    TempFolder folder;
    const Fifo fifo(folder / "BTN00001.DBF");
    std::filesystem::create_symlink(fifo.path(), folder / "BTN00002.DBF");
    std::filesystem::create_directory(folder / "BTN00003.DBF");
    testing::writeSession(folder / "BTN00004.DBF", {testing::PressRecord{}});

    const std::pair<const char*, std::function<bool(const std::filesystem::path&)>> readers[] = {
        {"file", [](const auto& path) { return ReadOnlyFile::open(path).has_value(); }},
        {"table", [](const auto& path) { return DbfFile::open(path).has_value(); }},
        {"table described", [](const auto& path) { return DbfFile::inspect(path).has_value(); }},
    };
    const std::pair<const char*, bool> entries[] = {
        {"BTN00001.DBF", false},  // a FIFO
        {"BTN00002.DBF", false},  // a link to it
        {"BTN00003.DBF", false},  // a folder
        {"BTN00004.DBF", true},
    };
    for (const auto& [reader, opens] : readers) {
        for (const auto& [name, isFile] : entries) {
            SCOPED_TRACE(std::string(reader) + " " + name);
            bool opened = false;
            EXPECT_TRUE(fifo.returnsByItself(
                [&, &opens = opens, &name = name] { opened = opens(folder / name); }));
            EXPECT_EQ(opened, isFile);
        }
    }
}
#endif

}  // namespace
}  // namespace clavix
