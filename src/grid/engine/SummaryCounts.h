#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BoundColumns.h"
#include "RecordKeys.h"
#include "Value.h"

namespace clavix {

// What a summary's cells count.
enum class SummaryMeasure {
    Presses,
    Orders,        // distinct Order No. values
    Transactions,  // distinct Trans # values
    PerHundredOrders,
};

// The across values a summary names; the rest are counted together as "Other".
inline constexpr std::size_t kSummaryNamedColumns = 10;

// "presses", "orders", "transactions", "per-100-orders": the measure's name on a command line.
const char* measureName(SummaryMeasure measure);
// A row's or column's heading for a value: its display text; "(Blanks)" for null, "(Empty)"
// for an empty text.
QString summaryKeyText(const Value& value);
// The measure of such a name; nothing for any other text.
std::optional<SummaryMeasure> measureOfName(std::string_view name);
// How two row keys order when the pane sorts by its first column: as the filter's conditions
// compare values (null first, numbers by value, texts by character code); -1, 0 or 1.
int compareSummaryKeys(const Value& a, const Value& b);

// A column of a summary: a value of the across column among the passing records.
struct SummaryKey {
    Value value;   // null for "(Blanks)"
    QString text;  // the value's display text; "(Blanks)" for null, "(Empty)" for empty text
};

// Counts of at most the table's records, which are fewer than 2^31.
struct SummaryCell {
    std::uint32_t presses = 0;
    // Counted only for the measure that shows them.
    std::uint32_t orders = 0;
    std::uint32_t transactions = 0;
};

// The passing records counted by one column down and another across (or none), with totals.
struct SummaryTable {
    int downColumn = -1;
    // -1 for none: the table has the Total column alone.
    int acrossColumn = -1;
    SummaryMeasure measure = SummaryMeasure::Presses;
    // Every down value among the passing records (null for "(Blanks)"), the largest first by
    // the measure's total (ties in the order the values first came). Their texts are made
    // when asked for (rowText): a column such as Trans # has a hundred thousand of them.
    std::vector<Value> rows;
    // The across values with most presses, at most kSummaryNamedColumns, most first.
    std::vector<SummaryKey> columns;
    // Whether there is an "Other" column: presses of across values beyond the named ones.
    bool hasOther = false;
    // (rows.size() + 1) rows of columnCount() cells: the named columns, "Other", then "Total";
    // the last row holds the totals.
    std::vector<SummaryCell> cells;
    // Per row: the distinct orders of its down value over the whole session, whatever the
    // filter; and those of the whole session, for the totals row.
    std::vector<std::uint64_t> rowSessionOrders;
    std::uint64_t sessionOrders = 0;

    std::size_t rowCount() const { return rows.size() + 1; }
    std::size_t totalRow() const { return rows.size(); }
    std::size_t columnCount() const { return columns.size() + (hasOther ? 1 : 0) + 1; }
    std::size_t totalColumn() const { return columnCount() - 1; }
    bool isOtherColumn(std::size_t column) const { return hasOther && column == columns.size(); }
    const SummaryCell& cell(std::size_t row, std::size_t column) const {
        return cells[row * columnCount() + column];
    }
    // The cell's presses per 100 orders of its row's value in the whole session; nothing when
    // that value has no order.
    std::optional<double> perHundredOrders(std::size_t row, std::size_t column) const;
    // What the cell shows for the measure; nothing for a rate without orders.
    std::optional<double> value(std::size_t row, std::size_t column) const;
    // The texts of a row's and a column's heading: a key's text, "Total", "Other". A number
    // column's values across are named with its caption ("Station 2"), as they stand alone.
    QString rowText(std::size_t row) const;
    QString columnText(std::size_t column) const;
};

// A value as a cell shows it: a count in whole digits, a rate to one decimal place, nothing
// for no value. Plain digits with "." as the point, as the grid shows numbers.
QString summaryValueText(std::optional<double> value, SummaryMeasure measure);

// Whether a cell stands out: among the column's rows whose value is above zero (those who
// pressed it at all), at least kSummaryMarkMinimumRows, the cell's value is more than twice
// their median and more than the median plus three times their median absolute deviation.
// Zeros are left out, as most people never press most buttons and a median of zero would
// mark every press. The totals row never stands out.
inline constexpr std::size_t kSummaryMarkMinimumRows = 5;
std::vector<bool> standOutCells(const SummaryTable& table);

// Counts the passing records by a down and an across column in one pass (two for the
// distinct counts); keeps each column's record keys (RecordKeys) so that filter changes and
// appends cost only the passing records.
class SummaryCounter {
public:
    // A grid column down; std::invalid_argument else.
    void setDownColumn(int column);
    int downColumn() const { return downColumn_; }
    // -1 for none, or a grid column; std::invalid_argument else.
    void setAcrossColumn(int column);
    int acrossColumn() const { return acrossColumn_; }
    void setMeasure(SummaryMeasure measure) { measure_ = measure; }
    SummaryMeasure measure() const { return measure_; }

