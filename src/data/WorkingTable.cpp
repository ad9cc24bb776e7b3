/*
 * Holds a table's rows in memory as columns. Rows arrive through a copy from a RecordSource,
 * single appends, appended tables, or a follow-on read of a growing source. Every mutation runs
 * inside `change()`, which nests, notes in `rowsKept_` how many leading rows stayed as they were,
 * and tells the listeners once when the outermost change ends. `copiedFrom_` and `copiedDigests_`
 * tie the rows to the file they were copied from; `AppendRecord`, `appendTable` and `Clear` drop
 * them, which makes later `appendNewRecords` calls return NotAnAppend. Most changes end with
 * `First`, which resets the cursor.
 */
#include "WorkingTable.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "DbError.h"
#include "TextRules.h"

namespace clavix {

template <typename Change>
void WorkingTable::change(Change&& change) {
    // Only the outermost change takes this starting figure: every row counts as kept, and the
    // inner steps that rewrite rows lower it (Open, Close, Clear and Assign to 0, a replaced last
    // row to one less).
    if (changeDepth_ == 0) {
        rowsKept_ = RecordCount();
    }
    ++changeDepth_;
    bool changed = true;
    try {
        // A change whose body returns bool may report that it did nothing; a body of any other
        // type always counts as a change.
        if constexpr (std::is_same_v<std::invoke_result_t<Change&>, bool>) {
            changed = change();
        } else {
            change();
        }
    } catch (...) {
        // The depth is restored before the rethrow, so the next change starts again at zero. A
        // failed change notifies even when it changed nothing, since it may have moved the table
        // part way.
        if (--changeDepth_ == 0) {
            try {
                listeners_->notify();
            } catch (...) {
                // The change's own failure is the one to report; every listener was told.
            }
        }
        throw;
    }
    // Nested changes never notify; only the return to depth zero does.
    if (--changeDepth_ == 0 && changed) {
        listeners_->notify();
    }
}

WorkingTable::WorkingTable(std::string name, std::vector<FieldDef> fieldDefs,
                           std::vector<std::string> declaredFields, bool keepsRowsWhileClosed)
    : name_(std::move(name)),
      fieldDefs_(std::move(fieldDefs)),
      declaredFields_(std::move(declaredFields)),
      keepsRowsWhileClosed_(keepsRowsWhileClosed) {}

void WorkingTable::createFields() {
    columns_.clear();
    rowCount_ = 0;
    copiedFrom_.reset();
    copiedDigests_.clear();
    // With no declared names, there is one column per definition, in definition order. Otherwise
    // columns follow the declared order, each taking the first definition whose name matches
    // ignoring ASCII case; a declared name with no definition gets no column.
    if (declaredFields_.empty()) {
        for (const auto& def : fieldDefs_) {
            columns_.emplace_back(def);
        }
        return;
    }
    for (const auto& declared : declaredFields_) {
        for (const auto& def : fieldDefs_) {
            if (equalsIgnoringAsciiCase(def.name, declared)) {
                columns_.emplace_back(def);
                break;
            }
        }
    }
}

void WorkingTable::Open() {
    if (active_) {
        return;
    }
    change([this] {
        // A table that keeps its rows while closed shows them again; columns_ still hold them.
        if (!keepsRowsWhileClosed_ || columns_.empty()) {
            createFields();
        }
        active_ = true;
        // After an open, every row counts as new.
        rowsKept_ = 0;
        First();
    });
}

void WorkingTable::discardFields() {
    columns_.clear();
    rowCount_ = 0;
    copiedFrom_.reset();
    copiedDigests_.clear();
}

// With `keepsRowsWhileClosed_`, the columns and `copiedFrom_` survive, though `RecordCount`
// reports 0 while closed; a later Open then skips `createFields` because `columns_` is not empty.
void WorkingTable::Close() {
    if (!active_) {
        return;
    }
    change([this] {
        active_ = false;
        rowsKept_ = 0;
        if (!keepsRowsWhileClosed_) {
            discardFields();
        }
        current_ = 0;
        eof_ = true;
    });
}

void WorkingTable::Clear() {
    change([this] {
        for (auto& column : columns_) {
            column.clear();
        }
        rowCount_ = 0;
        rowsKept_ = 0;
        copiedFrom_.reset();
        copiedDigests_.clear();
        First();
    });
}

// The table is closed and emptied first because Open returns early on an active table; that way
// Open builds fresh columns from the source's definitions, matched against `declaredFields_`. The
// writer then fills `columns_`, `rowCount_` and `copiedDigests_` directly. At the end the earlier
// open state is restored, so a table that was closed ends closed, and a table that was open onto
// an inactive source reopens empty.
void WorkingTable::Assign(RecordSource& source) {
    change([this, &source] {
        rowsKept_ = 0;
        const bool wasOpen = active_;
        active_ = false;
        discardFields();
        fieldDefs_ = source.fieldDefs();
        if (source.isActive()) {
            Open();
            copiedFrom_ = source.fileMark();
            WorkingTableWriter writer(columns_, rowCount_, copiedDigests_);
            try {
                source.copyRecords(0, writer);
            } catch (...) {
                // The copy keeps the rows before a failing record, and the table stays open.
                First();
                throw;
            }
        }
        First();
        if (!wasOpen && active_) {
            Close();
        } else if (wasOpen && !active_) {
            Open();
        }
    });
}

void WorkingTable::replaceWith(WorkingTable&& other) {
    change([this, &other] {
        fieldDefs_ = std::move(other.fieldDefs_);
        columns_ = std::move(other.columns_);
        rowCount_ = std::exchange(other.rowCount_, 0);
        copiedFrom_ = std::exchange(other.copiedFrom_, std::nullopt);
        copiedDigests_ = std::exchange(other.copiedDigests_, RecordDigests());
        active_ = std::exchange(other.active_, false);
        // A moved-from vector is valid but unspecified, so clearing it leaves the other table with
        // no columns. Only this table's listeners are told.
        other.columns_.clear();
        rowsKept_ = 0;
        First();
    });
}

void WorkingTable::AppendRecord(const std::vector<Value>& values) {
    if (!active_) {
        throw DbError("Cannot perform this operation on a closed dataset");
    }
    change([this, &values] {
        // Values past the last column are ignored; columns past the last value get null.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i < values.size()) {
                columns_[i].append(values[i]);
            } else {
                columns_[i].appendNull();
            }
        }
        ++rowCount_;
        copiedFrom_.reset();
        copiedDigests_.clear();
        // The cursor moves to the new row.
        current_ = rowCount_ - 1;
        eof_ = false;
    });
}

