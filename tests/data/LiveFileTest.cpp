#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbfFile.h"
#include "DbfWriter.h"
#include "TempFolder.h"

namespace clavix {
namespace {

using testing::TempFolder;

// The POS's side of a session file: held open for reading and writing the whole time, each
// record appended first and counted in the header after.
class PosWriter {
public:
    explicit PosWriter(const std::filesystem::path& path)
        : file_(path, std::ios::in | std::ios::out | std::ios::binary) {}
    bool isOpen() const { return file_.is_open(); }

    void append(const std::string& record) {
        file_.seekp(0, std::ios::end);
        file_.write(record.data(), static_cast<std::streamsize>(record.size()));
        file_.flush();
    }

    void count(std::uint32_t records) { tools::writeHeaderRecordCount(file_, records); }

private:
    std::fstream file_;
};

std::filesystem::path writeTable(const TempFolder& folder) {
    tools::DbfWriter writer({{"NAME", 'C', 6, 0}, {"QTY", 'N', 4, 0}});
    writer.addRecord({"first", "   1"});
    writer.setEndMarker(false);
    writer.writeTo(folder / "T.DBF");
    return folder / "T.DBF";
}

std::string recordName(const DbfFile& file, std::uint32_t record) {
    std::vector<char> buffer;
    if (file.readRecords(record, 1, buffer) != 1) {
        return "unread";
    }
    return std::string(buffer.data() + 1, 6);
}

// Each reader takes the records counted when it opens; the POS never has to let go of the file.
TEST(LiveFile, opensWhileThePosHoldsItForWritingAndReadsWhatWasCounted) {
    TempFolder folder;
    const std::filesystem::path path = writeTable(folder);
    PosWriter pos(path);
    ASSERT_TRUE(pos.isOpen());

    const auto atStart = DbfFile::open(path);
    ASSERT_TRUE(atStart) << "the POS's open handle must not keep a reader out";
    EXPECT_EQ(atStart->recordCount(), 1u);

    pos.append(" second   2");
    const auto beforeCount = DbfFile::open(path);
    ASSERT_TRUE(beforeCount);
    EXPECT_EQ(beforeCount->recordCount(), 1u);

    pos.count(2);
    pos.append(" third    3");
    const auto afterCount = DbfFile::open(path);
    ASSERT_TRUE(afterCount);
    EXPECT_EQ(afterCount->recordCount(), 2u);
    EXPECT_EQ(recordName(*afterCount, 1), "second");

    EXPECT_EQ(atStart->recordCount(), 1u);
    EXPECT_EQ(recordName(*atStart, 0), "first ");
}

// A store's POS may move the day's file away or delete it while the viewer has it open.
TEST(LiveFile, mayBeRenamedAndRemovedWhileOpenAndStillReads) {
    TempFolder folder;
    const std::filesystem::path path = writeTable(folder);
    const auto file = DbfFile::open(path);
    ASSERT_TRUE(file);

    EXPECT_NO_THROW(std::filesystem::rename(path, folder / "OLD.DBF"));
    EXPECT_NO_THROW(std::filesystem::remove(folder / "OLD.DBF"));

    EXPECT_EQ(recordName(*file, 0), "first ");
}

}  // namespace
}  // namespace clavix
