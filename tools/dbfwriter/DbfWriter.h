#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace clavix::tools {

struct DbfFieldSpec {
    std::string name;  // up to 11 chars, NUL-padded in the 11-byte name slot (dBase uses 10)
    char type;         // 'C', 'N', 'F', 'D', 'L', 'I', 'M', ...
    int width;         // 0..255
    int decimals = 0;  // 0..255
};

// Builds dBase III table images for tests, benchmarks and demo data. Anything that fits its
// byte slot is accepted (an 11-char name, width 0), so tests can also build odd descriptors.
class DbfWriter {
public:
    // Throws std::invalid_argument when a name, width or decimals does not fit its slot or
    // the header or record length would not fit 16 bits.
    explicit DbfWriter(std::vector<DbfFieldSpec> fields);

    // One stored text per field, already in stored form; each is cut or blank-padded on the
    // right to the field's width (no alignment done here). Missing trailing values = blanks.
    // Throws std::invalid_argument when there are more values than fields.
    void addRecord(const std::vector<std::string>& storedValues, bool deleted = false);
    void addRawRecord(const std::string& bytes);  // whole record incl. deletion flag, unchecked

    void setVersion(std::uint8_t version);  // default 0x03
    // Default 2026-01-01. Throws std::invalid_argument unless year is 1900..2155 and month
    // and day fit a byte; out-of-calendar values such as month 13 are kept as given.
    void setLastUpdate(int year, int month, int day);
    void setHeaderRecordCount(std::uint32_t count);  // override the count written in the header
    void setEndMarker(bool on);                      // default true: trailing 0x1A byte

    std::string bytes() const;  // the whole file image
    // Header, field descriptors and terminator: what precedes the first record; and what follows
    // the last one (the end marker, if on). Let a caller stream records to disk itself.
    std::string header() const;
    std::string trailer() const;
    void writeTo(const std::filesystem::path& path) const;  // throws std::runtime_error on failure

    std::size_t recordLength() const;  // 1 + sum of widths
    std::size_t recordCount() const;   // records added so far
    const std::vector<DbfFieldSpec>& fields() const { return fields_; }

private:
    std::vector<DbfFieldSpec> fields_;
    std::size_t recordLength_;
    std::string records_;
    std::size_t recordCount_ = 0;
    std::uint8_t version_ = 0x03;
    std::uint8_t updateYear_ = 126;
    std::uint8_t updateMonth_ = 1;
    std::uint8_t updateDay_ = 1;
    std::optional<std::uint32_t> headerRecordCount_;
    bool endMarker_ = true;
};

// Stored-form helpers (Windows-1252 bytes in, bytes out):
std::string dbfText(std::string_view text, int width);  // left-aligned, blank padded/cut
// Right-aligned like dBase ("%*.*f"), stars "****" when it does not fit or is not finite.
std::string dbfNumber(double value, int width, int decimals);
std::string dbfInteger(long long value, int width);  // right-aligned, stars when it does not fit
// Overwrites the record count in the header of a table file open for writing, as a program
// appending to it in place does; flushed. Throws std::runtime_error when it cannot.
void writeHeaderRecordCount(std::ostream& file, std::uint32_t records);
// "YYYYMMDD" from the numbers as given, so tests can store impossible dates like month 13.
std::string dbfDate(int year, int month, int day);

}  // namespace clavix::tools
