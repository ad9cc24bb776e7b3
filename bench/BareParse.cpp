#include "BareParse.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "DbfFile.h"
#include "FieldReader.h"

namespace clavix::bench {

std::size_t bareParse(const std::filesystem::path& path) {
    const auto file = DbfFile::open(path);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    const auto& fields = file->fields();
    const std::size_t count = file->recordCount();
    std::vector<std::vector<double>> numbers(fields.size());
    std::vector<std::vector<std::int32_t>> days(fields.size());
    std::vector<std::vector<char>> texts(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].type == 'C') {
            texts[f].resize(count * static_cast<std::size_t>(fields[f].width));
        } else if (fields[f].type == 'D') {
            days[f].resize(count);
        } else {
            numbers[f].resize(count);
        }
    }
    std::vector<char> buffer;
    constexpr std::uint32_t kBlock = 10'000;
    for (std::uint32_t first = 0; first < count; first += kBlock) {
        const std::uint32_t read = file->readRecords(first, kBlock, buffer);
        for (std::uint32_t r = 0; r < read; ++r) {
            const std::size_t row = first + r;
            const char* record = buffer.data() + std::size_t{r} * file->recordLength();
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const std::string_view stored(record + fields[f].offset,
                                              static_cast<std::size_t>(fields[f].width));
                if (fields[f].type == 'C') {
                    const auto text = readText(stored);
                    std::copy(text.begin(), text.end(),
                              texts[f].begin() + static_cast<std::ptrdiff_t>(row * stored.size()));
                } else if (fields[f].type == 'D') {
                    days[f][row] = readDate(stored).date.dayNumber();
                } else if (fields[f].kind == FieldKind::SmallInt) {
                    numbers[f][row] = readSmallInt(stored).value_or(0);
                } else {
                    numbers[f][row] = readFloat(stored).value_or(0);
                }
            }
        }
    }
    benchmark::DoNotOptimize(texts.data());
    benchmark::DoNotOptimize(numbers.data());
    benchmark::DoNotOptimize(days.data());
    return count;
}

}  // namespace clavix::bench
