/*
 * Gives each record of one column a dense key. Text keys come straight from the column's pool
 * codes. Other kinds go through a map from a 64-bit form of the value to a key handed out in
 * first-seen order. build clears the map and keys every record; extend rekeys a range and keeps
 * the map, so keys given earlier stay valid. keySpace and valueOf read back through the same two
 * routes.
 */
#include "RecordKeys.h"

#include <algorithm>
#include <bit>

namespace clavix {

namespace {

std::uint64_t valueBits(const Column& column, std::size_t record) {
    switch (column.kind()) {
        case FieldKind::SmallInt:
            // Casting through uint16 or uint32 turns a negative small integer or day number into a
            // fixed pattern, with no sign bits spread into the upper half.
            return static_cast<std::uint16_t>(column.smallInt(record));
        case FieldKind::Date:
            return static_cast<std::uint32_t>(column.dayNumbers()[record]);
        default: {
            // -0 and 0 are one value, as they compare and show alike.
            const double number = column.number(record);
            return std::bit_cast<std::uint64_t>(number == 0 ? 0.0 : number);
        }
    }
}

}  // namespace

void RecordKeys::build(const Column* column, std::size_t recordCount) {
    column_ = column;
    keys_.clear();
    // values_[0] is the null that key 0 stands for, so the first value found gets key 1.
    values_.assign(1, Value());
    keyOfValue_.clear();
    extend(column, 0, recordCount);
}

void RecordKeys::extend(const Column* column, std::size_t from, std::size_t recordCount) {
    column_ = column;
    keys_.resize(recordCount, 0);
    // With no column, or a column shorter than recordCount, the records from `from` on are keyed
    // as null; std::min keeps the start inside keys_.
    if (column == nullptr || column->rowCount() < recordCount) {
        std::fill(keys_.begin() + static_cast<std::ptrdiff_t>(std::min(from, recordCount)),
                  keys_.end(), 0u);
        return;
    }
    if (column->kind() == FieldKind::String) {
        column->textCodes().visit([&](const auto& codes) {
            for (std::size_t record = from; record < recordCount; ++record) {
                const std::uint32_t code = codes[record];
                // Pool code c becomes key c + 1, which leaves 0 free for null.
                keys_[record] = code == Column::kNullCode ? 0 : code + 1;
            }
        });
        return;
    }
    // Neighbouring records often share a value (an order's presses come together), so the
    // last one found saves most look-ups.
    std::uint64_t lastBits = 0;
    std::uint32_t lastKey = 0;
    for (std::size_t record = from; record < recordCount; ++record) {
        if (column->isNull(record)) {
            keys_[record] = 0;
            continue;
        }
        const std::uint64_t bits = valueBits(*column, record);
        // lastKey 0 means nothing has been found yet, so a first value whose bits are all zero,
        // such as 0.0, still gets its key.
        if (lastKey == 0 || bits != lastBits) {
            lastBits = bits;
            lastKey = keyOf(*column, record, bits);
        }
        keys_[record] = lastKey;
    }
}

std::uint32_t RecordKeys::keyOf(const Column& column, std::size_t record, std::uint64_t bits) {
    // Bits already mapped return their key. New bits take the next key, values_.size(), and their
    // value is pushed there, so values_[key] stays that key's value.
    const auto [found, added] =
        keyOfValue_.try_emplace(bits, static_cast<std::uint32_t>(values_.size()));
    if (added) {
        values_.push_back(column.value(record));
    }
    return found->second;
}

std::size_t RecordKeys::keySpace() const {
    if (column_ != nullptr && column_->kind() == FieldKind::String) {
        // Text keys follow the pool, not the records: every pool code plus one fits, whether a
        // record uses it or not.
        return std::size_t{column_->pool().size()} + 1;
    }
    return values_.size();
}

Value RecordKeys::valueOf(std::uint32_t key) const {
    if (key == 0) {
        return {};
    }
    if (column_ != nullptr && column_->kind() == FieldKind::String) {
        return Value::text(column_->pool().at(key - 1));
    }
    return values_.at(key);
}

}  // namespace clavix
