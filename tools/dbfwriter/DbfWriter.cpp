/*
 * Builds a dBASE table image in memory. The constructor checks that every field descriptor fits
 * its byte and 16-bit slots and computes the record length. addRecord lays each stored value into
 * its field's width after a deletion flag byte, and records accumulate in one string. header()
 * lays out the 32-byte header, a 32-byte descriptor per field and the 0x0D terminator, with the
 * record count taken from the records added unless it has been set. bytes() joins header, records
 * and an optional 0x1A end marker, writeTo saves that image, and the free helpers format single
 * values at a given width.
 */
#include "DbfWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "StoredForm.h"

namespace clavix::tools {

namespace {

constexpr std::size_t headerSize = 32;
constexpr std::size_t descriptorSize = 32;
// A field name takes at most 11 bytes of its descriptor; the rest of the slot stays zero, because
// header() starts from a string of zero bytes.
constexpr std::size_t nameSlotSize = 11;
constexpr char headerTerminator = 0x0D;
constexpr char endOfFile = 0x1A;

bool fitsByte(int value) {
    return value >= 0 && value <= 255;
}

void requireWidth(int width) {
    if (width < 0) {
        throw std::invalid_argument("negative DBF field width");
    }
}

// Header length and record length each occupy 16 bits. For example, 2047 fields need 32 + 32*2047
// + 1 = 65537 header bytes, which is over 65535 and refused, while 2046 fields give 65505 and
// pass.
std::size_t checkedRecordLength(const std::vector<DbfFieldSpec>& fields) {
    if (headerSize + descriptorSize * fields.size() + 1 >
        std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument("too many DBF fields for a 16-bit header length");
    }
    // The record length starts at 1 for the deletion flag byte; widths of 10 and 8 then give 1 +
    // 10 + 8 = 19.
    std::size_t length = 1;
    for (const DbfFieldSpec& field : fields) {
        if (field.name.size() > nameSlotSize || !fitsByte(field.width) ||
            !fitsByte(field.decimals)) {
            throw std::invalid_argument("DBF field '" + field.name +
                                        "' does not fit its descriptor");
        }
        length += static_cast<std::size_t>(field.width);
    }
    if (length > std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument("DBF record length does not fit 16 bits");
    }
    return length;
}

// Low byte first; for example, 300 (0x012C) in 2 bytes is written as 0x2C, then 0x01.
void putLittleEndian(std::string& out, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

}  // namespace

DbfWriter::DbfWriter(std::vector<DbfFieldSpec> fields)
    : fields_(std::move(fields)), recordLength_(checkedRecordLength(fields_)) {}

void DbfWriter::addRecord(const std::vector<std::string>& storedValues, bool deleted) {
    // Fewer values than fields is allowed; the remaining fields keep the spaces the record starts
    // with.
    if (storedValues.size() > fields_.size()) {
        throw std::invalid_argument("more DBF values than fields");
    }
    std::string record(recordLength_, ' ');
    // The first byte marks the record: '*' for deleted, a space for live.
    record[0] = deleted ? '*' : ' ';
    std::size_t offset = 1;
    for (std::size_t i = 0; i < storedValues.size(); ++i) {
        putText(record.data() + offset, storedValues[i], fields_[i].width);
        // The offset advances by the full field width whether or not the value fills the field, so
        // each field starts at a fixed position.
        offset += static_cast<std::size_t>(fields_[i].width);
    }
    addRawRecord(record);
}

// The bytes are appended as given, and the count goes up by one for each call, whatever the
// length.
void DbfWriter::addRawRecord(const std::string& bytes) {
    records_ += bytes;
    ++recordCount_;
}

void DbfWriter::setVersion(std::uint8_t version) {
    version_ = version;
}

void DbfWriter::setLastUpdate(int year, int month, int day) {
    // The year is stored in one byte as an offset from 1900, so only 1900 to 2155 fit (2000 is
    // stored as 100); month and day need only fit 0 to 255.
    if (year < 1900 || year > 1900 + 255 || !fitsByte(month) || !fitsByte(day)) {
        throw std::invalid_argument("DBF last-update date does not fit its bytes");
    }
    updateYear_ = static_cast<std::uint8_t>(year - 1900);
    updateMonth_ = static_cast<std::uint8_t>(month);
    updateDay_ = static_cast<std::uint8_t>(day);
}

// Once set, this count is written at offset 4 in place of the number of records actually added.
void DbfWriter::setHeaderRecordCount(std::uint32_t count) {
    headerRecordCount_ = count;
}

void DbfWriter::setEndMarker(bool on) {
    endMarker_ = on;
}

std::string DbfWriter::header() const {
    // For example, two fields give 32 + 2*32 + 1 = 97 header bytes.
    const std::size_t headerLength = headerSize + descriptorSize * fields_.size() + 1;
    std::string out(headerLength, '\0');
    out[0] = static_cast<char>(version_);
    out[1] = static_cast<char>(updateYear_);
    out[2] = static_cast<char>(updateMonth_);
    out[3] = static_cast<char>(updateDay_);
    const std::uint32_t count =
        headerRecordCount_.value_or(static_cast<std::uint32_t>(recordCount_));
    putLittleEndian(out, 4, count, 4);
    putLittleEndian(out, 8, static_cast<std::uint32_t>(headerLength), 2);
    putLittleEndian(out, 10, static_cast<std::uint32_t>(recordLength_), 2);
    std::size_t offset = headerSize;
    for (const DbfFieldSpec& field : fields_) {
        // Each descriptor holds the name from byte 0 without a terminator, the type at byte 11,
        // the width at 16 and the decimals at 17.
        out.replace(offset, field.name.size(), field.name);
        out[offset + 11] = field.type;
        out[offset + 16] = static_cast<char>(field.width);
        out[offset + 17] = static_cast<char>(field.decimals);
        offset += descriptorSize;
    }
    out[offset] = headerTerminator;
    return out;
}

std::string DbfWriter::trailer() const {
    return endMarker_ ? std::string(1, endOfFile) : "";
}

std::string DbfWriter::bytes() const {
    return header() + records_ + trailer();
}

void DbfWriter::writeTo(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string image = bytes();
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    file.close();
    // A failed open, write or close each leaves the stream failed, so this one check covers all of
    // them.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::size_t DbfWriter::recordLength() const {
    return recordLength_;
}

std::size_t DbfWriter::recordCount() const {
    return recordCount_;
}

std::string dbfText(std::string_view text, int width) {
    requireWidth(width);
    std::string out(static_cast<std::size_t>(width), ' ');
    putText(out.data(), text, width);
    return out;
}

std::string dbfNumber(double value, int width, int decimals) {
    requireWidth(width);
    if (decimals < 0) {
        throw std::invalid_argument("negative DBF decimals");
    }
    const auto size = static_cast<std::size_t>(width);
    // NaN and the infinities fill the field with '*'.
    if (!std::isfinite(value)) {
        return std::string(size, '*');
    }
    // Fixed notation of any double with up to 255 decimals fits: 309 digits, sign, point.
    std::array<char, 640> digits{};
    // For example, 3.14159 with 2 decimals gives "3.14", and at width 6 the result is
    // right-aligned as "  3.14".
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, decimals);
    const auto length = static_cast<std::size_t>(end - digits.data());
    // Text longer than the field is not cut short: 12345.6 with 2 decimals is "12345.60", 8
    // characters, so width 6 gives "******".
    if (error != std::errc() || length > size) {
        return std::string(size, '*');
    }
    return std::string(size - length, ' ') + std::string(digits.data(), length);
}

std::string dbfInteger(long long value, int width) {
    requireWidth(width);
    std::string out(static_cast<std::size_t>(width), ' ');
    putInteger(out.data(), value, width);
    return out;
}

// Patches the little-endian record count at offset 4 of a table already written, leaving the put
// position at offset 8.
void writeHeaderRecordCount(std::ostream& file, std::uint32_t records) {
    const char bytes[4] = {
        static_cast<char>(records & 0xFF), static_cast<char>((records >> 8) & 0xFF),
        static_cast<char>((records >> 16) & 0xFF), static_cast<char>(records >> 24)};
    file.seekp(4);
    file.write(bytes, sizeof bytes);
    file.flush();
    if (!file) {
        throw std::runtime_error("cannot write the table's record count");
    }
}

std::string dbfDate(int year, int month, int day) {
    // The length is measured first, because a five-digit or negative year makes the text longer
    // than 8 characters.
    const int length = std::snprintf(nullptr, 0, "%04d%02d%02d", year, month, day);
    // One extra byte holds snprintf's terminating null, and the resize below removes it.
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%04d%02d%02d", year, month, day);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace clavix::tools
