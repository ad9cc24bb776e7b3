// A session copied on several threads is the copy one thread makes, byte for byte: the same
// rows, null bits, codes and pools in the same order, the same memory, the same failure.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"
#include "SessionGenerator.h"
#include "TempFolder.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

// Everything a working table holds, as bytes: two tables that give the same text hold the same.
std::string tableBytes(const WorkingTable& table) {
    // The output holds the row count and memory use, then for every column its name, size, row
    // count and each store. These are the null words, small ints, number bits, day numbers, text
    // codes with their width, and pool strings with pool memory. Any difference between two copies
    // shows up in this text.
    std::ostringstream out;
    out << table.RecordCount() << ' ' << table.memoryUsage() << '\n';
    // Writes the element count, then the elements as raw bytes, so the container must provide
    // contiguous data().
    const auto raw = [&out](const auto& values) {
        out << values.size() << ':';
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(values[0])));
    };
    for (int field = 0; field < table.fieldCount(); ++field) {
        const Column& column = table.column(field);
        out << column.name() << ' ' << column.def().size << ' ' << column.rowCount() << '\n';
        raw(column.nullWords());
        raw(column.smallInts());
        const FloatValues& numbers = column.numbers();
        out << numbers.width() << ' ' << numbers.size() << ':';
        for (std::size_t row = 0; row < numbers.size(); ++row) {
            // Bit patterns instead of printed doubles, so -0.0 and 0.0 differ and a NaN matches
            // itself.
            out << std::bit_cast<std::uint64_t>(numbers[row]) << ',';
        }
        raw(column.dayNumbers());
        const TextCodes& codes = column.textCodes();
        out << codes.width() << ' ' << codes.size() << ':';
        for (std::size_t row = 0; row < codes.size(); ++row) {
            out << codes[row] << ',';
        }
        for (std::uint32_t code = 0; code < column.pool().size(); ++code) {
            // Pool strings go in code order, each ended by the 0x1F separator.
            out << column.pool().at(code) << '\x1F';
        }
        out << column.pool().memoryUsage() << '\n';
    }
    return out.str();
}

// error stays empty when the copy succeeds.
struct Loaded {
    std::string bytes;
    std::string error;
};

Loaded loadWith(const TempFolder& folder, CopyThreading threading) {
    // A fresh LogTables per load, so nothing carries from one threading run into the next.
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.tblBTN.setCopyThreading(threading);
    tables.copyEmployees();
    Loaded loaded;
    // Catching DbError lets a failed copy still be compared by the rows it left.
    try {
        tables.copySession("BTN00001.DBF");
    } catch (const DbError& error) {
        loaded.error = error.what();
    }
    EXPECT_FALSE(tables.tblBTN.isActive());
    loaded.bytes = tableBytes(tables.vtblBTN);
    return loaded;
}

// Presses whose texts recur at different distances and first appear in every block, with
// unknown and blank employees and modes, blank and starred numbers and blank dates.
std::vector<PressRecord> mixedPresses(int count) {
    // For i = 0 every modulus test hits, giving blank employee, station, mode, tran id and date, a
    // starred bill number and Flat White. Periods of 4 to 19 spread blanks and repeats unevenly
    // over blocks.
    std::vector<PressRecord> records;
    for (int i = 0; i < count; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 10 + i / 3600, i / 7 % 60, i % 60);
        PressRecord press;
        press.time = time;
        press.employee = i % 11 == 0 ? "" : std::to_string(i % 7);
        press.station = i % 5 == 0 ? "" : std::to_string(i % 3 + 1);
        press.billNo = i % 13 == 0 ? "**********" : std::to_string(100 + i / 4);
        press.mode = i % 9 == 0 ? "" : std::to_string(i % 6);
        press.tranId = i % 17 == 0 ? "" : std::to_string(i * 31);
        press.date = i % 19 == 0 ? "        " : "20261211";
        press.prompt = "Prompt " + std::to_string(i * i % 37);
        press.button = i % 4 == 0 ? "Flat White" : "Button " + std::to_string(i % 29);
        records.push_back(press);
    }
    return records;
}

