/*
 * Counts a summary of records: rows by the values of one grid column (down), and columns by
 * another (across) as up to kSummaryNamedColumns named values plus an Other slot. Cells hold
 * presses, distinct orders or distinct transactions; presses per hundred orders is derived from
 * presses. SummaryCounter caches RecordKeys per column for as long as the record count matches.
 * count makes a full pass; add folds in appended records and returns false where only a full count
 * would give the same table. Both end in makeTable, which writes the SummaryTable with its rows
 * sorted. standOutCells and the text functions read a finished table.
 */
#include "SummaryCounts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "DisplayText.h"
#include "FilterCriteria.h"
#include "GridColumns.h"
#include "ParallelParts.h"
#include "ValueComparison.h"

namespace clavix {

namespace {

// The "none yet" mark in rowOfDownKey_ (a down key without a row) and in firstDownOfOrder (an
// order without a down value yet).
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

bool isGridColumn(int column) {
    return column >= 0 && column < kGridColumnLimit;
}

SummaryKey acrossKeyFor(int column, const Value& value) {
    const FieldKind kind = gridColumn(column).kind;
    const bool number = kind == FieldKind::SmallInt || kind == FieldKind::Float;
    // A number heading takes the column's caption, a space, then the number (say the caption
    // followed by 3), so that it names its column; text and nulls show alone.
    return {value, number && !value.isNull()
                       ? columnCaption(column) + QLatin1Char(' ') + summaryKeyText(value)
                       : summaryKeyText(value)};
}

// A row's total as a key that sorts the largest first: a double's bits, ordered as numbers
// order, turned around.
std::uint64_t descendingKey(double total) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    const auto bits = std::bit_cast<std::uint64_t>(total == 0 ? 0.0 : total);
    // Setting the sign bit of a positive double and flipping every bit of a negative one makes
    // unsigned order follow numeric order; the final ~ reverses it. So 2.0 sorts before 1.0, and
    // -1.0 after 0.
    const std::uint64_t ascending = (bits & kSign) != 0 ? ~bits : bits | kSign;
    return ~ascending;
}

// The indexes of keys, the smallest key first and equal keys in index order: a radix sort a
// byte at a time, passing over the bytes all keys share (a count's totals fill few bytes).
std::vector<std::uint32_t> sortedByKey(const std::vector<std::uint64_t>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::vector<std::uint32_t> next(keys.size());
    for (int shift = 0; shift < 64; shift += 8) {
        // Each byte's count goes one place up, so after the partial sum starts[b] is where bucket
        // b begins.
        std::array<std::size_t, 257> starts{};
        for (const std::uint64_t key : keys) {
            ++starts[((key >> shift) & 0xFF) + 1];
        }
        // If any bucket holds every key, this byte is the same for all and the pass changes
        // nothing. Small integer totals leave a double's low mantissa bytes alike in every key, so
        // most passes are skipped. No keys at all also skip every pass.
        if (std::find(starts.begin(), starts.end(), keys.size()) != starts.end()) {
            continue;
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        // Walking the current order keeps equal bytes in their previous order, so the sort is
        // stable and ties end in index order.
        for (const std::uint32_t index : order) {
            next[starts[(keys[index] >> shift) & 0xFF]++] = index;
        }
        order.swap(next);
    }
    return order;
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    // Even count, e.g. {1, 2, 3, 4}: middle holds 3, the largest element before it is 2, and the
    // median is 2.5.
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    const double upper = *middle;
    return (*std::max_element(values.begin(), middle) + upper) / 2;
}

}  // namespace

QString summaryKeyText(const Value& value) {
    if (value.isNull()) {
        return QStringLiteral("(Blanks)");
    }
    // An empty text is a value apart from null (a filter tells them apart) that shows as
    // nothing; a heading needs a word for it.
    const QString text = displayText(value);
    return text.isEmpty() ? QStringLiteral("(Empty)") : text;
}

const char* measureName(SummaryMeasure measure) {
    switch (measure) {
        case SummaryMeasure::Orders:
            return "orders";
        case SummaryMeasure::Transactions:
            return "transactions";
        case SummaryMeasure::PerHundredOrders:
            return "per-100-orders";
        default:
            return "presses";
    }
}

int compareSummaryKeys(const Value& a, const Value& b) {
    return compareValues(a, b);
}

// Matches through measureName, so names and measures stay each other's inverse; an unknown name
// gives nullopt.
std::optional<SummaryMeasure> measureOfName(std::string_view name) {
    for (const SummaryMeasure measure :
         {SummaryMeasure::Presses, SummaryMeasure::Orders, SummaryMeasure::Transactions,
          SummaryMeasure::PerHundredOrders}) {
        if (name == measureName(measure)) {
            return measure;
        }
    }
    return std::nullopt;
}

std::optional<double> SummaryTable::perHundredOrders(std::size_t row, std::size_t column) const {
    // A data row divides by the session's orders under its down value, not by orders among the
    // counted records; the total row uses the session's total. Seven presses over 20 orders gives
    // 35.0, and 0 orders gives no value.
    const std::uint64_t orders = row == totalRow() ? sessionOrders : rowSessionOrders[row];
    if (orders == 0) {
        return std::nullopt;
    }
    return static_cast<double>(cell(row, column).presses) * 100.0 / static_cast<double>(orders);
}

std::optional<double> SummaryTable::value(std::size_t row, std::size_t column) const {
    const SummaryCell& counts = cell(row, column);
    switch (measure) {
        case SummaryMeasure::Orders:
            return static_cast<double>(counts.orders);
        case SummaryMeasure::Transactions:
            return static_cast<double>(counts.transactions);
        case SummaryMeasure::PerHundredOrders:
            return perHundredOrders(row, column);
        default:
            return static_cast<double>(counts.presses);
    }
}

QString SummaryTable::rowText(std::size_t row) const {
    return row == totalRow() ? QStringLiteral("Total") : summaryKeyText(rows[row]);
}

QString SummaryTable::columnText(std::size_t column) const {
    if (column == totalColumn()) {
        return QStringLiteral("Total");
    }
    return isOtherColumn(column) ? QStringLiteral("Other") : columns[column].text;
}

QString summaryValueText(std::optional<double> value, SummaryMeasure measure) {
    if (!value) {
        return {};
    }
    // A rate shows one decimal; a count is rounded to a whole number. No value shows as empty
    // text.
    if (measure == SummaryMeasure::PerHundredOrders) {
        return QString::number(*value, 'f', 1);
    }
    return QString::number(static_cast<qulonglong>(std::llround(*value)));
}

// Per column, it takes the median of the data rows' positive values and the median of their
// distances from it. A cell stands out when it is above both twice the median and the median plus
// three of those spreads. For 1, 2, 2, 3 and 20 the median is 2 and the spread 1, so only 20 is
// marked. Columns with fewer than kSummaryMarkMinimumRows positive values mark nothing. The loops
// cover table.rows alone, so any total row stays false.
std::vector<bool> standOutCells(const SummaryTable& table) {
    std::vector<bool> marked(table.rowCount() * table.columnCount(), false);
    for (std::size_t column = 0; column < table.columnCount(); ++column) {
        std::vector<double> values;
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            if (const std::optional<double> value = table.value(row, column); value && *value > 0) {
                values.push_back(*value);
            }
        }
        if (values.size() < kSummaryMarkMinimumRows) {
            continue;
        }
        const double middle = median(values);
        std::vector<double> deviations;
        deviations.reserve(values.size());
        for (const double value : values) {
            deviations.push_back(std::abs(value - middle));
        }
        const double spread = median(std::move(deviations));
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            const std::optional<double> value = table.value(row, column);
            marked[row * table.columnCount() + column] =
                value && *value > 2 * middle && *value > middle + 3 * spread;
        }
    }
    return marked;
}

