/*
 * Gives each record of a column a dense rank of its value among the column's distinct values: 1
 * for the smallest, and 0 for a null or a kind that is not ranked. Text columns rank their pool
 * codes by compareStoredTexts. Number, date and small integer columns rank through a bitmap when
 * the keys are whole and lie in a narrow span, and through a sorted list otherwise. extendRanks
 * updates the ranks for appended records, moving old ranks past new values, and distinctValues
 * uses the same orderings for filter lists.
 */
#include "ColumnRanks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "ValueComparison.h"

namespace clavix {

namespace {

// Whole-number keys within this span are ranked through a bitmap of the span: the usual case
// for stations, days, order and transaction numbers, and linear in the record count.
constexpr double kBitmapSpan = double{1 << 24};

// rankOfCode holds 1-based ranks indexed by pool code; sortedCodes lists the codes that records
// hold in text order, so sortedCodes[r - 1] is the code of rank r.
struct TextOrder {
    std::vector<std::uint32_t> rankOfCode;  // 0 for a code no record holds
    std::vector<std::uint32_t> sortedCodes;
    bool hasNull = false;
};

TextOrder textOrder(const Column& column, std::size_t rowCount) {
    const TextPool& pool = column.pool();
    // Only codes held by the first rowCount records are ranked; pool texts that no record uses
    // take no rank.
    std::vector<std::uint8_t> present(pool.size(), 0);
    TextOrder order;
    column.textCodes().visit([&](const auto& codes) {
        for (std::size_t row = 0; row < rowCount; ++row) {
            const std::uint32_t code = codes[row];
            if (code == Column::kNullCode) {
                order.hasNull = true;
            } else {
                present[code] = 1;
            }
        }
    });
    for (std::uint32_t code = 0; code < pool.size(); ++code) {
        if (present[code] != 0) {
            order.sortedCodes.push_back(code);
        }
    }
    std::sort(order.sortedCodes.begin(), order.sortedCodes.end(),
              [&pool](std::uint32_t a, std::uint32_t b) {
                  return compareStoredTexts(pool.at(a), pool.at(b)) < 0;
              });
    // Example: pool codes 0 "b", 1 "a" and 2, held by no record, give sortedCodes {1, 0} and
    // rankOfCode {2, 1, 0}.
    order.rankOfCode.assign(pool.size(), 0);
    for (std::size_t i = 0; i < order.sortedCodes.size(); ++i) {
        order.rankOfCode[order.sortedCodes[i]] = static_cast<std::uint32_t>(i + 1);
    }
    return order;
}

// Calls f(row, key) for every non-null record, keys as doubles (dates as day numbers). Whole
// words of non-null records run without a test per record.
template <typename Values, typename F>
void forEachKey(const Values& data, const RowMask& nulls, F&& f) {
    const auto& nullWords = nulls.words();
    // Rows run from 0 up to the mask's size, and data must hold at least that many. Each 64-row
    // word of the mask is read once, and a word of zero skips the bit test for its rows.
    for (std::size_t w = 0; w < nullWords.size(); ++w) {
        const std::size_t base = w * 64;
        const std::size_t end = std::min(base + 64, nulls.size());
        const std::uint64_t nullWord = nullWords[w];
        for (std::size_t row = base; row < end; ++row) {
            if (nullWord == 0 || ((nullWord >> (row - base)) & 1u) == 0) {
                f(row, static_cast<double>(data[row]));
            }
        }
    }
}

template <typename F>
void forEachKey(const Column& column, const RowMask& nulls, F&& f) {
    switch (column.kind()) {
        case FieldKind::SmallInt:
            // Small integers and day numbers are read directly; other kinds reach their numbers
            // through visit over the column's storage.
            return forEachKey(column.smallInts(), nulls, f);
        case FieldKind::Date:
            return forEachKey(column.dayNumbers(), nulls, f);
        default:
            return column.numbers().visit(
                [&](const auto& numbers) { forEachKey(numbers, nulls, f); });
    }
}

// Number, date and small integer columns.
class NumberKeys {
public:
    NumberKeys(const Column& column, const RowMask& nulls) : column_(column), nulls_(nulls) {
        // The first pass finds min and max and whether every key is finite. The bitmap needs a
        // finite span below kBitmapSpan and whole keys, which buildBitmap checks. With no non-null
        // key, neither structure is built and every rank stays 0.
        bool any = false;
        bool finite = true;
        forEachKey(column_, nulls_, [&](std::size_t, double key) {
            any = true;
            min_ = std::min(min_, key);
            max_ = std::max(max_, key);
            finite = finite && std::isfinite(key);
        });
        hasNull_ = nulls_.count() > 0;
        if (any && finite && max_ - min_ < kBitmapSpan && buildBitmap()) {
            useBitmap_ = true;
        } else if (any) {
            buildSorted();
        }
    }