// The records are taken by value, so each case alters only its own copy, and the indices may come
// in any order.
std::string withBadDates(std::vector<PressRecord> records, const std::vector<int>& at) {
    for (const int record : at) {
        records[static_cast<std::size_t>(record)].date = "20261300";
    }
    return testing::sessionWriter(records).bytes();
}

TEST(ParallelCopy, damagedSessionsCopyAsOneThreadCopiesThem) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF",
                            {{"1", "Ann"}, {"2", "Bob"}, {"", "Nobody"}, {"4", "Dee"}});
    const std::vector<PressRecord> records = mixedPresses(200);
    const tools::DbfWriter writer = testing::sessionWriter(records);
    const std::string good = writer.bytes();
    const std::size_t headerLength = writer.header().size();
    const std::size_t recordLength = writer.recordLength();
    // Writes the count little-endian into bytes 4 to 7, so 250 becomes FA 00 00 00.
    const auto withCount = [&](std::string bytes, std::uint32_t count) {
        for (int i = 0; i < 4; ++i) {
            bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const std::size_t recordsEnd = good.size() - 1;
    // 200 real records and 50 NUL ones, counted as 250 by the header, with no end marker.
    std::string nulTail = good.substr(0, recordsEnd) + std::string(50 * recordLength, '\0');
    nulTail = withCount(nulTail, 250);
    std::string halfWritten = good;
    // The last record starts one record length before recordsEnd; it is zeroed from its 30th byte
    // through the end marker.
    std::fill(halfWritten.begin() + static_cast<std::ptrdiff_t>(recordsEnd - recordLength + 30),
              halfWritten.end(), '\0');
    std::string reservedMidway = good;
    // Record 77 is wholly NUL, with real records on both sides.
    std::fill_n(
        reservedMidway.begin() + static_cast<std::ptrdiff_t>(headerLength + 77 * recordLength),
        recordLength, '\0');

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Bad dates at 0, 50, 90, 150 and 199 and counts below or beyond the records check that
    // neither the failure nor the rows kept depend on where blocks split. A count of 123 leaves 77
    // records past it.
    const Case cases[] = {
        {"a whole session", good},
        {"a bad date in the first record", withBadDates(records, {0})},
        {"bad dates in two blocks, the earlier given last", withBadDates(records, {150, 90})},
        {"a bad date at a block's first record", withBadDates(records, {50})},
        {"a bad date in the last record", withBadDates(records, {199})},
        {"records past the header's count", withCount(good, 123)},
        {"a count past the file's end", good.substr(0, recordsEnd - recordLength / 2)},
        {"reserved NULs after the records", nulTail},
        {"a NUL record midway", reservedMidway},
        {"a half-written last record", halfWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes("BTN00001.DBF", c.bytes);
        // The one-thread copy is the reference. Each pair below gives threads, then the minimum
        // records per block.
        const Loaded single = loadWith(folder, {1, 4096});
        for (const CopyThreading threading : {CopyThreading{2, 3}, CopyThreading{3, 7},
                                              CopyThreading{2, 64}, CopyThreading{8, 1}}) {
            SCOPED_TRACE(threading.threads);
            SCOPED_TRACE(threading.minBlockRecords);
            const Loaded parallel = loadWith(folder, threading);
            EXPECT_EQ(parallel.error, single.error);
            // Compared with == so a mismatch does not print both whole byte strings.
            EXPECT_TRUE(parallel.bytes == single.bytes);
        }
    }
}

TEST(ParallelCopy, aGeneratedSessionCopiesAsOneThreadCopiesIt) {
    TempFolder folder;
    tools::makeEmployees(40).writeTo(folder / "EMPLOYEE.DBF");
    // 150 000 presses against 40 employees, many times the 4096-record minimum block.
    tools::writeSession(folder / "BTN00001.DBF", tools::SessionPlan{150'000, 7});
    const Loaded single = loadWith(folder, {1, 4096});
    const Loaded parallel = loadWith(folder, {2, 4096});
    EXPECT_EQ(parallel.error, "");
    EXPECT_TRUE(parallel.bytes == single.bytes);
    // tableBytes starts with the row count, so this confirms every row loaded.
    EXPECT_NE(single.bytes.find("150000 "), std::string::npos);
}

}  // namespace
}  // namespace clavix