void SummaryCounter::setDownColumn(int column) {
    if (!isGridColumn(column)) {
        throw std::invalid_argument("The summary counts down by a column of the grid");
    }
    // Session orders are counted per down value, so a new down column drops them; the keys of
    // every column are kept.
    if (column != downColumn_) {
        sessionOrders_ = {};
    }
    downColumn_ = column;
}

void SummaryCounter::setAcrossColumn(int column) {
    // -1 stands for no across column.
    if (column != -1 && !isGridColumn(column)) {
        throw std::invalid_argument("The summary counts across by a column of the grid or none");
    }
    acrossColumn_ = column;
}

// keyedRecords_ 0 and empty keys_ make the next keysOf start afresh at the table's current record
// count.
void SummaryCounter::forgetKeys() {
    keys_.clear();
    sessionOrders_ = {};
    keyedRecords_ = 0;
}

void SummaryCounter::extendKeys(const BoundColumns& columns, std::size_t kept) {
    const std::size_t before = keyedRecords_;
    const std::size_t count = columns.recordCount();
    // Records before kept keep their keys. A kept past what was keyed, or past the table, leaves
    // nothing to trust, so every key is dropped.
    if (kept > before || kept > count) {
        forgetKeys();
        return;
    }
    for (std::size_t column = 0; column < keys_.size(); ++column) {
        if (keys_[column]) {
            keys_[column]->extend(columns.column(static_cast<int>(column)), kept, count);
        }
    }
    keyedRecords_ = count;
    // The session's orders grow in place only when no record already keyed was re-read (kept ==
    // before). A re-read record may change an order's down value that was already counted, so
    // otherwise the orders are cleared, and the next count counts them again.
    if (sessionOrders_.ready && kept == before) {
        addSessionOrders(before, count);
    } else {
        sessionOrders_ = {};
    }
}