    bool hasNull() const { return hasNull_; }

    static bool keyLess(double a, double b) {
        // NaN cannot come from a table file; placed last it keeps the order strict all the same.
        return a < b || (std::isnan(b) && !std::isnan(a));
    }

    std::vector<double> sortedDistinct() const {
        if (!useBitmap_) {
            return sorted_;
        }
        std::vector<double> keys;
        keys.reserve(distinctCount_);
        for (std::size_t w = 0; w < bits_.size(); ++w) {
            // word &= word - 1 clears the lowest set bit and countr_zero gives its position, so
            // set bits are visited in ascending order: bit 3 of word 1 is offset 67, which is key
            // min + 67.
            for (std::uint64_t word = bits_[w]; word != 0; word &= word - 1) {
                const auto offset = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
                keys.push_back(min_ + static_cast<double>(offset));
            }
        }
        return keys;
    }

    ColumnRanks ranks() const {
        ColumnRanks result;
        result.ranks.assign(nulls_.size(), 0);
        forEachKey(column_, nulls_,
                   [&](std::size_t row, double key) { result.ranks[row] = rankOf(key); });
        result.maxRank = distinctCount_;
        return result;
    }

private:
    // False when a key is no whole number; the sorted list serves then.
    bool buildBitmap() {
        // Example: keys 100, 103 and 170 give a span of 71 slots in 2 words; slots 0 and 3 are set
        // in word 0, and slot 70 is bit 6 of word 1.
        const auto span = static_cast<std::size_t>(max_ - min_) + 1;
        bits_.assign((span + 63) / 64, 0);
        bool whole = true;
        forEachKey(column_, nulls_, [&](std::size_t, double key) {
            const double offset = key - min_;
            const auto slot = static_cast<std::size_t>(offset);
            // A key with a fraction truncates to a slot that differs from its offset, and the
            // bitmap is then dropped.
            whole = whole && static_cast<double>(slot) == offset;
            bits_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
        });
        if (!whole) {
            bits_.clear();
            return false;
        }
        wordRanks_.resize(bits_.size());
        std::uint32_t before = 0;
        // wordRanks_ holds the count of set bits in all words before each word: {0, 2} for the
        // example.
        for (std::size_t w = 0; w < bits_.size(); ++w) {
            wordRanks_[w] = before;
            before += static_cast<std::uint32_t>(std::popcount(bits_[w]));
        }
        distinctCount_ = before;
        return true;
    }

    void buildSorted() {
        forEachKey(column_, nulls_, [&](std::size_t, double key) { sorted_.push_back(key); });
        std::sort(sorted_.begin(), sorted_.end(), keyLess);
        // After sorting, neighbours a <= b are equal exactly when a is not less than b, which is
        // the test unique needs.
        sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                                  [](double a, double b) { return !keyLess(a, b); }),
                      sorted_.end());
        distinctCount_ = static_cast<std::uint32_t>(sorted_.size());
    }

    std::uint32_t rankOf(double key) const {
        if (useBitmap_) {
            // The rank is the number of bits set below the key's slot, in earlier words and in its
            // own, plus one. For key 170, word 1 has no bit below bit 6, so the rank is 2 + 0 + 1
            // = 3.
            const auto offset = static_cast<std::size_t>(key - min_);
            const std::uint64_t below =
                bits_[offset >> 6] & ((std::uint64_t{1} << (offset & 63)) - 1);
            return wordRanks_[offset >> 6] + static_cast<std::uint32_t>(std::popcount(below)) + 1;
        }
        // lower_bound lands on the key itself, since every key of the column is in sorted_, giving
        // its position plus one.
        const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), key, keyLess);
        return static_cast<std::uint32_t>(found - sorted_.begin()) + 1;
    }

    const Column& column_;
    const RowMask& nulls_;
    bool hasNull_ = false;
    bool useBitmap_ = false;
    double min_ = std::numeric_limits<double>::infinity();
    double max_ = -std::numeric_limits<double>::infinity();
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint32_t> wordRanks_;
    std::vector<double> sorted_;
    std::uint32_t distinctCount_ = 0;
};

