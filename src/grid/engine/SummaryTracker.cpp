/*
 * Keeps a SummaryCounter in step with the engine's passing records and the working table, and
 * turns clicks on the summary into engine filter calls. Setters and filter changes count
 * everything again, but only while the tracker is active. Table changes either add the appended
 * records to the existing counts or re-key and recount. Every change to the counts is bracketed by
 * tableAboutToChange and tableChanged, even when counting throws. Two free functions format a cell
 * for screen readers and the whole table for the clipboard.
 */
#include "SummaryTracker.h"

#include <QStringList>
#include <stdexcept>
#include <utility>

#include "ActivityConditions.h"
#include "GridColumns.h"
#include "LogGridEngine.h"

namespace clavix {

namespace {

// Runs its callable on destruction, including during stack unwinding from an exception. It cannot
// be copied, so the callable runs exactly once.
template <typename Run>
class ScopeExit {
public:
    explicit ScopeExit(Run run) : run_(std::move(run)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { run_(); }

private:
    Run run_;
};

}  // namespace

SummaryTracker::SummaryTracker(LogGridEngine& engine, WorkingTable& vtblBTN, QObject* parent)
    : QObject(parent),
      engine_(engine),
      table_(vtblBTN),
      columns_(vtblBTN),
      // Subscribed after the engine, so the engine's passing records are up to date here.
      tableSubscription_(vtblBTN.subscribe([this] { onTableChanged(); })) {
    counter_.setDownColumn(kEmpName);
    counter_.setAcrossColumn(kButton);
    // While inactive, a filter change is ignored; setActive(true) counts afresh anyway.
    connect(&engine_, &LogGridEngine::criteriaChanged, this, [this] {
        if (active_) {
            countAll();
        }
    });
}

SummaryTracker::~SummaryTracker() = default;

void SummaryTracker::setActive(bool active) {
    active_ = active;
    if (active_) {
        countAll();
    } else {
        // Inactive, onTableChanged does not keep the keys up to date, so they are dropped here
        // instead of going stale.
        counter_.forgetKeys();
    }
}

void SummaryTracker::setDownColumn(int column) {
    // Only the upper bound is checked here; the counter throws for the other columns it refuses.
    // Either way the setting stays as it was.
    if (column >= engine_.columnCount()) {
        throw std::invalid_argument("The summary counts down by a column of the grid");
    }
    counter_.setDownColumn(column);
    if (active_) {
        countAll();
    }
}

void SummaryTracker::setAcrossColumn(int column) {
    if (column >= engine_.columnCount()) {
        throw std::invalid_argument("The summary counts across by a column of the grid or none");
    }
    counter_.setAcrossColumn(column);
    if (active_) {
        countAll();
    }
}

void SummaryTracker::setMeasure(SummaryMeasure measure) {
    counter_.setMeasure(measure);
    if (active_) {
        countAll();
    }
}

void SummaryTracker::countAll(bool announced) {
    if (!announced) {
        emit tableAboutToChange();
    }
    // Also when counting fails, so that a model's reset ends.
    const ScopeExit changed([this] { emit tableChanged(); });
    counter_.count(columns_, engine_.passingRecords());
}

void SummaryTracker::onTableChanged() {
    // Read before columns_ is rebound to the changed table.
    const std::size_t recordsBefore = columns_.recordCount();
    const std::size_t kept = table_.rowsKeptByLastChange();
    columns_ = BoundColumns(table_);
    if (!active_) {
        counter_.forgetKeys();
        return;
    }
    // This is the append case: all previous records were kept and none removed. For example, 100
    // records before, kept 100 and 120 now gives an append of 20. With kept 80 of 100, the keys of
    // the first 80 are extended and everything is counted again; with kept 0 every key is
    // forgotten.
    const bool appended = kept > 0 && kept == recordsBefore && columns_.recordCount() >= kept;
    if (appended) {
        counter_.extendKeys(columns_, kept);
        std::vector<std::uint32_t> added;
        const std::vector<std::uint32_t>& passing = engine_.passingRecords();
        if (engine_.grouping().empty()) {
            // Ungrouped, the passing records stand in record order: the new ones last.
            auto first = passing.end();
            // Steps back over the trailing records numbered kept or higher. For example, passing
            // {3, 7, 100, 104} with kept 100 gives added {100, 104}.
            while (first != passing.begin() && *(first - 1) >= kept) {
                --first;
            }
            added.assign(first, passing.end());
        } else {
            // Grouped, the new ones are anywhere.
            for (const std::uint32_t record : passing) {
                if (record >= kept) {
                    added.push_back(record);
                }
            }
        }
        emit tableAboutToChange();
        // add refuses when the appended records would change which across values are named.
        // tableAboutToChange has already gone out, so countAll is told not to emit it again.
        if (counter_.add(columns_, kept, added)) {
            emit tableChanged();
            return;
        }
        countAll(true);
        return;
    } else if (kept > 0 && kept <= recordsBefore) {
        counter_.extendKeys(columns_, kept);
    } else {
        counter_.forgetKeys();
    }
    countAll();
}

void SummaryTracker::filterCell(std::size_t row, std::size_t column) {
    const SummaryTable& shown = table();
    if (row >= shown.rowCount() || column >= shown.columnCount()) {
        throw std::out_of_range("The summary has no such cell");
    }
    // The last row and the last column hold the totals; a total's cell filters only along the
    // other axis.
    const bool wholeRow = row == shown.totalRow();
    const bool wholeColumn = column == shown.totalColumn();
    if (wholeRow && wholeColumn) {
        return;
    }
    // Copied first: each call below counts the table again.
    const int down = shown.downColumn;
    const int across = shown.acrossColumn;
    // A null Value stands in for a total row and is never used then, since the down filter is
    // skipped.
    const Value downValue = wholeRow ? Value() : shown.rows[row];
    const bool other = shown.isOtherColumn(column);
    std::vector<Value> named;
    for (const SummaryKey& key : shown.columns) {
        named.push_back(key.value);
    }
    const Value acrossValue = wholeColumn || other ? Value() : shown.columns[column].value;
    if (!wholeRow) {
        engine_.checkColumnValues(down, {downValue});
    }
    if (!wholeColumn && other) {
        // For "Other", the across condition is built from the named values rather than from a
        // single ticked value.
        engine_.setColumnConditions(across, otherValuesConditions(across, named));
        return;
    }
    if (!wholeColumn) {
        engine_.checkColumnValues(across, {acrossValue});
    }
    engine_.rememberFilter(engine_.criteria().root);
}

QString summaryCellDescription(const SummaryTable& table, std::size_t row, std::size_t column) {
    const SummaryCell& counts = table.cell(row, column);
    // Chooses the singular only for exactly 1, e.g. "1 press" but "2 presses".
    const auto counted = [](std::uint64_t count, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
    };
    QStringList parts;
    if (table.measure == SummaryMeasure::Orders) {
        parts << counted(counts.orders, "order", "orders");
    } else if (table.measure == SummaryMeasure::Transactions) {
        parts << counted(counts.transactions, "transaction", "transactions");
    }
    parts << counted(counts.presses, "press", "presses");
    const std::optional<double> rate = table.perHundredOrders(row, column);
    // perHundredOrders is empty when the row's value had no orders in the session; the text then
    // reads "no orders".
    parts << (rate ? QStringLiteral("%1 per 100 orders")
                         .arg(summaryValueText(rate, SummaryMeasure::PerHundredOrders))
                   : QStringLiteral("no orders"));
    QString heading = table.rowText(row);
    // With no across column every cell is a Total, so only the row heading is used.
    if (table.acrossColumn >= 0) {
        heading += QStringLiteral(", ") + table.columnText(column);
    }
    return heading + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString summaryClipboardText(const SummaryTable& table, const std::vector<std::size_t>& rowOrder) {
    QString text = columnCaption(table.downColumn);
    for (std::size_t column = 0; column < table.columnCount(); ++column) {
        text += QLatin1Char('\t') + table.columnText(column);
    }
    const auto addRow = [&](std::size_t row) {
        // Each row line starts with CR LF, so the text has no line break after the last line.
        text += QStringLiteral("\r\n") + table.rowText(row);
        for (std::size_t column = 0; column < table.columnCount(); ++column) {
            text += QLatin1Char('\t') + summaryValueText(table.value(row, column), table.measure);
        }
    };
    // rowOrder is the pane's displayed order of data rows. The totals row is always written last,
    // after them.
    for (const std::size_t row : rowOrder) {
        addRow(row);
    }
    addRow(table.totalRow());
    return text;
}

}  // namespace clavix