RecordKeys& SummaryCounter::keysOf(const BoundColumns& columns, int column) {
    // The first use makes one empty slot per grid column and fixes keyedRecords_; each column is
    // then keyed on first request, at that same record count.
    if (keys_.empty()) {
        keys_.resize(kGridColumnLimit);
        keyedRecords_ = columns.recordCount();
    }
    std::optional<RecordKeys>& keys = keys_[static_cast<std::size_t>(column)];
    if (!keys) {
        keys.emplace();
        keys->build(columns.column(column), keyedRecords_);
    }
    return *keys;
}

void SummaryCounter::countSessionOrders(const BoundColumns& columns) {
    sessionOrders_ = {};
    sessionOrders_.ready = true;
    sessionOrders_.ofKey.assign(keysOf(columns, downColumn_).keySpace(), 0);
    addSessionOrders(0, keyedRecords_);
}

// For each down value, the session's distinct orders with a press under it. An order counts for
// the first down value it meets and once more for each other down value, remembered in
// furtherPairs as (down key << 32 | order key); total counts each order once. Presses of order 5
// under A, A, B add 1 to A, 1 to B and 1 to total. Key 0, a press without an order number, is
// skipped.
void SummaryCounter::addSessionOrders(std::size_t from, std::size_t to) {
    const RecordKeys& down = *keys_[static_cast<std::size_t>(downColumn_)];
    const RecordKeys& orders = *keys_[kOrderNo];
    SessionOrders& session = sessionOrders_;
    // Keys found by extend since the last pass widen both arrays; new entries start at 0 and
    // kNone.
    session.ofKey.resize(down.keySpace(), 0);
    session.firstDownOfOrder.resize(orders.keySpace(), kNone);
    const std::uint32_t* downKeys = down.keys().data();
    const std::uint32_t* orderKeys = orders.keys().data();
    for (std::size_t record = from; record < to; ++record) {
        const std::uint32_t order = orderKeys[record];
        if (order == 0) {
            continue;
        }
        const std::uint32_t key = downKeys[record];
        std::uint32_t& first = session.firstDownOfOrder[order];
        if (first == kNone) {
            first = key;
            ++session.ofKey[key];
            ++session.total;
        } else if (first != key &&
                   session.furtherPairs.insert((std::uint64_t{key} << 32) | order).second) {
            ++session.ofKey[key];
        }
    }
}