void WorkingTable::appendTable(const WorkingTable& part, const std::vector<Value>& more) {
    if (!active_ || !part.active_) {
        throw DbError("Cannot perform this operation on a closed dataset");
    }
    // Both checks run before `change`, so a mismatch throws without notifying anyone.
    if (part.columns_.size() + more.size() != columns_.size()) {
        throw DbError(name_ + ": the appended rows have other fields");
    }
    change([this, &part, &more] {
        const std::size_t first = part.columns_.size();
        try {
            for (std::size_t i = 0; i < first; ++i) {
                columns_[i].appendRows(part.columns_[i]);
            }
            for (std::size_t i = 0; i < more.size(); ++i) {
                // Each constant is appended once per row of the part: a part of 3 rows with `more
                // = {x}` adds x three times to that column.
                for (std::size_t row = 0; row < part.rowCount_; ++row) {
                    columns_[first + i].append(more[i]);
                }
            }
        } catch (...) {
            // No row half appended: every column ends where the table did.
            for (Column& column : columns_) {
                // `rowCount_` grows only after every column has succeeded, so it still marks the
                // common length to cut back to.
                column.truncate(rowCount_);
            }
            throw;
        }
        rowCount_ += part.rowCount_;
        copiedFrom_.reset();
        copiedDigests_.clear();
        First();
    });
}

void WorkingTable::reserve(std::size_t rows) {
    for (Column& column : columns_) {
        column.reserve(rows);
    }
}

