#include "FileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostPath.h"
#include "TempFolder.h"
#ifndef _WIN32
#include "Fifo.h"
#include "FileKinds.h"
#include "Unprivileged.h"
#endif

namespace clavix {
namespace {

using testing::TempFolder;

std::string readOutcome(const std::filesystem::path& path, std::size_t maxBytes) {
    try {
        return "read: " + readWholeFile(path, maxBytes, "filter file");
    } catch (const FileAccessError& error) {
        return error.what();
    }
}

// The bound holds whatever the file system reports: a file of exactly the bound reads, one
// byte more does not.
TEST(FileAccess, readsAWholeFileUpToItsBound) {
    TempFolder folder;
    folder.writeBytes("ten.flt", "0123456789");
    const std::string ten = utf8Text(folder / "ten.flt");
    const std::string missing = utf8Text(folder / "missing.flt");
    EXPECT_EQ(readOutcome(folder / "ten.flt", 10), "read: 0123456789");
    EXPECT_EQ(readOutcome(folder / "ten.flt", 9),
              "'" + ten + "' is too large to be a filter file: it holds more than 9 bytes");
    EXPECT_EQ(readOutcome(folder / "missing.flt", 10), "'" + missing + "' does not exist");
    // A bound of whole mebibytes says so in the unit it is counted in.
    folder.writeBytes("big.flt", std::string((std::size_t{1} << 20) + 1, 'x'));
    // Appended rather than joined with +: mingw's optimiser warns falsely of an overlap there.
    std::string tooLarge = "'";
    tooLarge += utf8Text(folder / "big.flt");
    tooLarge += "' is too large to be a filter file: it holds more than 1 MiB";
    EXPECT_EQ(readOutcome(folder / "big.flt", std::size_t{1} << 20), tooLarge);
}

// The kinds every platform has: a folder, and the null device.
TEST(FileAccess, saysAFolderOrADeviceIsNoFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "voids.flt");
    const std::string inFolder = utf8Text(folder / "voids.flt");
    EXPECT_EQ(readOutcome(folder / "voids.flt", 10),
              "'" + inFolder + "' is a folder, not a filter file");
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    EXPECT_EQ(readOutcome(device, 10), "'" + device + "' is a device, not a filter file");
}

TEST(FileAccess, escapesControlCharactersInMessages) {
    EXPECT_EQ(escapedControls(std::string("a\0b\x1F\x7F\n\r\tc\xC3\xA9", 11)),
              "a\\x00b\\x1F\\x7F\\n\\r\\tc\xC3\xA9");
    TempFolder folder;
    const std::string message = readOutcome(folder / "two\nlines.flt", 10);
    EXPECT_NE(message.find("two\\nlines.flt' does not exist"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

#ifndef _WIN32
// FIFOs, device nodes and permission bits: POSIX systems only.
// Each kind of entry is named for what it is, nothing waits for a FIFO's writer, and a device
// that never ends is not read at all.
TEST(FileAccess, readsOnlyRegularFilesAndSaysWhatElseAPathIs) {
    TempFolder folder;
    for (const auto& entry : testing::makeFileKinds(folder, "voids.flt", "content")) {
        SCOPED_TRACE(entry.name);
        const std::string shown = "'" + utf8Text(entry.path) + "'";
        std::string outcome;
        EXPECT_TRUE(testing::returnsByItself(entry.path, [&] {
            outcome = testing::runUnprivileged([&] { return readOutcome(entry.path, 100); });
        }));
        switch (entry.kind) {
            case testing::FileKind::Regular:
                EXPECT_EQ(outcome, "read: content");
                break;
            case testing::FileKind::Folder:
                EXPECT_EQ(outcome, shown + " is a folder, not a filter file");
                break;
            case testing::FileKind::Fifo:
                EXPECT_EQ(outcome, shown + " is a pipe, not a filter file");
                break;
            case testing::FileKind::Device:
            case testing::FileKind::LinkToDevice:
                EXPECT_EQ(outcome, shown + " is a device, not a filter file");
                break;
            case testing::FileKind::Unreadable:
                EXPECT_EQ(outcome, shown + " cannot be read: permission denied");
                break;
        }
        EXPECT_EQ(refusalToReplace(entry.path).has_value(),
                  entry.kind != testing::FileKind::Regular &&
                      entry.kind != testing::FileKind::Unreadable);
    }
}
#endif

}  // namespace
}  // namespace clavix