void SummaryCounter::count(const BoundColumns& columns, std::span<const std::uint32_t> records) {
    if (downColumn_ < 0) {
        throw std::logic_error("The summary has no column down");
    }
    // Keys are cached for a single record count; a table that changed size without extendKeys is
    // keyed afresh.
    if (keyedRecords_ != columns.recordCount()) {
        forgetKeys();
    }
    const RecordKeys& down = keysOf(columns, downColumn_);
    const RecordKeys* across = acrossColumn_ < 0 ? nullptr : &keysOf(columns, acrossColumn_);
    // The order keys are needed for the session's orders whatever the measure.
    keysOf(columns, kOrderNo);
    if (!sessionOrders_.ready) {
        countSessionOrders(columns);
    }

    // First the totals of each down and across value, which name the rows and the largest
    // across values; then the cells.
    downTotals_.assign(down.keySpace(), 0);
    // Without an across column every record falls in key 0.
    acrossTotals_.assign(across == nullptr ? 1 : across->keySpace(), 0);
    const std::uint32_t* downKeys = down.keys().data();
    if (across == nullptr) {
        for (const std::uint32_t record : records) {
            ++downTotals_[downKeys[record]];
        }
        acrossTotals_[0] = records.size();
    } else {
        const std::uint32_t* acrossKeys = across->keys().data();
        for (const std::uint32_t record : records) {
            ++downTotals_[downKeys[record]];
            ++acrossTotals_[acrossKeys[record]];
        }
    }

    namedAcrossKeys_.clear();
    if (across != nullptr) {
        // The named columns are the across keys with records, the most presses first; a tie goes
        // to the smaller key, that is the value found first or the lower pool code.
        for (std::uint32_t key = 0; key < acrossTotals_.size(); ++key) {
            if (acrossTotals_[key] > 0) {
                namedAcrossKeys_.push_back(key);
            }
        }
        const auto byTotal = [this](std::uint32_t a, std::uint32_t b) {
            return acrossTotals_[a] != acrossTotals_[b] ? acrossTotals_[a] > acrossTotals_[b]
                                                        : a < b;
        };
        const auto named = std::min(namedAcrossKeys_.size(), kSummaryNamedColumns);
        std::partial_sort(namedAcrossKeys_.begin(),
                          namedAcrossKeys_.begin() + static_cast<std::ptrdiff_t>(named),
                          namedAcrossKeys_.end(), byTotal);
        namedAcrossKeys_.resize(named);
    }
    // The last slot is Other, where every across key starts. Without an across column there is a
    // single slot 0.
    slots_ = namedAcrossKeys_.size() + 1;
    slotOfAcrossKey_.assign(acrossTotals_.size(), static_cast<std::uint32_t>(slots_ - 1));
    for (std::size_t slot = 0; slot < namedAcrossKeys_.size(); ++slot) {
        slotOfAcrossKey_[namedAcrossKeys_[slot]] = static_cast<std::uint32_t>(slot);
    }
    // Rows are the down keys with records, in key order for now; makeTable sorts them.
    rowOfDownKey_.assign(downTotals_.size(), kNone);
    downKeyOfRow_.clear();
    for (std::uint32_t key = 0; key < downTotals_.size(); ++key) {
        if (downTotals_[key] > 0) {
            rowOfDownKey_[key] = static_cast<std::uint32_t>(downKeyOfRow_.size());
            downKeyOfRow_.push_back(key);
        }
    }

    const std::size_t rows = downKeyOfRow_.size();
    // Cells are row-major, one row of slots_ each: row 2, slot 1 of 4 slots is cell 9.
    cellCounts_.assign(rows * slots_, {});
    const std::uint32_t* rowOf = rowOfDownKey_.data();
    const std::uint32_t* slotOf = slotOfAcrossKey_.data();
    SummaryCell* cells = cellCounts_.data();
    const std::size_t width = slots_;
    if (across == nullptr) {
        for (const std::uint32_t record : records) {
            ++cells[rowOf[downKeys[record]]].presses;
        }
    } else {
        const std::uint32_t* acrossKeys = across->keys().data();
        for (const std::uint32_t record : records) {
            ++cells[rowOf[downKeys[record]] * width + slotOf[acrossKeys[record]]].presses;
        }
    }
    // The totals of presses are those counted first, summed by row and by slot.
    rowCounts_.assign(rows, {});
    slotCounts_.assign(slots_, {});
    grandCounts_ = {};
    for (std::size_t row = 0; row < rows; ++row) {
        rowCounts_[row].presses = static_cast<std::uint32_t>(downTotals_[downKeyOfRow_[row]]);
    }
    // Unnamed across keys all add into the Other slot's total.
    for (std::size_t key = 0; key < acrossTotals_.size(); ++key) {
        slotCounts_[slotOfAcrossKey_[key]].presses +=
            static_cast<std::uint32_t>(acrossTotals_[key]);
    }
    grandCounts_.presses = static_cast<std::uint32_t>(records.size());
    // A null distinctField_ marks counts of presses alone, which add checks.
    distinctField_ = nullptr;
    if (measure_ == SummaryMeasure::Orders) {
        countDistinct(records, keysOf(columns, kOrderNo), &SummaryCell::orders);
    } else if (measure_ == SummaryMeasure::Transactions) {
        countDistinct(records, keysOf(columns, kTransNo), &SummaryCell::transactions);
    }
    makeTable();
}