// Only these four kinds are ranked; any other kind gets rank 0 for every row.
bool isRankable(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::SmallInt || kind == FieldKind::Float ||
           kind == FieldKind::Date;
}

}  // namespace

ColumnRanks rankColumn(const Column& column, const RowMask& nulls) {
    const std::size_t rowCount = nulls.size();
    // An unranked column gets zeros, with maxRank left at its default and no keys or codes.
    if (!isRankable(column.kind())) {
        ColumnRanks unranked;
        unranked.ranks.assign(rowCount, 0);
        return unranked;
    }
    if (column.kind() != FieldKind::String) {
        // Number kinds keep their sorted distinct keys in result.keys, which extendNumberRanks
        // searches and extends.
        const NumberKeys keys(column, nulls);
        ColumnRanks result = keys.ranks();
        result.keys = keys.sortedDistinct();
        return result;
    }
    TextOrder order = textOrder(column, rowCount);
    ColumnRanks result;
    result.ranks.resize(rowCount);
    column.textCodes().visit([&](const auto& codes) {
        for (std::size_t row = 0; row < rowCount; ++row) {
            const std::uint32_t code = codes[row];
            result.ranks[row] = code == Column::kNullCode ? 0 : order.rankOfCode[code];
        }
    });
    result.maxRank = static_cast<std::uint32_t>(order.sortedCodes.size());
    // Text ranks keep the ordered codes and the code-to-rank table for extendTextRanks.
    result.codes = std::move(order.sortedCodes);
    result.rankOfCode = std::move(order.rankOfCode);
    return result;
}

namespace {

// Merges new values into the ranked ones, given as sorted lists of distinct values that hold
// none of the ranked ones, and moves every record's rank past the new values below its own.
template <typename T, typename Less>
void insertRanked(ColumnRanks& ranks, std::vector<T>& ranked, const std::vector<T>& fresh,
                  Less less) {
    if (fresh.empty()) {
        return;
    }
    // moved maps an old rank to its new one: the rank plus the count of fresh values below its
    // value, found in one pass because both lists are sorted. moved[0] stays 0, so nulls keep rank
    // 0. Example: ranked {10, 20, 30} and fresh {15, 35} give moved {0, 1, 3, 4} and merged {10,
    // 15, 20, 30, 35}.
    std::vector<std::uint32_t> moved(ranked.size() + 1, 0);
    std::size_t below = 0;
    for (std::size_t rank = 1; rank <= ranked.size(); ++rank) {
        while (below < fresh.size() && less(fresh[below], ranked[rank - 1])) {
            ++below;
        }
        moved[rank] = static_cast<std::uint32_t>(rank + below);
    }
    // Only ranks already present are moved; callers append the ranks of new rows afterwards.
    for (std::uint32_t& rank : ranks.ranks) {
        rank = moved[rank];
    }
    std::vector<T> merged;
    merged.reserve(ranked.size() + fresh.size());
    std::merge(ranked.begin(), ranked.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
               less);
    ranked = std::move(merged);
    ranks.maxRank = static_cast<std::uint32_t>(ranked.size());
}

void extendNumberRanks(ColumnRanks& ranks, const Column& column, std::size_t first,
                       std::size_t recordCount) {
    const auto keyOf = [&column](std::size_t row) {
        switch (column.kind()) {
            case FieldKind::SmallInt:
                return static_cast<double>(column.smallInt(row));
            case FieldKind::Date:
                return static_cast<double>(column.dayNumbers()[row]);
            default:
                return column.number(row);
        }
    };
    std::vector<double> fresh;
    // Fresh keys are the non-null keys of new rows that are not yet in keys; once sorted and made
    // distinct, they meet insertRanked's terms.
    for (std::size_t row = first; row < recordCount; ++row) {
        const double key = keyOf(row);
        if (!column.isNull(row) &&
            !std::binary_search(ranks.keys.begin(), ranks.keys.end(), key, NumberKeys::keyLess)) {
            fresh.push_back(key);
        }
    }
    std::sort(fresh.begin(), fresh.end(), NumberKeys::keyLess);
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](double a, double b) { return !NumberKeys::keyLess(a, b); }),
                fresh.end());
    insertRanked(ranks, ranks.keys, fresh, NumberKeys::keyLess);
    // After the merge every non-null new key is in keys, so lower_bound finds it exactly.
    for (std::size_t row = first; row < recordCount; ++row) {
        const auto found =
            std::lower_bound(ranks.keys.begin(), ranks.keys.end(), keyOf(row), NumberKeys::keyLess);
        ranks.ranks.push_back(
            column.isNull(row) ? 0 : static_cast<std::uint32_t>(found - ranks.keys.begin()) + 1);
    }
}

