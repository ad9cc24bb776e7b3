#include "DbfFile.h"

#include <algorithm>
#include <cstring>

#include "TextRules.h"

namespace clavix {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kDescriptorTerminator = 0x0D;

std::uint16_t readU16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t readU32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::optional<DbfFile> DbfFile::open(const std::filesystem::path& path) {
    auto file = ReadOnlyFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    return fromFile(std::move(*file));
}

DbfFile DbfFile::fromFile(ReadOnlyFile file) {
    DbfFile table(std::move(file));
    table.parseHeader();
    return table;
}

void DbfFile::parseHeader() {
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
    std::size_t offset = 1;
    std::size_t at = 0;
    for (;;) {
        if (at >= descriptors.size()) {
            throw DbfFormatError("the field descriptors have no terminator");
        }
        if (static_cast<unsigned char>(descriptors[at]) == kDescriptorTerminator) {
            break;
        }
        if (at + kDescriptorSize > descriptors.size()) {
            throw DbfFormatError("the field descriptors have no terminator");
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(descriptors.data() + at);
        DbfFieldDescriptor field;
        const auto nameLength = static_cast<std::size_t>(std::find(bytes, bytes + 11, 0) - bytes);
        field.name.assign(reinterpret_cast<const char*>(bytes), nameLength);
        field.type = static_cast<char>(bytes[11]);
        field.width = bytes[16];
        field.decimals = bytes[17];
        // Clipper stores the width of a long text field's high byte in the decimal count.
        if (field.type == 'C' && field.decimals > 0) {
            field.width += field.decimals * 256;
            field.decimals = 0;
        }
        field.offset = offset;
        field.kind = kindOfFileField(field.type, field.width, field.decimals);
        offset += static_cast<std::size_t>(field.width);
        if (offset > recordLength_) {
            throw DbfFormatError("the field widths sum past the record length");
        }
        fields_.push_back(std::move(field));
        at += kDescriptorSize;
    }

    const std::uint64_t wholeRecords = (fileSize_ - headerLength_) / recordLength_;
    recordCount_ =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(headerRecordCount_, wholeRecords));
}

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
    if (first >= recordCount_) {
        buffer.clear();
        return 0;
    }
    count = std::min(count, recordCount_ - first);
    buffer.resize(static_cast<std::size_t>(count) * recordLength_);
    const std::uint64_t offset = headerLength_ + static_cast<std::uint64_t>(first) * recordLength_;
    const std::size_t got = file_.readAt(offset, buffer);
    const auto whole = static_cast<std::uint32_t>(got / recordLength_);
    buffer.resize(static_cast<std::size_t>(whole) * recordLength_);
    return whole;
}

}  // namespace clavix