void SummaryCounter::countDistinct(std::span<const std::uint32_t> records,
                                   const RecordKeys& distinctKeys,
                                   std::uint32_t SummaryCell::*field) {
    // The records put in order of their value (a counting sort), so that each value's records
    // come together and a stamp per cell, row and column tells whether that value counted there.
    const std::uint32_t* valueKeys = distinctKeys.keys().data();
    const std::size_t space = distinctKeys.keySpace();
    std::vector<std::uint32_t>& starts = distinctStarts_;
    // Counts sit one place up so that, after the partial sum, starts[k] is where value k's records
    // begin and starts[k + 1] where they end.
    starts.assign(space + 1, 0);
    for (const std::uint32_t record : records) {
        ++starts[valueKeys[record] + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::uint32_t>& byValue = distinctByValue_;
    byValue.resize(records.size());
    {
        // A copy serves as the write cursors, so distinctStarts_ keeps the ranges that placesOf
        // reads later.
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (const std::uint32_t record : records) {
            byValue[next[valueKeys[record]]++] = record;
        }
    }
    // Places gathered after an earlier count belong to its ranges and are dropped.
    distinctAppended_.clear();
    distinctField_ = field;
    // The measure's column is told apart by the address of the keys passed in; add compares it
    // with the measure's column.
    distinctColumn_ = &distinctKeys == &*keys_[kOrderNo] ? kOrderNo : kTransNo;
    const RecordKeys& down = *keys_[static_cast<std::size_t>(downColumn_)];
    const std::uint32_t* downKeys = down.keys().data();
    const std::uint32_t* acrossKeys =
        acrossColumn_ < 0 ? nullptr : keys_[static_cast<std::size_t>(acrossColumn_)]->keys().data();
    std::vector<std::uint32_t> cellStamps(cellCounts_.size(), 0);
    std::vector<std::uint32_t> rowStamps(rowCounts_.size(), 0);
    std::vector<std::uint32_t> slotStamps(slotCounts_.size(), 0);
    const auto stamp = [](std::vector<std::uint32_t>& stamps, std::size_t at, std::uint32_t value,
                          std::uint32_t& counted) {
        // Each value is handled once under its own mark, and marks start at 1 against stamps of 0,
        // so the stamps need no clearing between values. Order key 7 with three presses in one
        // cell adds 1 to that cell, its row, its slot and the grand total.
        if (stamps[at] != value) {
            stamps[at] = value;
            ++counted;
        }
    };
    // Key 0, a null, is no value to count.
    for (std::size_t value = 1; value < space; ++value) {
        const std::uint32_t first = starts[value];
        const std::uint32_t end = starts[value + 1];
        if (first == end) {
            continue;
        }
        const auto mark = static_cast<std::uint32_t>(value);
        ++(grandCounts_.*field);
        for (std::uint32_t at = first; at < end; ++at) {
            const std::uint32_t record = byValue[at];
            const std::uint32_t row = rowOfDownKey_[downKeys[record]];
            const std::uint32_t slot =
                acrossKeys == nullptr ? 0 : slotOfAcrossKey_[acrossKeys[record]];
            const std::size_t cell = std::size_t{row} * slots_ + slot;
            stamp(cellStamps, cell, mark, cellCounts_[cell].*field);
            stamp(rowStamps, row, mark, rowCounts_[row].*field);
            stamp(slotStamps, slot, mark, slotCounts_[slot].*field);
        }
    }
}

namespace {

// Adds value to a sorted vector; whether it was there before.
template <typename T>
bool holdsElseAdds(std::vector<T>& sorted, T value) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), value);
    if (at != sorted.end() && *at == value) {
        return true;
    }
    sorted.insert(at, value);
    return false;
}

}  // namespace

