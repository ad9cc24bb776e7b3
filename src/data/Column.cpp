#include "Column.h"

#include "FieldReader.h"

namespace clavix {

Column::Column(FieldDef def) : def_(std::move(def)), pool_(std::make_unique<TextPool>()) {}

Value Column::value(std::size_t row) const {
    if (isNull(row)) {
        return {};
    }
    switch (kind()) {
        case FieldKind::String:
            return Value::text(text(row));
        case FieldKind::SmallInt:
            return Value::smallInt(smallInt(row));
        case FieldKind::Float:
            return Value::number(number(row));
        case FieldKind::Date:
            return Value::date(date(row));
        default:
            return {};
    }
}

void Column::reserve(std::size_t rows) {
    nulls_.reserve((rows + 63) / 64);
    switch (kind()) {
        case FieldKind::String:
            codes_.reserve(rows);
            break;
        case FieldKind::SmallInt:
            smallInts_.reserve(rows);
            break;
        case FieldKind::Float:
            numbers_.reserve(rows);
            break;
        case FieldKind::Date:
            dates_.reserve(rows);
            break;
        default:
            break;
    }
}

void Column::clear() {
    rowCount_ = 0;
    nulls_ = {};
    smallInts_ = {};
    numbers_.clear();
    dates_ = {};
    codes_.clear();
    pool_->clear();
}

void Column::truncate(std::size_t rows) {
    if (rows >= rowCount_) {
        return;
    }
    rowCount_ = rows;
    nulls_.resize((rows + 63) / 64);
    if (rows % 64 != 0) {
        nulls_.back() &= (std::uint64_t{1} << (rows % 64)) - 1;
    }
    switch (kind()) {
        case FieldKind::String:
            codes_.truncate(rows);
            break;
        case FieldKind::SmallInt:
            smallInts_.resize(rows);
            break;
        case FieldKind::Float:
            numbers_.truncate(rows);
            break;
        case FieldKind::Date:
            dates_.resize(rows);
            break;
        default:
            break;
    }
}

void Column::pushNullBit(bool isNull) {
    if ((rowCount_ & 63) == 0) {
        nulls_.push_back(0);
    }
    if (isNull) {
        nulls_.back() |= std::uint64_t{1} << (rowCount_ & 63);
    }
    ++rowCount_;
}

void Column::appendNull() {
    switch (kind()) {
        case FieldKind::String:
            codes_.append(kNullCode);
            break;
        case FieldKind::SmallInt:
            smallInts_.push_back(0);
            break;
        case FieldKind::Float:
            numbers_.append(0.0);
            break;
        case FieldKind::Date:
            dates_.push_back(0);
            break;
        default:
            break;
    }
    pushNullBit(true);
}

void Column::appendSmallInt(std::int16_t value) {
    smallInts_.push_back(value);
    pushNullBit(false);
}

void Column::appendNumber(double value) {
    numbers_.append(value);
    pushNullBit(false);
}

void Column::appendDate(Date value) {
    dates_.push_back(value.dayNumber());
    pushNullBit(false);
}

std::string_view Column::cut(std::string_view value) const {
    return cutToSize(value, def_.size);
}

void Column::appendText(std::string_view value) {
    appendTextCode(internText(value));
}

void Column::appendTextCode(std::uint32_t code) {
    codes_.append(code);
    pushNullBit(code == kNullCode);
}

void Column::appendRows(const Column& part) {
    switch (kind()) {
        case FieldKind::String: {
            std::vector<std::uint32_t> codeHere(part.pool_->size());
            for (std::uint32_t code = 0; code < part.pool_->size(); ++code) {
                codeHere[code] = pool_->intern(part.pool_->at(code));
            }
            codes_.appendMapped(part.codes_, codeHere);
            break;
        }
        case FieldKind::SmallInt:
            smallInts_.insert(smallInts_.end(), part.smallInts_.begin(), part.smallInts_.end());
            break;
        case FieldKind::Float:
            numbers_.appendAll(part.numbers_);
            break;
        case FieldKind::Date:
            dates_.insert(dates_.end(), part.dates_.begin(), part.dates_.end());
            break;
        default:
            break;
    }
    // The part's null bits land at this column's next row, which need not start a word.
    const std::size_t shift = rowCount_ & 63;
    const std::size_t firstWord = rowCount_ >> 6;
    rowCount_ += part.rowCount_;
    nulls_.resize((rowCount_ + 63) / 64, 0);
    for (std::size_t w = 0; w < part.nulls_.size(); ++w) {
        const std::uint64_t word = part.nulls_[w];
        nulls_[firstWord + w] |= word << shift;
        if (shift != 0 && firstWord + w + 1 < nulls_.size()) {
            nulls_[firstWord + w + 1] |= word >> (64 - shift);
        }
    }
}

void Column::append(const Value& value) {
    switch (kind()) {
        case FieldKind::String:
            if (value.isText()) {
                return appendText(value.asText());
            }
            break;
        case FieldKind::SmallInt:
            if (value.isSmallInt()) {
                return appendSmallInt(value.asSmallInt());
            }
            break;
        case FieldKind::Float:
            if (value.isNumber()) {
                return appendNumber(value.asNumber());
            }
            if (value.isSmallInt()) {
                return appendNumber(value.asSmallInt());
            }
            break;
        case FieldKind::Date:
            if (value.isDate()) {
                return appendDate(value.asDate());
            }
            break;
        default:
            break;
    }
    appendNull();
}

std::size_t Column::memoryUsage() const {
    return nulls_.capacity() * sizeof(std::uint64_t) +
           smallInts_.capacity() * sizeof(std::int16_t) + numbers_.memoryUsage() +
           dates_.capacity() * sizeof(std::int32_t) + codes_.memoryUsage() + pool_->memoryUsage();
}

}  // namespace clavix