WorkingTable::NewRecords WorkingTable::appendNewRecords(RecordSource& source,
                                                        const std::function<void()>& beforeChange) {
    if (!active_ || !source.isActive()) {
        throw DbError("Cannot perform this operation on a closed dataset");
    }
    // Read once: the count decides below whether a read failure lies on the last counted record.
    const std::uint32_t available = source.recordCount();
    // Any one of these means the rows are no longer a prefix of this source. A column count that
    // differs from the definition count means column i need not be source field i.
    if (!copiedFrom_ || source.fileMark() != copiedFrom_ || source.fieldDefs() != fieldDefs_ ||
        available < rowCount_ || fieldDefs_.size() != columns_.size()) {
        return NewRecords::NotAnAppend;
    }
    bool lastRowChanged = false;
    if (rowCount_ > 0) {
        const std::size_t last = rowCount_ - 1;
        // Eof here means the source could not position on the last row, so the rows cannot be
        // compared.
        source.moveTo(static_cast<std::uint32_t>(last));
        if (source.Eof()) {
            return NewRecords::NotAnAppend;
        }
        for (std::size_t i = 0; i < columns_.size() && !lastRowChanged; ++i) {
            lastRowChanged = !(source.Fields(static_cast<int>(i)) == columns_[i].value(last));
        }
    }
    if (!lastRowChanged && available == rowCount_) {
        return NewRecords::None;
    }
    // A writer rewrites only the record it is filling; a file written anew in place differs
    // further up, and new rows beside the old ones would show two files at once.
    if (!keptRecordsReadAsCopied(source, lastRowChanged ? rowCount_ - 1 : rowCount_)) {
        return NewRecords::NotAnAppend;
    }
    if (beforeChange) {
        // Called only after every early return, so it runs just when rows will change.
        beforeChange();
    }
    const std::size_t rowsBefore = rowCount_;
    bool changed = false;
    change([&] {
        if (lastRowChanged) {
            // The last row and its digest go together, so the copy below reads that record again
            // from `rowCount_`.
            copiedDigests_.removeLast();
            --rowCount_;
            for (auto& column : columns_) {
                column.truncate(rowCount_);
            }
            rowsKept_ = std::min(rowsKept_, rowCount_);
            // The cursor is clamped onto a row that still exists: with 5 rows and the cursor on
            // row 4, replacing the last row leaves 4 rows and the cursor on row 3.
            current_ = std::min(current_, rowCount_ == 0 ? 0 : rowCount_ - 1);
        }
        WorkingTableWriter writer(columns_, rowCount_, copiedDigests_);
        try {
            source.copyRecords(static_cast<std::uint32_t>(rowCount_), writer);
        } catch (const DbError&) {
            // A record still being written is read on the next call; one followed by others
            // is damaged, as a full copy would find.
            if (source.currentRecord() + 1 < available) {
                throw;
            }
        }
        eof_ = rowCount_ == 0;
        // False when no row came and the last row was kept, so `change` does not notify.
        changed = lastRowChanged || rowCount_ > rowsBefore;
        return changed;
    });
    return changed ? NewRecords::Appended : NewRecords::None;
}