// Gathers, on add's first meeting with a value, the cells, rows and slots that value's records
// fell in at the last full count, sorted and without duplicates, so later records test them by
// binary search. A value keyed after that count lies past distinctStarts_ and starts with no
// places.
SummaryCounter::DistinctPlaces& SummaryCounter::placesOf(std::uint32_t value,
                                                         const RecordKeys& down,
                                                         const RecordKeys* across) {
    const auto [found, added] = distinctAppended_.try_emplace(value);
    DistinctPlaces& places = found->second;
    if (added && std::size_t{value} + 1 < distinctStarts_.size()) {
        // The value's records counted last: an order has a handful of presses.
        for (std::uint32_t at = distinctStarts_[value]; at < distinctStarts_[value + 1]; ++at) {
            const std::uint32_t record = distinctByValue_[at];
            const std::uint32_t row = rowOfDownKey_[down.keys()[record]];
            const std::uint32_t slot =
                across == nullptr ? 0 : slotOfAcrossKey_[across->keys()[record]];
            places.cells.push_back(std::uint64_t{row} * slots_ + slot);
            places.rows.push_back(row);
            places.acrossSlots.push_back(slot);
        }
        for (auto* sorted : {&places.rows, &places.acrossSlots}) {
            std::sort(sorted->begin(), sorted->end());
            sorted->erase(std::unique(sorted->begin(), sorted->end()), sorted->end());
        }
        std::sort(places.cells.begin(), places.cells.end());
        places.cells.erase(std::unique(places.cells.begin(), places.cells.end()),
                           places.cells.end());
    }
    return places;
}

void SummaryCounter::addDistinct(const RecordKeys& distinctKeys, const RecordKeys& down,
                                 const RecordKeys* across, std::uint32_t record, std::uint32_t row,
                                 std::uint32_t slot) {
    const std::uint32_t value = distinctKeys.keys()[record];
    if (value == 0) {
        return;
    }
    DistinctPlaces& places = placesOf(value, down, across);
    // A value with any place, from the last count or an earlier add, is already in the grand
    // total; it is read before holdsElseAdds adds this record's row.
    const bool seen = !places.rows.empty();
    const std::uint64_t cell = std::uint64_t{row} * slots_ + slot;
    const auto field = distinctField_;
    cellCounts_[cell].*field += holdsElseAdds(places.cells, cell) ? 0 : 1;
    rowCounts_[row].*field += holdsElseAdds(places.rows, row) ? 0 : 1;
    slotCounts_[slot].*field += holdsElseAdds(places.acrossSlots, slot) ? 0 : 1;
    grandCounts_.*field += seen ? 0 : 1;
}

