#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FieldKind.h"
#include "ReadOnlyFile.h"

namespace clavix {

// The bytes are not a DBF table we can read; what() says why, for the support tool.
class DbfFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DbfFieldDescriptor {
    std::string name;
    char type = 0;
    int width = 0;
    int decimals = 0;
    std::size_t offset = 0;  // within a record, the deletion flag being byte 0
    std::optional<FieldKind> kind;
    bool operator==(const DbfFieldDescriptor&) const = default;
};

// What tells a table file from another that has taken its name since: the file itself and the
// layout its header gives. The record count and the date of the last update are left out, as
// appending changes them.
struct DbfFileMark {
    FileIdentity identity;
    std::uint8_t version = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<DbfFieldDescriptor> fields;
    bool operator==(const DbfFileMark&) const = default;
};

// One xBase table file (dBase III / Clipper layout): header, field descriptors, fixed-width
// records. The record count is fixed at open to the smaller of the header's count and the
// whole records the file holds, so a file that the POS is appending to reads as a snapshot.
// The records also end before the first record made of NUL bytes only: a writer that grows
// its file ahead of writing leaves such space, and it is not data.
class DbfFile {
public:
    // Nothing when the path is not a regular file or cannot be opened; throws DbfFormatError
    // when it is not a table of the expected layout. recordsWritten: records known to be data
    // from an earlier read of the same file, which the check for reserved space skips.
    static std::optional<DbfFile> open(const std::filesystem::path& path,
                                       std::uint32_t recordsWritten = 0);
    // The same checks on a file already opened.
    static DbfFile fromFile(ReadOnlyFile file, std::uint32_t recordsWritten = 0);
    // As open, except that a header whose record length disagrees with the field descriptors
    // is accepted so that it can be described: such a table has no records to read, and
    // recordLengthProblem() says what disagrees.
    static std::optional<DbfFile> inspect(const std::filesystem::path& path);

    std::uint8_t version() const { return version_; }
    int lastUpdateYear() const { return lastUpdate_[0] + 1900; }
    int lastUpdateMonth() const { return lastUpdate_[1]; }
    int lastUpdateDay() const { return lastUpdate_[2]; }
    std::uint32_t headerRecordCount() const { return headerRecordCount_; }
    std::uint32_t recordCount() const { return recordCount_; }
    // Whether the records end at a record of NUL bytes only, before the header's count and
    // the file's size would end them.
    bool endsAtReservedSpace() const { return endsAtReservedSpace_; }
    std::uint16_t headerLength() const { return headerLength_; }
    std::uint16_t recordLength() const { return recordLength_; }
    // 1 + the sum of the field widths: the record length that the descriptors describe.
    std::size_t descriptorRecordLength() const { return descriptorRecordLength_; }
    // Empty when the header's record length matches the field descriptors.
    const std::string& recordLengthProblem() const { return recordLengthProblem_; }
    std::uint64_t fileSize() const { return fileSize_; }
    const std::vector<DbfFieldDescriptor>& fields() const { return fields_; }
    DbfFileMark mark() const;
    // By name, ignoring ASCII letter case; -1 when absent.
    int fieldIndex(std::string_view name) const;

    // Reads the records [first, first + count) into buffer, record after record; returns how
    // many whole records were read (fewer if the file shrank meanwhile).
    std::uint32_t readRecords(std::uint32_t first, std::uint32_t count,
                              std::vector<char>& buffer) const;

private:
    explicit DbfFile(ReadOnlyFile file) : file_(std::move(file)) {}
    void parseHeader(std::uint32_t recordsWritten);
    std::uint32_t countBeforeReservedSpace(std::uint32_t first, std::uint32_t candidates) const;

    ReadOnlyFile file_;
    std::uint8_t version_ = 0;
    std::uint8_t lastUpdate_[3] = {};
    std::uint32_t headerRecordCount_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
    std::size_t descriptorRecordLength_ = 0;
    std::string recordLengthProblem_;
    bool endsAtReservedSpace_ = false;
    std::uint64_t fileSize_ = 0;
    std::vector<DbfFieldDescriptor> fields_;
};

}  // namespace clavix
