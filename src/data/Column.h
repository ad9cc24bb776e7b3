#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Date.h"
#include "FieldDef.h"
#include "FieldReader.h"
#include "FloatValues.h"
#include "TextCodes.h"
#include "TextPool.h"
#include "Value.h"

namespace clavix {

// One field of a working table, stored as a typed vector plus a null bitmap. Text columns
// are dictionary-encoded: rows hold codes into the column's pool.
class Column {
public:
    static constexpr std::uint32_t kNullCode = TextCodes::kNullCode;

    explicit Column(FieldDef def);
    Column(Column&&) = default;
    Column& operator=(Column&&) = default;

    const FieldDef& def() const { return def_; }
    const std::string& name() const { return def_.name; }
    FieldKind kind() const { return def_.kind; }
    std::size_t rowCount() const { return rowCount_; }

    bool isNull(std::size_t row) const { return (nulls_[row >> 6] >> (row & 63)) & 1u; }
    std::int16_t smallInt(std::size_t row) const { return smallInts_[row]; }
    double number(std::size_t row) const { return numbers_[row]; }
    Date date(std::size_t row) const { return Date::fromDayNumber(dates_[row]); }
    // kNullCode for a null text.
    std::uint32_t textCode(std::size_t row) const { return codes_[row]; }
    std::string_view text(std::size_t row) const { return pool_->at(codes_[row]); }
    const TextPool& pool() const { return *pool_; }
    // Bit (row & 63) of word (row >> 6) is set for a null row; bits past the last row are 0.
    const std::vector<std::uint64_t>& nullWords() const { return nulls_; }
    // Dense typed data for fast scans; only the one matching the column's kind is filled.
    const std::vector<std::int16_t>& smallInts() const { return smallInts_; }
    const FloatValues& numbers() const { return numbers_; }
    const std::vector<std::int32_t>& dayNumbers() const { return dates_; }
    const TextCodes& textCodes() const { return codes_; }

    Value value(std::size_t row) const;

    void reserve(std::size_t rows);
    void clear();
    // Drops the rows from `rows` on; their texts stay in the pool.
    void truncate(std::size_t rows);
    void appendNull();
    // Inline, as a copy makes one call per field of every record.
    void appendSmallInt(std::int16_t value) {
        smallInts_.push_back(value);
        pushNullBit(false);
    }
    void appendNumber(double value) {
        numbers_.append(value);
        pushNullBit(false);
    }
    void appendDate(Date value) {
        dates_.push_back(value.dayNumber());
        pushNullBit(false);
    }
    // Cut to the column's size.
    void appendText(std::string_view value);
    std::uint32_t internText(std::string_view value) { return pool_->intern(cut(value)); }
    void appendTextCode(std::uint32_t code) {
        codes_.append(code);
        pushNullBit(code == kNullCode);
    }
    // Appends the rows of a column of the same field; its texts join this pool in the order of
    // their codes there, so rows parsed apart get the codes one pass over them would give.
    void appendRows(const Column& part);
    // A value of the column's kind (a whole number also for a float column); anything else
    // is stored as null.
    void append(const Value& value);

    std::size_t memoryUsage() const;

private:
    // The kinds without storage of their own (their rows are all null).
    struct NoStorage {};
    // The one dispatch on the column's kind: calls visit with the storage that kind fills
    // (codes_, smallInts_, numbers_ or dates_), or with NoStorage.
    template <typename Self, typename Visitor>
    static decltype(auto) visitStorage(Self& self, Visitor&& visit);

    std::string_view cut(std::string_view value) const { return cutToSize(value, def_.size); }
    void pushNullBit(bool isNull) {
        if ((rowCount_ & 63) == 0) {
            nulls_.push_back(0);
        }
        nulls_.back() |= std::uint64_t{isNull} << (rowCount_ & 63);
        ++rowCount_;
    }

    FieldDef def_;
    std::size_t rowCount_ = 0;
    std::vector<std::uint64_t> nulls_;
    std::vector<std::int16_t> smallInts_;
    FloatValues numbers_;
    std::vector<std::int32_t> dates_;
    TextCodes codes_;
    std::unique_ptr<TextPool> pool_;
};

}  // namespace clavix