bool SummaryCounter::add(const BoundColumns& columns, std::size_t before,
                         std::span<const std::uint32_t> records) {
    const bool distinct =
        measure_ == SummaryMeasure::Orders || measure_ == SummaryMeasure::Transactions;
    const int distinctColumn = measure_ == SummaryMeasure::Orders ? kOrderNo : kTransNo;
    // Any of these means the counts cannot be brought up to date: keys missing or stale, no count
    // yet, before past the keyed records, or a distinct measure other than the one the last count
    // made.
    if (keys_.empty() || keyedRecords_ != columns.recordCount() || downTotals_.empty() ||
        before > keyedRecords_ ||
        (distinct && (distinctField_ == nullptr || distinctColumn_ != distinctColumn))) {
        return false;
    }
    const RecordKeys& down = keysOf(columns, downColumn_);
    const RecordKeys* across = acrossColumn_ < 0 ? nullptr : &keysOf(columns, acrossColumn_);
    // New texts are new keys: a new across value starts in "Other", a new down value as a
    // new row.
    downTotals_.resize(down.keySpace(), 0);
    rowOfDownKey_.resize(down.keySpace(), kNone);
    if (across != nullptr) {
        acrossTotals_.resize(across->keySpace(), 0);
        slotOfAcrossKey_.resize(across->keySpace(), static_cast<std::uint32_t>(slots_ - 1));
    }
    for (const std::uint32_t record : records) {
        const std::uint32_t downKey = down.keys()[record];
        const std::uint32_t acrossKey = across == nullptr ? 0 : across->keys()[record];
        ++downTotals_[downKey];
        ++acrossTotals_[acrossKey];
        std::uint32_t& row = rowOfDownKey_[downKey];
        // A down value new since the count gets a row at the end and one row of cells; makeTable
        // puts it in its place.
        if (row == kNone) {
            row = static_cast<std::uint32_t>(downKeyOfRow_.size());
            downKeyOfRow_.push_back(downKey);
            cellCounts_.resize(cellCounts_.size() + slots_);
            rowCounts_.emplace_back();
        }
        const std::uint32_t slot = slotOfAcrossKey_[acrossKey];
        ++cellCounts_[std::size_t{row} * slots_ + slot].presses;
        ++rowCounts_[row].presses;
        ++slotCounts_[slot].presses;
        ++grandCounts_.presses;
        if (distinct) {
            addDistinct(*keys_[static_cast<std::size_t>(distinctColumn)], down, across, record, row,
                        slot);
        }
    }
    if (across != nullptr) {
        // The named columns must be those that counting again would give, in its order: a
        // value from "Other" among them takes counting again, a change of order only moves
        // the columns.
        const auto ahead = [this](std::uint32_t a, std::uint32_t b) {
            return acrossTotals_[a] != acrossTotals_[b] ? acrossTotals_[a] > acrossTotals_[b]
                                                        : a < b;
        };
        std::vector<std::uint32_t> named = namedAcrossKeys_;
        std::sort(named.begin(), named.end(), ahead);
        // A full count would name a key that sits in Other with records when fewer than
        // kSummaryNamedColumns are named, or when it ranks ahead of the last named. With the list
        // full and the last at 40 presses, an Other value at 41 gives false; one at 40 gives false
        // only if its key is smaller.
        const bool full = named.size() == kSummaryNamedColumns;
        const auto otherSlot = static_cast<std::uint32_t>(slots_ - 1);
        for (std::uint32_t key = 0; key < acrossTotals_.size(); ++key) {
            if (slotOfAcrossKey_[key] == otherSlot && acrossTotals_[key] > 0 &&
                (!full || ahead(key, named.back()))) {
                return false;
            }
        }
        if (named != namedAcrossKeys_) {
            reorderNamedColumns(named);
        }
    }
    makeTable();
    return true;
}

void SummaryCounter::reorderNamedColumns(const std::vector<std::uint32_t>& named) {
    // slotOfOld maps an old slot to its new one; Other, the last slot, maps to itself.
    std::vector<std::uint32_t> slotOfOld(slots_, static_cast<std::uint32_t>(slots_ - 1));
    for (std::size_t slot = 0; slot < named.size(); ++slot) {
        const auto old = std::find(namedAcrossKeys_.begin(), namedAcrossKeys_.end(), named[slot]);
        slotOfOld[static_cast<std::size_t>(old - namedAcrossKeys_.begin())] =
            static_cast<std::uint32_t>(slot);
    }
    const std::size_t rows = rowCounts_.size();
    std::vector<SummaryCell> cells(cellCounts_.size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t slot = 0; slot < slots_; ++slot) {
            cells[row * slots_ + slotOfOld[slot]] = cellCounts_[row * slots_ + slot];
        }
    }
    cellCounts_ = std::move(cells);
    std::vector<SummaryCell> slotCounts(slots_);
    for (std::size_t slot = 0; slot < slots_; ++slot) {
        slotCounts[slotOfOld[slot]] = slotCounts_[slot];
    }
    slotCounts_ = std::move(slotCounts);
    for (std::uint32_t& slot : slotOfAcrossKey_) {
        slot = slotOfOld[slot];
    }
    for (auto& [value, places] : distinctAppended_) {
        for (std::uint64_t& cell : places.cells) {
            // The row part, cell minus cell % slots_, stays; only the slot moves. The lists are
            // sorted again so that holdsElseAdds can still search them.
            cell = cell - cell % slots_ + slotOfOld[cell % slots_];
        }
        for (std::uint32_t& slot : places.acrossSlots) {
            slot = slotOfOld[slot];
        }
        std::sort(places.cells.begin(), places.cells.end());
        std::sort(places.acrossSlots.begin(), places.acrossSlots.end());
    }
    namedAcrossKeys_ = named;
}

