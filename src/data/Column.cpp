/*
 * Stores one typed column as a null bitmap, one bit per row packed 64 to a word, plus one value
 * store picked by the field kind. The stores are text codes into the column's own TextPool, small
 * ints, floats or dates. visitStorage switches on the kind, so each operation writes only the
 * branch for the store in use. Kinds without a store get NoStorage and keep null bits alone. A
 * null still takes a slot in the value store, so the stores stay indexed by row.
 */
#include "Column.h"

namespace clavix {

namespace {

// Merges several lambdas into one visitor whose call picks the lambda matching the store's type;
// the deduction guide below builds it from the lambdas alone.
template <typename... Visits>
struct Overloaded : Visits... {
    using Visits::operator()...;
};
template <typename... Visits>
Overloaded(Visits...) -> Overloaded<Visits...>;

}  // namespace

// Self is Column or const Column, so one switch serves both reading and writing. Every branch of a
// visitor must return the same type, because decltype(auto) deduces one return type.
template <typename Self, typename Visitor>
decltype(auto) Column::visitStorage(Self& self, Visitor&& visit) {
    switch (self.kind()) {
        case FieldKind::String:
            return visit(self.codes_);
        case FieldKind::SmallInt:
            return visit(self.smallInts_);
        case FieldKind::Float:
            return visit(self.numbers_);
        case FieldKind::Date:
            return visit(self.dates_);
        default:
            return visit(NoStorage{});
    }
}

Column::Column(FieldDef def) : def_(std::move(def)), pool_(std::make_unique<TextPool>()) {}

Value Column::value(std::size_t row) const {
    if (isNull(row)) {
        // A null row returns the empty Value before any store is read. A non-null row of a kind
        // without storage also yields the empty Value, through the NoStorage branch.
        return {};
    }
    return visitStorage(
        *this, Overloaded{
                   [&](const TextCodes&) { return Value::text(text(row)); },
                   [&](const std::vector<std::int16_t>&) { return Value::smallInt(smallInt(row)); },
                   [&](const FloatValues&) { return Value::number(number(row)); },
                   [&](const std::vector<std::int32_t>&) { return Value::date(date(row)); },
                   [](NoStorage) { return Value(); },
               });
}

void Column::reserve(std::size_t rows) {
    // The bitmap gets one word per 64 rows, rounded up; for example, 100 rows need (100 + 63) / 64
    // = 2 words.
    nulls_.reserve((rows + 63) / 64);
    visitStorage(*this, Overloaded{
                            [rows](auto& values) { values.reserve(rows); },
                            [](NoStorage) {},
                        });
}

void Column::clear() {
    rowCount_ = 0;
    nulls_ = {};
    smallInts_ = {};
    numbers_.clear();
    dates_ = {};
    codes_.clear();
    // The pool is cleared with the codes, so no code from before clear refers to a text
    // afterwards.
    pool_->clear();
}

void Column::truncate(std::size_t rows) {
    // A count at or above the current one does nothing; truncate never adds rows.
    if (rows >= rowCount_) {
        return;
    }
    rowCount_ = rows;
    nulls_.resize((rows + 63) / 64);
    // Bits past the new last row are cleared so that bits later ORed in do not pick up old nulls.
    // For example, 70 rows keep 2 words, and the mask (1 << 6) - 1 leaves only bits 0 to 5 of the
    // second word.
    if (rows % 64 != 0) {
        nulls_.back() &= (std::uint64_t{1} << (rows % 64)) - 1;
    }
    visitStorage(*this, Overloaded{
                            [rows](TextCodes& codes) { codes.truncate(rows); },
                            [rows](FloatValues& numbers) { numbers.truncate(rows); },
                            [rows](auto& values) { values.resize(rows); },
                            [](NoStorage) {},
                        });
}

void Column::appendNull() {
    // A null stores a placeholder (the null code, 0.0 or 0) so that row n stays at index n in
    // every store.
    visitStorage(*this, Overloaded{
                            [](TextCodes& codes) { codes.append(kNullCode); },
                            [](FloatValues& numbers) { numbers.append(0.0); },
                            [](auto& values) { values.push_back(0); },
                            [](NoStorage) {},
                        });
    pushNullBit(true);
}

void Column::appendText(std::string_view value) {
    appendTextCode(internText(value));
}

void Column::appendRows(const Column& part) {
    visitStorage(*this, Overloaded{
                            [&](TextCodes& codes) {
                                // The two pools may hold texts in different orders, so each of the
                                // part's codes is translated: codeHere[c] is this pool's code for
                                // the part's text c, interned here if new.
                                std::vector<std::uint32_t> codeHere(part.pool_->size());
                                for (std::uint32_t code = 0; code < part.pool_->size(); ++code) {
                                    codeHere[code] = pool_->intern(part.pool_->at(code));
                                }
                                codes.appendMapped(part.codes_, codeHere);
                            },
                            [&](FloatValues& numbers) { numbers.appendAll(part.numbers_); },
                            [&](std::vector<std::int16_t>& values) {
                                values.insert(values.end(), part.smallInts_.begin(),
                                              part.smallInts_.end());
                            },
                            [&](std::vector<std::int32_t>& values) {
                                values.insert(values.end(), part.dates_.begin(), part.dates_.end());
                            },
                            [](NoStorage) {},
                        });
    // The part's null bits land at this column's next row, which need not start a word.
    const std::size_t shift = rowCount_ & 63;
    const std::size_t firstWord = rowCount_ >> 6;
    rowCount_ += part.rowCount_;
    // New words start at zero, so ORing the part's bits into them keeps only those bits.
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
    // A value of another kind is stored as null.
    const auto orNull = [this](bool ofKind, const auto& appendValue) {
        if (ofKind) {
            appendValue();
        } else {
            appendNull();
        }
    };
    visitStorage(
        *this,
        Overloaded{
            [&](const TextCodes&) { orNull(value.isText(), [&] { appendText(value.asText()); }); },
            [&](const std::vector<std::int16_t>&) {
                orNull(value.isSmallInt(), [&] { appendSmallInt(value.asSmallInt()); });
            },
            [&](const FloatValues&) {
                // A small int given to a float column is stored as a number. A float given to a
                // small-int column fails the kind test and is stored as null.
                orNull(value.isNumber() || value.isSmallInt(), [&] {
                    appendNumber(value.isNumber() ? value.asNumber() : value.asSmallInt());
                });
            },
            [&](const std::vector<std::int32_t>&) {
                orNull(value.isDate(), [&] { appendDate(value.asDate()); });
            },
            [this](NoStorage) { appendNull(); },
        });
}

std::size_t Column::memoryUsage() const {
    // Capacities are counted rather than sizes, so space that has been reserved but not yet filled
    // is included.
    return nulls_.capacity() * sizeof(std::uint64_t) +
           smallInts_.capacity() * sizeof(std::int16_t) + numbers_.memoryUsage() +
           dates_.capacity() * sizeof(std::int32_t) + codes_.memoryUsage() + pool_->memoryUsage();
}

}  // namespace clavix
