#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Column.h"
#include "Value.h"

namespace clavix {

// Each record's value in one column as a dense key, so that counting by value is an array
// look-up: 0 for null, then one key per distinct value. A text column's keys are its pool
// codes plus one; other kinds number their values as they first come. Records appended later
// keep the keys already given, and new values get new keys after them.
class RecordKeys {
public:
    // Keys every record of the column afresh; a column of no kind it knows keys all as null.
    void build(const Column* column, std::size_t recordCount);
    // Keys the records from `from` to recordCount again (a re-read last record, appended ones)
    // and keeps the others. The column must be the one built from.
    void extend(const Column* column, std::size_t from, std::size_t recordCount);

    const Column* column() const { return column_; }
    const std::vector<std::uint32_t>& keys() const { return keys_; }
    // One more than the highest key a record may have.
    std::size_t keySpace() const;
    // The value a key stands for; null for key 0.
    Value valueOf(std::uint32_t key) const;

private:
    std::uint32_t keyOf(const Column& column, std::size_t record, std::uint64_t bits);

    const Column* column_ = nullptr;
    std::vector<std::uint32_t> keys_;
    // For kinds other than text: the value of each key and the key of each value, by a
    // 64-bit form of the value (a small integer, a day number, a double's bits).
    std::vector<Value> values_;
    std::unordered_map<std::uint64_t, std::uint32_t> keyOfValue_;
};

}  // namespace clavix