void SummaryCounter::makeTable() {
    const RecordKeys& down = *keys_[static_cast<std::size_t>(downColumn_)];
    const RecordKeys* across =
        acrossColumn_ < 0 ? nullptr : &*keys_[static_cast<std::size_t>(acrossColumn_)];
    // Made in place, so that a table of a hundred thousand rows reuses its memory.
    SummaryTable& table = table_;
    table.columns.clear();
    table.downColumn = downColumn_;
    table.acrossColumn = acrossColumn_;
    table.measure = measure_;
    for (const std::uint32_t key : namedAcrossKeys_) {
        table.columns.push_back(acrossKeyFor(acrossColumn_, across->valueOf(key)));
    }
    // Other is the last slot; it is shown only when it has presses.
    table.hasOther = across != nullptr && slotCounts_.back().presses > 0;
    table.sessionOrders = sessionOrders_.total;

    // The slot of each of the table's columns; the total column takes the row's counts.
    std::vector<std::size_t> slotOfColumn(table.columns.size());
    std::iota(slotOfColumn.begin(), slotOfColumn.end(), std::size_t{0});
    if (table.hasOther) {
        slotOfColumn.push_back(slots_ - 1);
    }
    const std::size_t width = table.columnCount();
    const std::size_t rows = downKeyOfRow_.size();

    // Rows by their total in the measure, largest first; a rate without orders last.
    const auto totalOf = [&](std::size_t row) -> double {
        const SummaryCell& counts = rowCounts_[row];
        switch (measure_) {
            case SummaryMeasure::Orders:
                return static_cast<double>(counts.orders);
            case SummaryMeasure::Transactions:
                return static_cast<double>(counts.transactions);
            case SummaryMeasure::PerHundredOrders: {
                const std::uint64_t orders = sessionOrders_.ofKey[downKeyOfRow_[row]];
                // A rate with no session orders sorts below every real rate, even 0.
                return orders == 0 ? -1.0
                                   : static_cast<double>(counts.presses) * 100.0 /
                                         static_cast<double>(orders);
            }
            default:
                return static_cast<double>(counts.presses);
        }
    };
    std::vector<std::uint64_t> keys(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        keys[row] = descendingKey(totalOf(row));
    }
    // Stable, so rows with equal totals keep down key order.
    const std::vector<std::uint32_t> order = sortedByKey(keys);

    // Filled in parts on both cores: a column such as Order No. gives a hundred thousand rows.
    table.rows.resize(rows);
    table.rowSessionOrders.resize(rows);
    // One row more than the data, for the grand totals.
    table.cells.resize((rows + 1) * width);
    const auto fillRow = [&](std::size_t at, const SummaryCell* slotCells,
                             const SummaryCell& total) {
        SummaryCell* cells = table.cells.data() + at * width;
        for (const std::size_t slot : slotOfColumn) {
            *cells++ = slotCells[slot];
        }
        *cells = total;
    };
    // Each row read in turn and written to its place, which keeps the reads in order; split
    // by cells, as a row costs about what its cells do.
    std::vector<std::uint32_t> placeOfRow(rows);
    // placeOfRow is the inverse of order: it gives where each counted row goes in the table.
    for (std::size_t at = 0; at < rows; ++at) {
        placeOfRow[order[at]] = static_cast<std::uint32_t>(at);
    }
    // Aligning the parts to width puts whole rows in each part, and each row writes its own place,
    // so the parts never share a row. With width 3 and 5 rows, cells [0, 9) and [9, 15) are rows 0
    // to 2 and 3 to 4.
    runInParts(rows * width, width, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t row = begin / width; row < end / width; ++row) {
            const std::uint32_t at = placeOfRow[row];
            const std::uint32_t key = downKeyOfRow_[row];
            table.rows[at] = down.valueOf(key);
            table.rowSessionOrders[at] = sessionOrders_.ofKey[key];
            fillRow(at, &cellCounts_[row * slots_], rowCounts_[row]);
        }
    });
    // The total row reads the slot totals and the grand counts.
    fillRow(rows, slotCounts_.data(), grandCounts_);
}

}  // namespace clavix
