/*
 * Builds dBase files for tests: session logs, employee lists and location lists, each made by
 * filling a tools::DbfWriter with texts padded as the POS stores them. sessionWriter is the shared
 * step. writeSession writes its image whole. PosSession writes it without the end marker, then
 * keeps the file open to overwrite records in place and rewrite the header's count, as a POS does
 * while still logging. PosSession places each record using the writer's header and record lengths,
 * so its records line up with the ones written first.
 */
#include "SessionFixture.h"

#include <cstdio>

#include "SessionGenerator.h"

namespace clavix::testing {

namespace {

// Numbers are stored right-aligned, as dBase writes them.
std::string right(const std::string& text, std::size_t width) {
    // Text already at or past the width comes back unchanged, not cut; right("7", 4) gives three
    // spaces then "7".
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::vector<PressRecord> presses(int count) {
    std::vector<PressRecord> records;
    for (int second = 0; second < count; ++second) {
        char time[16];
        // Hours start at 6 and move on every 3600 presses; second 3661 gives 07:01:01.
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 6 + second / 3600, second / 60 % 60,
                      second % 60);
        // Date, station and area keep the PressRecord defaults.
        records.push_back({.time = time,
                           .employee = "1",
                           .billNo = "1",
                           .mode = "1",
                           .tranId = "1",
                           .prompt = "Enter PIN",
                           .button = "Sign On"});
    }
    return records;
}

tools::DbfWriter sessionWriter(const std::vector<PressRecord>& records) {
    tools::DbfWriter writer(tools::sessionFieldSpecs());
    for (const PressRecord& r : records) {
        // Values go in the order PressRecord lists its fields; the numeric texts are right-aligned
        // to the widths given here.
        writer.addRecord({r.date, r.time, right(r.employee, 4), right(r.station, 4),
                          right(r.billNo, 10), right(r.mode, 4), right(r.area, 4),
                          right(r.tranId, 10), r.prompt, r.button});
    }
    return writer;
}

void writeSession(const std::filesystem::path& file, const std::vector<PressRecord>& records) {
    sessionWriter(records).writeTo(file);
}

PosSession::PosSession(const std::filesystem::path& path, const std::vector<PressRecord>& records) {
    tools::DbfWriter writer = sessionWriter(records);
    // Without the end marker, a record written at index count_ sits right after the last one, as
    // in a file still being appended to.
    writer.setEndMarker(false);
    writer.writeTo(path);
    // Both lengths are kept so write can find a record's offset without rereading the header.
    headerLength_ = writer.header().size();
    recordLength_ = writer.recordLength();
    count_ = static_cast<std::uint32_t>(records.size());
    // Opening for reading and writing does not truncate, so the image just written stays.
    file_.open(path, std::ios::in | std::ios::out | std::ios::binary);
}

std::string PosSession::bytesOf(const PressRecord& record) {
    const tools::DbfWriter writer = sessionWriter({record});
    // A one-record writer formats the record, and the bytes after its header are cut out, so
    // appended records match the first ones byte for byte.
    return writer.bytes().substr(writer.header().size(), writer.recordLength());
}

void PosSession::write(std::uint32_t record, const std::string& bytes) {
    // The offset is the header length plus index times record length; a 100-byte header and
    // 10-byte records put record 3 at byte 130.
    file_.seekp(static_cast<std::streamoff>(headerLength_ + record * recordLength_));
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush lets a reader that opens the file now see the bytes.
    file_.flush();
}

void PosSession::setCount(std::uint32_t records) {
    count_ = records;
    // The in-memory count changes first, then the header on disk.
    tools::writeHeaderRecordCount(file_, records);
}

void PosSession::append(const PressRecord& record) {
    // The bytes land past the last counted record before the count is raised, so a reader can meet
    // a record the header does not yet cover.
    write(count_, bytesOf(record));
    setCount(count_ + 1);
}

void PosSession::appendBlank() {
    // The record starts as all spaces; later write calls put its content over them.
    write(count_, std::string(recordLength_, ' '));
    setCount(count_ + 1);
}

void writeEmployees(const std::filesystem::path& file,
                    const std::vector<EmployeeRecord>& employees) {
    tools::DbfWriter writer(tools::employeeFieldSpecs());
    for (const EmployeeRecord& e : employees) {
        // Employee numbers are right-aligned to four places, names stored as given.
        writer.addRecord({right(e.number, 4), e.name});
    }
    writer.writeTo(file);
}

void writeLocations(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& locations) {
    tools::DbfWriter writer(tools::locationFieldSpecs());
    for (const auto& [name, directory] : locations) {
        writer.addRecord({name, directory});
    }
    // The file name is fixed; the folder must already exist.
    writer.writeTo(folder / "ESTBCNFG.DBF");
}

}  // namespace clavix::testing