void extendTextRanks(ColumnRanks& ranks, const Column& column, std::size_t first,
                     std::size_t recordCount) {
    const TextPool& pool = column.pool();
    const TextCodes& codes = column.textCodes();
    // The pool may have grown since ranking; codes added since then get 0, which marks them as
    // unranked.
    ranks.rankOfCode.resize(pool.size(), 0);
    std::vector<std::uint32_t> fresh;
    for (std::size_t row = first; row < recordCount; ++row) {
        const std::uint32_t code = codes[row];
        if (code != Column::kNullCode && ranks.rankOfCode[code] == 0) {
            fresh.push_back(code);
        }
    }
    // Sorting by code first lets unique drop repeats; the second sort puts the fresh codes in text
    // order for the merge.
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    const auto textLess = [&pool](std::uint32_t a, std::uint32_t b) {
        return compareStoredTexts(pool.at(a), pool.at(b)) < 0;
    };
    std::sort(fresh.begin(), fresh.end(), textLess);
    if (!fresh.empty()) {
        insertRanked(ranks, ranks.codes, fresh, textLess);
        // Merging shifts ranks, so the whole code-to-rank table is rebuilt from the merged order.
        for (std::size_t i = 0; i < ranks.codes.size(); ++i) {
            ranks.rankOfCode[ranks.codes[i]] = static_cast<std::uint32_t>(i + 1);
        }
    }
    for (std::size_t row = first; row < recordCount; ++row) {
        const std::uint32_t code = codes[row];
        ranks.ranks.push_back(code == Column::kNullCode ? 0 : ranks.rankOfCode[code]);
    }
}

}  // namespace

void extendRanks(ColumnRanks& ranks, const Column& column, std::size_t first,
                 std::size_t recordCount) {
    // Ranks from first on are dropped and recomputed. first cannot pass the number of ranks
    // already held, so no row is skipped. recordCount is capped at the rows the column holds.
    ranks.ranks.resize(std::min(first, ranks.ranks.size()));
    first = ranks.ranks.size();
    recordCount = std::min(recordCount, column.rowCount());
    if (!isRankable(column.kind())) {
        ranks.ranks.resize(recordCount, 0);
    } else if (column.kind() == FieldKind::String) {
        extendTextRanks(ranks, column, first, recordCount);
    } else {
        extendNumberRanks(ranks, column, first, recordCount);
    }
}

DistinctValues distinctValues(const Column& column, const RowMask& nulls) {
    const std::size_t rowCount = nulls.size();
    DistinctValues result;
    switch (column.kind()) {
        case FieldKind::String: {
            const TextOrder order = textOrder(column, rowCount);
            result.hasNull = order.hasNull;
            result.values.reserve(order.sortedCodes.size());
            for (const std::uint32_t code : order.sortedCodes) {
                result.values.push_back(Value::text(column.pool().at(code)));
            }
            return result;
        }
        case FieldKind::SmallInt:
        case FieldKind::Float:
        case FieldKind::Date: {
            const NumberKeys keys(column, nulls);
            result.hasNull = keys.hasNull();
            const std::vector<double> sorted = keys.sortedDistinct();
            result.values.reserve(sorted.size());
            for (const double key : sorted) {
                // Keys were held as doubles; here they become values of the column's kind again.
                if (column.kind() == FieldKind::SmallInt) {
                    result.values.push_back(Value::smallInt(static_cast<std::int16_t>(key)));
                } else if (column.kind() == FieldKind::Date) {
                    result.values.push_back(
                        Value::date(Date::fromDayNumber(static_cast<std::int32_t>(key))));
                } else {
                    result.values.push_back(Value::number(key));
                }
            }
            return result;
        }
        default:
            // Other kinds list no values, and any row at all marks the column as having blanks.
            result.hasNull = rowCount > 0;
            return result;
    }
}

}  // namespace clavix
