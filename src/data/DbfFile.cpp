/*
 * Reads an xBase table file: parseHeader decodes the 32-byte header and the 32-byte field
 * descriptors, giving each field its offset within a record, then fixes the record count once.
 * readRecords later reads whole records up to that count. open and fromFile refuse a header whose
 * record length disagrees with the descriptors, while inspect keeps such a table, with no records,
 * so that it can be described. Every layout failure is a DbfFormatError.
 */
#include "DbfFile.h"

#include <algorithm>
#include <cstring>

#include "TextRules.h"

namespace clavix {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kDescriptorTerminator = 0x0D;

// Header numbers are little-endian.
std::uint16_t readU16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t readU32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::optional<DbfFile> DbfFile::open(const std::filesystem::path& path,
                                     std::uint32_t recordsWritten) {
    auto file = ReadOnlyFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    return fromFile(std::move(*file), recordsWritten);
}

DbfFile DbfFile::fromFile(ReadOnlyFile file, std::uint32_t recordsWritten) {
    DbfFile table(std::move(file));
    table.parseHeader(recordsWritten);
    // Reading by either length would show fields cut in the wrong places as if they were data.
    if (!table.recordLengthProblem_.empty()) {
        throw DbfFormatError(table.recordLengthProblem_);
    }
    return table;
}

std::optional<DbfFile> DbfFile::inspect(const std::filesystem::path& path) {
    auto file = ReadOnlyFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    DbfFile table(std::move(*file));
    table.parseHeader(0);
    return table;
}

// Header bytes: 0 is the version, 1-3 the last update, 4-7 the record count, 8-9 the header length
// and 10-11 the record length.
void DbfFile::parseHeader(std::uint32_t recordsWritten) {
    fileSize_ = file_.size();
    unsigned char header[kHeaderSize];
    if (fileSize_ < kHeaderSize ||
        file_.readAt(0, {reinterpret_cast<char*>(header), kHeaderSize}) != kHeaderSize) {
        throw DbfFormatError("the file is shorter than a table header (32 bytes)");
    }
    version_ = header[0];
    std::copy(header + 1, header + 4, lastUpdate_);
    headerRecordCount_ = readU32(header + 4);
    headerLength_ = readU16(header + 8);
    recordLength_ = readU16(header + 10);

    // dBase 7 tables use 48-byte field descriptors, a layout the POS never writes.
    if ((version_ & 0x07) == 0x04) {
        throw DbfFormatError("dBase 7 tables are not supported");
    }
    // The header must hold at least the 32 fixed bytes plus the descriptor terminator, and cannot
    // be longer than the file.
    if (headerLength_ < kHeaderSize + 1 || headerLength_ > fileSize_) {
        throw DbfFormatError("the header length does not fit the file");
    }
    if (recordLength_ < 1) {
        throw DbfFormatError("the record length is 0");
    }

    std::vector<char> descriptors(headerLength_ - kHeaderSize);
    if (file_.readAt(kHeaderSize, descriptors) != descriptors.size()) {
        throw DbfFormatError("the field descriptors are truncated");
    }
    // Offsets start at 1, as byte 0 of each record is the deletion flag.
    std::size_t offset = 1;
    std::size_t at = 0;
    for (;;) {
        if (at >= descriptors.size()) {
            throw DbfFormatError("the field descriptors have no terminator");
        }
        if (static_cast<unsigned char>(descriptors[at]) == kDescriptorTerminator) {
            break;
        }
        // A descriptor cut short by the header's end counts as a missing terminator.
        if (at + kDescriptorSize > descriptors.size()) {
            throw DbfFormatError("the field descriptors have no terminator");
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(descriptors.data() + at);
        DbfFieldDescriptor field;
        // The name fills at most 11 bytes and ends at the first NUL.
        const auto nameLength = static_cast<std::size_t>(std::find(bytes, bytes + 11, 0) - bytes);
        field.name.assign(reinterpret_cast<const char*>(bytes), nameLength);
        field.type = static_cast<char>(bytes[11]);
        field.width = bytes[16];
        field.decimals = bytes[17];
        // Clipper stores the width of a long text field's high byte in the decimal count.
        if (field.type == 'C' && field.decimals > 0) {
            // Example: a width byte of 44 with decimals 1 gives a width of 300.
            field.width += field.decimals * 256;
            field.decimals = 0;
        }
        field.offset = offset;
        // kind may stay empty, and DiskTable::bindFields refuses a binding to such a field.
        field.kind = kindOfFileField(field.type, field.width, field.decimals);
        offset += static_cast<std::size_t>(field.width);
        fields_.push_back(std::move(field));
        at += kDescriptorSize;
    }
    descriptorRecordLength_ = offset;
    // On a mismatch recordCount_ stays 0, so readRecords returns nothing for an inspected table.
    if (descriptorRecordLength_ != recordLength_) {
        recordLengthProblem_ = "the header's record length (" + std::to_string(recordLength_) +
                               ") differs from the field descriptors' (" +
                               std::to_string(descriptorRecordLength_) + ")";
        return;
    }

    // Example: a 1000-byte file with a 98-byte header and 50-byte records holds 18 whole records;
    // a trailing partial record is ignored.
    const std::uint64_t wholeRecords = (fileSize_ - headerLength_) / recordLength_;
    const auto candidates =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(headerRecordCount_, wholeRecords));
    // Records below recordsWritten are taken as data without scanning; the scan for an all-NUL
    // record starts there.
    recordCount_ = countBeforeReservedSpace(std::min(recordsWritten, candidates), candidates);
    endsAtReservedSpace_ = recordCount_ < candidates;
}

std::uint32_t DbfFile::countBeforeReservedSpace(std::uint32_t from,
                                                std::uint32_t candidates) const {
    constexpr std::size_t kScanBytes = 1 << 20;
    // Reads about 1 MiB per block, so 100-byte records give 10485 records per read.
    const auto perBlock =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kScanBytes / recordLength_));
    std::vector<char> block;
    for (std::uint32_t first = from; first < candidates; first += perBlock) {
        const std::uint32_t wanted = std::min(perBlock, candidates - first);
        block.resize(static_cast<std::size_t>(wanted) * recordLength_);
        const std::size_t got =
            file_.readAt(headerLength_ + static_cast<std::uint64_t>(first) * recordLength_, block) /
            recordLength_;
        for (std::size_t r = 0; r < got; ++r) {
            const char* record = block.data() + r * recordLength_;
            // A stored record starts with its deletion flag, a blank or "*", never NUL.
            if (record[0] == '\0' &&
                std::all_of(record, record + recordLength_, [](char c) { return c == '\0'; })) {
                return first + static_cast<std::uint32_t>(r);
            }
        }
        // A short read means the file ended sooner, so the count stops after the last whole record
        // read.
        if (got < wanted) {
            return first + static_cast<std::uint32_t>(got);
        }
    }
    return candidates;
}

DbfFileMark DbfFile::mark() const {
    return {file_.identity(), version_, headerLength_, recordLength_, fields_};
}

// Linear search; if two names are equal apart from case, the first wins.
int DbfFile::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (equalsIgnoringAsciiCase(fields_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint32_t DbfFile::readRecords(std::uint32_t first, std::uint32_t count,
                                   std::vector<char>& buffer) const {
    // A start at or past the count empties the buffer.
    if (first >= recordCount_) {
        buffer.clear();
        return 0;
    }
    count = std::min(count, recordCount_ - first);
    buffer.resize(static_cast<std::size_t>(count) * recordLength_);
    const std::uint64_t offset = headerLength_ + static_cast<std::uint64_t>(first) * recordLength_;
    const std::size_t got = file_.readAt(offset, buffer);
    // Example: first 5, count 10 and recordCount 8 clamp count to 3; a short read then drops any
    // partial record from the buffer.
    const auto whole = static_cast<std::uint32_t>(got / recordLength_);
    buffer.resize(static_cast<std::size_t>(whole) * recordLength_);
    return whole;
}

}  // namespace clavix