bool WorkingTable::keptRecordsReadAsCopied(const RecordSource& source, std::size_t kept) {
    constexpr std::size_t kBlock = RecordDigests::kBlockRecords;
    // Rounds up, so that 2.5 blocks of kept rows are checked as 3 blocks; there can be no more
    // blocks than digests were taken of the copy.
    const std::size_t blocks = (kept + kBlock - 1) / kBlock;
    if (blocks > copiedDigests_.blockCount()) {
        return false;
    }
    const auto readsAsCopied = [&](std::size_t block) {
        const std::size_t first = block * kBlock;
        const std::size_t end = std::min(kept, first + kBlock);
        const RecordDigests now = source.recordDigests(static_cast<std::uint32_t>(first),
                                                       static_cast<std::uint32_t>(end));
        // The source's digests of this block's records must come out as exactly block number
        // `block`, and must equal the copied digest of the same records below `end`, which covers
        // a part-filled last block.
        return now.blockCount() == block + 1 &&
               now.block(block) == copiedDigests_.blockBelow(block, end);
    };
    // `kCheckedRecordsPerCall` is 32 blocks, so up to 32 blocks are all checked; past that, the
    // first and last blocks and 30 of the middle ones are checked.
    constexpr std::size_t kBlocksPerCall = kCheckedRecordsPerCall / kBlock;
    if (blocks <= kBlocksPerCall) {
        for (std::size_t block = 0; block < blocks; ++block) {
            if (!readsAsCopied(block)) {
                return false;
            }
        }
        return true;
    }
    // Where writers touch a file written anew first, then a share of the rest in turn.
    if (!readsAsCopied(0) || !readsAsCopied(blocks - 1)) {
        return false;
    }
    const std::size_t middle = blocks - 2;
    for (std::size_t i = 0; i + 2 < kBlocksPerCall; ++i) {
        // Wraps the resume point into 1..middle. With 50 blocks, middle is 48, and a stored 49
        // becomes 1. Since there are more than 32 blocks, middle is at least 31, so no block is
        // checked twice in one call, and 48 middle blocks are covered in two calls.
        nextCheckedBlock_ = 1 + (nextCheckedBlock_ - 1) % middle;
        if (!readsAsCopied(nextCheckedBlock_)) {
            return false;
        }
        ++nextCheckedBlock_;
    }
    return true;
}

void WorkingTable::First() {
    current_ = 0;
    eof_ = RecordCount() == 0;
}

void WorkingTable::Next() {
    if (eof_) {
        return;
    }
    if (current_ + 1 < RecordCount()) {
        ++current_;
    } else {
        // At the last row, `eof_` is set without moving `current_`, so `current_` still names a
        // valid row.
        eof_ = true;
    }
}

int WorkingTable::fieldIndex(std::string_view fieldName) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (equalsIgnoringAsciiCase(columns_[i].name(), fieldName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int WorkingTable::requireField(std::string_view fieldName) const {
    const int index = fieldIndex(fieldName);
    if (index < 0) {
        throw DbError(name_ + ": Field '" + std::string(fieldName) + "' not found");
    }
    return index;
}

Value WorkingTable::Fields(int position) const {
    if (position < 0 || position >= fieldCount()) {
        throw DbError("List index out of bounds (" + std::to_string(position) + ")");
    }
    // An empty or closed table gives null instead of reading row `current_`; a closed table that
    // kept its columns still reports 0 records.
    if (RecordCount() == 0) {
        return {};
    }
    return columns_[position].value(current_);
}

Value WorkingTable::FieldByName(std::string_view fieldName) const {
    return Fields(requireField(fieldName));
}

bool keysEqual(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    const auto asNumber = [](const Value& v) {
        // Only called on numeric values. Small integer 3 equals float 3.0, but text "3" does not
        // equal 3: differing alternatives fall through to variant equality, which is false.
        return v.isSmallInt() ? static_cast<double>(v.asSmallInt()) : v.asNumber();
    };
    if ((a.isSmallInt() || a.isNumber()) && (b.isSmallInt() || b.isNumber())) {
        return asNumber(a) == asNumber(b);
    }
    return a == b;
}

Value WorkingTable::lookUp(int matchedField, const Value& key, int resultField) const {
    const auto row = locate(matchedField, key);
    // A bad result field gives null, the same as a key that matched no row.
    if (!row || resultField < 0 || resultField >= fieldCount()) {
        return {};
    }
    return columns_[resultField].value(*row);
}

std::optional<std::size_t> WorkingTable::locate(int fieldIndex, const Value& key) const {
    if (!active_ || fieldIndex < 0 || fieldIndex >= fieldCount()) {
        return std::nullopt;
    }
    const Column& column = columns_[fieldIndex];
    // A linear scan from the top, so the first matching row wins.
    for (std::size_t row = 0; row < rowCount_; ++row) {
        if (keysEqual(column.value(row), key)) {
            return row;
        }
    }
    return std::nullopt;
}

std::size_t WorkingTable::memoryUsage() const {
    std::size_t bytes = 0;
    for (const auto& column : columns_) {
        bytes += column.memoryUsage();
    }
    return bytes;
}

Subscription WorkingTable::subscribe(std::function<void()> listener) {
    return listeners_->subscribe(std::move(listener));
}

}  // namespace clavix