    // Forgets every record key (a load, a close, a replaced session).
    void forgetKeys();
    // Keys the records from kept on again and those appended (kept: the records the table's
    // last change left as they were).
    void extendKeys(const BoundColumns& columns, std::size_t kept);

    // Counts the given records (record numbers below the table's record count).
    void count(const BoundColumns& columns, std::span<const std::uint32_t> records);
    // Adds records appended (after the `before` records counted) to those counted, without
    // counting again; false when count is due instead, as the named columns would change.
    bool add(const BoundColumns& columns, std::size_t before,
             std::span<const std::uint32_t> records);

    const SummaryTable& table() const { return table_; }

private:
    // The distinct orders of each down value over the whole session.
    struct SessionOrders {
        bool ready = false;
        std::vector<std::uint64_t> ofKey;
        std::uint64_t total = 0;
        // Per order key: the first down key seen with it; the further pairs of down and
        // order key apart, since an order rarely has presses of two down values.
        std::vector<std::uint32_t> firstDownOfOrder;
        std::unordered_set<std::uint64_t> furtherPairs;
    };
    RecordKeys& keysOf(const BoundColumns& columns, int column);
    void countSessionOrders(const BoundColumns& columns);
    void addSessionOrders(std::size_t from, std::size_t to);
    void countDistinct(std::span<const std::uint32_t> records, const RecordKeys& distinctKeys,
                       std::uint32_t SummaryCell::*field);
    // One record added to a distinct count: whether its value counted in its cell, row and
    // column before, from the records of that value counted.
    void addDistinct(const RecordKeys& distinctKeys, const RecordKeys& down,
                     const RecordKeys* across, std::uint32_t record, std::uint32_t row,
                     std::uint32_t slot);
    // Moves the named columns' counts to the order given, the same keys.
    void reorderNamedColumns(const std::vector<std::uint32_t>& named);
    void makeTable();

    int downColumn_ = -1;
    int acrossColumn_ = -1;
    SummaryMeasure measure_ = SummaryMeasure::Presses;
    std::size_t keyedRecords_ = 0;
    std::vector<std::optional<RecordKeys>> keys_;
    SessionOrders sessionOrders_;

    // The counts table_ is made from, by down key's row and across slot (the named columns,
    // then "Other").
    std::vector<std::uint64_t> downTotals_;
    std::vector<std::uint64_t> acrossTotals_;
    std::vector<std::uint32_t> rowOfDownKey_;
    std::vector<std::uint32_t> downKeyOfRow_;
    std::vector<std::uint32_t> slotOfAcrossKey_;
    std::vector<std::uint32_t> namedAcrossKeys_;
    std::size_t slots_ = 1;
    // rows x slots_ cells, then per row and per slot and the grand total (distinct counts do
    // not add up).
    std::vector<SummaryCell> cellCounts_;
    std::vector<SummaryCell> rowCounts_;
    std::vector<SummaryCell> slotCounts_;
    SummaryCell grandCounts_;
    // The last distinct count's records by value (a counting sort: the records of value v at
    // distinctByValue_[distinctStarts_[v]] up to distinctStarts_[v + 1]); and for each value
    // appended since, the cells, rows and columns it counted in, gathered from its records
    // when it is first appended, so that each append costs a look-up.
    struct DistinctPlaces {
        std::vector<std::uint64_t> cells;        // sorted
        std::vector<std::uint32_t> rows;         // sorted
        std::vector<std::uint32_t> acrossSlots;  // sorted
    };
    DistinctPlaces& placesOf(std::uint32_t value, const RecordKeys& down, const RecordKeys* across);
    std::uint32_t SummaryCell::*distinctField_ = nullptr;
    int distinctColumn_ = -1;
    std::vector<std::uint32_t> distinctStarts_;
    std::vector<std::uint32_t> distinctByValue_;
    std::unordered_map<std::uint32_t, DistinctPlaces> distinctAppended_;
    SummaryTable table_;
};

}  // namespace clavix
