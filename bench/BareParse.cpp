/*
 * Maps a table file read-only and parses every field of every record into typed columns as cheaply
 * as one thread can. DbfFile supplies the header, the field list, offsets and widths, and
 * MappedFile supplies the bytes. bareParse picks one parse per field up front, then walks the
 * records in order. Plain right-aligned numbers and eight-digit dates take a hand-written path;
 * anything else goes through readSmallInt, readFloat or readDate.
 */
#include "BareParse.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "DbfFile.h"
#include "FieldReader.h"

namespace clavix::bench {

namespace {

// A whole file mapped read-only for as long as this lives.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            if (fd >= 0) {
                ::close(fd);
            }
            throw std::runtime_error("cannot open " + path.string());
        }
        size_ = static_cast<std::size_t>(info.st_size);
        // MAP_POPULATE faults every page in here, so the parse loop reads resident memory; the
        // descriptor can close at once because the mapping outlives it.
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED) {
            throw std::runtime_error("cannot map " + path.string());
        }
        bytes_ = static_cast<const char*>(mapped);
    }
    // Not copyable, so the mapping is unmapped exactly once.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { ::munmap(const_cast<char*>(bytes_), size_); }

    const char* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    const char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Right-aligned digits with an optional minus, as writers store numbers, up to `maxDigits` of
// them; anything else goes to the general reader.
template <typename Number, std::size_t maxDigits, typename General>
Number numberOf(std::string_view stored, General general) {
    std::size_t at = 0;
    while (at < stored.size() && stored[at] == ' ') {
        ++at;
    }
    const bool negative = at < stored.size() && stored[at] == '-';
    at += negative ? 1 : 0;
    const std::size_t digitsFrom = at;
    std::int64_t value = 0;
    for (; at < stored.size() && isDigit(stored[at]); ++at) {
        value = value * 10 + (stored[at] - '0');
    }
    // The fast path needs the digits to run to the field's end and to number from 1 to maxDigits,
    // which keeps the value inside Number: 4 digits give at most 9999, which fits int16. "  -42"
    // gives -42; "12.5", a blank field or five digits go to general, whose empty result becomes 0.
    if (at == stored.size() && at > digitsFrom && at - digitsFrom <= maxDigits) {
        return static_cast<Number>(negative ? -value : value);
    }
    return static_cast<Number>(general(stored).value_or(0));
}

int twoDigits(const char* text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// YYYYMMDD of digits as a day number; anything else (blank, invalid) through readDate.
std::int32_t dayNumberOf(std::string_view stored) {
    const char* text = stored.data();
    bool digits = stored.size() == 8;
    for (std::size_t i = 0; digits && i < 8; ++i) {
        digits = isDigit(text[i]);
    }
    if (digits) {
        // Two digit pairs make the year, so 20 and 26 give 2026.
        const int year = twoDigits(text) * 100 + twoDigits(text + 2);
        const int month = twoDigits(text + 4);
        const int day = twoDigits(text + 6);
        // Digits that name no real day, such as month 13, fall through to readDate like non-digit
        // text; a result that is not Valid is stored as day 0.
        if (Date::isValid(year, month, day)) {
            return Date::fromYmd(year, month, day).dayNumber();
        }
    }
    const StoredDate date = readDate(stored);
    return date.state == DateState::Valid ? date.date.dayNumber() : 0;
}

enum class Parse { Text, Date, SmallInt, Float };

}  // namespace

std::size_t bareParse(const std::filesystem::path& path) {
    const auto file = DbfFile::open(path);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    const MappedFile mapped(path);
    const std::size_t count = file->recordCount();
    const std::size_t recordLength = file->recordLength();
    // The reads below stay inside the mapping only if the header plus count whole records fits in
    // it; a file cut short since DbfFile read its header is refused.
    if (file->headerLength() + count * recordLength > mapped.size()) {
        throw std::runtime_error(path.string() + " shrank while it was opened");
    }
    const auto& fields = file->fields();
    std::vector<Parse> parses;
    std::vector<std::vector<std::string_view>> texts(fields.size());
    std::vector<std::vector<std::int32_t>> days(fields.size());
    std::vector<std::vector<std::int16_t>> smallInts(fields.size());
    std::vector<std::vector<double>> floats(fields.size());
    // The four column vectors are indexed by field, and only the one matching a field's parse is
    // sized, to the record count.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].type == 'C') {
            parses.push_back(Parse::Text);
            texts[f].resize(count);
        } else if (fields[f].type == 'D') {
            parses.push_back(Parse::Date);
            days[f].resize(count);
        } else if (fields[f].kind == FieldKind::SmallInt) {
            parses.push_back(Parse::SmallInt);
            smallInts[f].resize(count);
        } else {
            parses.push_back(Parse::Float);
            floats[f].resize(count);
        }
    }
    const char* record = mapped.bytes() + file->headerLength();
    for (std::size_t row = 0; row < count; ++row, record += recordLength) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const std::string_view stored(record + fields[f].offset,
                                          static_cast<std::size_t>(fields[f].width));
            switch (parses[f]) {
                case Parse::Text: {
                    std::size_t length = stored.size();
                    // Cuts trailing blanks only: "AB  " becomes the view "AB", and leading blanks
                    // stay.
                    while (length > 0 && stored[length - 1] == ' ') {
                        --length;
                    }
                    texts[f][row] = stored.substr(0, length);
                    break;
                }
                case Parse::Date:
                    days[f][row] = dayNumberOf(stored);
                    break;
                case Parse::SmallInt:
                    smallInts[f][row] = numberOf<std::int16_t, 4>(stored, readSmallInt);
                    break;
                case Parse::Float:
                    floats[f][row] = numberOf<double, 15>(stored, readFloat);
                    break;
            }
        }
    }
    // Keeps the columns from being optimised away; the text views point into the mapping, which is
    // unmapped when this returns.
    benchmark::DoNotOptimize(texts.data());
    benchmark::DoNotOptimize(days.data());
    benchmark::DoNotOptimize(smallInts.data());
    benchmark::DoNotOptimize(floats.data());
    return count;
}

}  // namespace clavix::bench
