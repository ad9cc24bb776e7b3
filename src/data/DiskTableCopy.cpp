// The bulk copy of a disk table into a working table: records are read in large blocks and
// parsed straight into the columns, with no per-field allocation. A large copy parses blocks
// of records on several threads into columns of their own and appends them in record order.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "DiskTable.h"
#include "FieldReader.h"
#include "ParallelParts.h"

namespace clavix {

namespace {

constexpr std::size_t kReadBytes = 1 << 20;
constexpr std::size_t kNullKeySlot = 65536;
// Larger blocks would only hold more rows twice while they wait for their turn to append.
constexpr std::uint64_t kMaxBlockRecords = 16384;
// Blocks a thread may parse ahead of the oldest one not yet appended, per thread.
constexpr std::uint64_t kBlocksAheadPerThread = 2;

// A lookup's result code per small-integer key (a slot per key, one more for no key), filled
// on first use. Pages of slots are made as their keys come up: a slot for every possible key
// would cost a quarter of a megabyte per copy, and a follow round copies every second.
class CodeByKey {
public:
    static constexpr std::uint32_t kNotLookedUp = 0xFFFFFFFEu;

    std::uint32_t& operator[](std::size_t slot) {
        std::unique_ptr<Page>& page = pages_[slot >> kPageBits];
        if (!page) {
            page = std::make_unique<Page>();
            page->fill(kNotLookedUp);
        }
        return (*page)[slot & (kPageSlots - 1)];
    }

private:
    static constexpr std::size_t kPageBits = 8;
    static constexpr std::size_t kPageSlots = std::size_t{1} << kPageBits;
    using Page = std::array<std::uint32_t, kPageSlots>;
    std::vector<std::unique_ptr<Page>> pages_ =
        std::vector<std::unique_ptr<Page>>((kNullKeySlot >> kPageBits) + 1);
};

enum class Reader { Text, SmallInt, BinarySmallInt, Float, Date, Lookup };

// How one field is read from a record.
struct FieldPlan {
    Reader reader = Reader::Text;
    std::size_t offset = 0;
    std::size_t width = 0;
    std::size_t datePosition = 0;
    // A lookup whose key is a small integer read earlier in the record: the key as read then.
    std::optional<std::size_t> keyReadBefore;
};

// Where one field's values go, with what the parse remembers between records.
struct FieldTarget {
    Column* column = nullptr;
    std::uint32_t lastCode = Column::kNullCode;
    std::unique_ptr<CodeByKey> codeByKey;  // lookups only
};

// Drops the rows past `rows` that a failure left in some of the columns and not in others.
void keepRows(const std::vector<Column*>& columns, std::size_t rows) {
    for (Column* column : columns) {
        column->truncate(rows);
    }
}

// Whether a field holds the same bytes as in the record before: inline, eight bytes at a time,
// as the copy asks for most fields of every record.
bool sameBytes(const char* bytes, const char* before, std::size_t width) {
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= width; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::uint64_t wordBefore = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        std::memcpy(&wordBefore, before + at, sizeof wordBefore);
        if (word != wordBefore) {
            return false;
        }
    }
    for (; at < width; ++at) {
        if (bytes[at] != before[at]) {
            return false;
        }
    }
    return true;
}

// As readText, inline.
std::string_view withoutTrailingBlanks(std::string_view bytes) {
    std::size_t length = bytes.size();
    while (length > 0 && bytes[length - 1] == ' ') {
        --length;
    }
    return bytes.substr(0, length);
}

// A small integer as read, or kNoSmallInt for none: a plain number, not an optional, which
// costs the per-field loop a stall each time it is stored and read back.
constexpr std::int32_t kNoSmallInt = std::numeric_limits<std::int32_t>::min();

// Numbers as writers store them, right-aligned digits with an optional minus, read in one
// pass; false for anything else, which the general readers then read to the same value.
bool plainNumber(std::string_view bytes, std::size_t maxDigits, std::int64_t& value) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end && *at == ' ') {
        ++at;
    }
    if (at == end) {
        return false;
    }
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    const char* const digitsFrom = at;
    // Unsigned, so that a field of more digits than maxDigits wraps harmlessly before it is
    // turned down.
    std::uint64_t number = 0;
    for (; at < end && static_cast<unsigned char>(*at - '0') < 10; ++at) {
        number = number * 10 + static_cast<unsigned char>(*at - '0');
    }
    if (at != end || at == digitsFrom || static_cast<std::size_t>(at - digitsFrom) > maxDigits) {
        return false;
    }
    value = negative ? -static_cast<std::int64_t>(number) : static_cast<std::int64_t>(number);
    return true;
}

std::int32_t smallIntOf(std::string_view bytes) {
    if (std::int64_t value = 0; plainNumber(bytes, 4, value)) {
        return static_cast<std::int16_t>(value);
    }
    const auto read = readSmallInt(bytes);
    return read ? *read : kNoSmallInt;
}

std::int32_t binarySmallIntOf(std::string_view bytes) {
    const auto read = readBinarySmallInt(bytes);
    return read ? *read : kNoSmallInt;
}

// False for no value.
bool floatOf(std::string_view bytes, double& value) {
    if (std::int64_t whole = 0; plainNumber(bytes, 15, whole)) {
        value = static_cast<double>(whole);
        return true;
    }
    const auto read = readFloat(bytes);
    value = read.value_or(0.0);
    return read.has_value();
}

}  // namespace

// Reads records of an open table into columns of its declared fields. The plan is fixed for a
// copy and only read while parsing, so threads share one parser.
class DiskTable::RecordParser {
public:
    explicit RecordParser(const DiskTable& table) : table_(table), plans_(table.bound_.size()) {
        for (std::size_t i = 0; i < table.bound_.size(); ++i) {
            const BoundField& field = table.bound_[i];
            FieldPlan& plan = plans_[i];
            if (field.lookup) {
                plan.reader = Reader::Lookup;
                const auto key = static_cast<std::size_t>(field.keyPosition);
                if (key < i && plans_[key].reader == Reader::SmallInt) {
                    plan.keyReadBefore = key;
                }
                continue;
            }
            const DbfFieldDescriptor& stored = table.file_->fields()[field.fileField];
            plan.offset = stored.offset;
            plan.width = static_cast<std::size_t>(stored.width);
            switch (field.def.kind) {
                case FieldKind::String:
                    plan.reader = Reader::Text;
                    break;
                case FieldKind::SmallInt:
                    plan.reader = stored.type == 'I' ? Reader::BinarySmallInt : Reader::SmallInt;
                    break;
                case FieldKind::Float:
                    plan.reader = Reader::Float;
                    break;
                default:
                    plan.reader = Reader::Date;
                    plan.datePosition = dateCount_++;
                    break;
            }
        }
    }

    // Appends the records [first, end) to the columns, one per declared field. `next` is the
    // record being parsed: after a failure the failing one, whose values are in none of the
    // columns; after a return, where the records ended (before `end` if the file shrank).
    void parse(const std::vector<Column*>& columns, std::uint32_t first, std::uint32_t end,
               std::uint32_t& next, RecordDigests& digests) const;

    // As parse, the blocks of records parsed on `threads` threads; the rows and texts are
    // appended in record order, so the columns end as parse would leave them. A failure stops
    // the copy at the first failing record, wherever its block is.
    void parseInParallel(const std::vector<Column*>& columns, std::uint32_t first,
                         std::uint32_t end, std::uint32_t& next, RecordDigests& digests,
                         unsigned threads, std::uint32_t blockRecords) const;

private:
    // One block's rows as parsed apart, waiting for their turn to be appended; the rows
    // before a failing record, and its error.
    struct ParsedBlock {
        std::vector<Column> columns;
        std::uint32_t end = 0;  // the record the parse stopped at: the block's end unless cut short
        RecordDigests digests;
        std::exception_ptr error;
    };

    ParsedBlock parseBlock(const std::vector<Column*>& columns, std::uint32_t from,
                           std::uint32_t to) const;
    std::uint32_t lookupCode(FieldTarget& target, const BoundField& field, const char* record,
                             const std::int32_t* keyReadBefore) const;

    const DiskTable& table_;
    std::vector<FieldPlan> plans_;
    std::size_t dateCount_ = 0;
};

std::uint32_t DiskTable::RecordParser::lookupCode(FieldTarget& target, const BoundField& field,
                                                  const char* record,
                                                  const std::int32_t* keyReadBefore) const {
    const BoundField& keyField = table_.bound_[field.keyPosition];
    std::size_t slot = kNullKeySlot;
    const bool cacheable = keyField.def.kind == FieldKind::SmallInt && !keyField.lookup;
    if (cacheable) {
        std::int32_t key = kNoSmallInt;
        if (keyReadBefore != nullptr) {
            key = *keyReadBefore;
        } else if (const Value value = table_.readField(keyField, record); !value.isNull()) {
            key = value.asSmallInt();
        }
        slot = key != kNoSmallInt ? static_cast<std::size_t>(key + 32768) : kNullKeySlot;
        if (const std::uint32_t known = (*target.codeByKey)[slot];
            known != CodeByKey::kNotLookedUp) {
            return known;
        }
    }
    const Value name = table_.evaluateLookup(field, record);
    const std::uint32_t code =
        name.isNull() ? Column::kNullCode : target.column->internText(name.asText());
    if (cacheable) {
        (*target.codeByKey)[slot] = code;
    }
    return code;
}

void DiskTable::RecordParser::parse(const std::vector<Column*>& columns, std::uint32_t first,
                                    std::uint32_t end, std::uint32_t& next,
                                    RecordDigests& digests) const {
    const std::size_t recordLength = table_.file_->recordLength();
    std::vector<FieldTarget> targets(plans_.size());
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        targets[i].column = columns[i];
        if (plans_[i].reader == Reader::Lookup) {
            targets[i].codeByKey = std::make_unique<CodeByKey>();
        }
    }
    std::vector<StoredDate> dates(dateCount_);
    std::vector<std::int32_t> smallInts(plans_.size(), kNoSmallInt);
    std::vector<char> block;
    const auto perBlock =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadBytes / recordLength));
    next = first;
    while (next < end) {
        const std::uint32_t got =
            table_.file_->readRecords(next, std::min(perBlock, end - next), block);
        if (got == 0) {
            break;
        }
        for (std::uint32_t r = 0; r < got; ++r, ++next) {
            const char* record = block.data() + r * recordLength;
            // Dates first: a record with an invalid date stops the copy before it is added.
            // A session's records mostly share their date: one equal to the last record's
            // reads as it did.
            for (const FieldPlan& plan : plans_) {
                if (plan.reader == Reader::Date &&
                    (r == 0 || !sameBytes(record + plan.offset, record + plan.offset - recordLength,
                                          plan.width))) {
                    dates[plan.datePosition] =
                        readDate(std::string_view(record + plan.offset, plan.width));
                    if (dates[plan.datePosition].state == DateState::Invalid) {
                        const auto field = static_cast<std::size_t>(&plan - plans_.data());
                        failInvalidDate({table_.fullFileName(), std::uint64_t{next} + 1,
                                         table_.bound_[field].def.name},
                                        std::string_view(record + plan.offset, plan.width));
                    }
                }
            }
            for (std::size_t i = 0; i < plans_.size(); ++i) {
                const FieldPlan& plan = plans_[i];
                FieldTarget& target = targets[i];
                Column& column = *target.column;
                const std::string_view bytes(record + plan.offset, plan.width);
                switch (plan.reader) {
                    case Reader::Text:
                        // Neighbouring records often repeat a text; skip the pool for those.
                        if (r == 0 ||
                            !sameBytes(bytes.data(), bytes.data() - recordLength, plan.width)) {
                            target.lastCode = column.internText(withoutTrailingBlanks(bytes));
                        }
                        column.appendTextCode(target.lastCode);
                        break;
                    case Reader::SmallInt:
                    case Reader::BinarySmallInt: {
                        const std::int32_t number = plan.reader == Reader::SmallInt
                                                        ? smallIntOf(bytes)
                                                        : binarySmallIntOf(bytes);
                        number != kNoSmallInt
                            ? column.appendSmallInt(static_cast<std::int16_t>(number))
                            : column.appendNull();
                        smallInts[i] = number;
                        break;
                    }
                    case Reader::Float: {
                        double number = 0.0;
                        floatOf(bytes, number) ? column.appendNumber(number) : column.appendNull();
                        break;
                    }
                    case Reader::Date: {
                        const StoredDate& date = dates[plan.datePosition];
                        date.state == DateState::Valid ? column.appendDate(date.date)
                                                       : column.appendNull();
                        break;
                    }
                    case Reader::Lookup:
                        column.appendTextCode(lookupCode(
                            target, table_.bound_[i], record,
                            plan.keyReadBefore ? &smallInts[*plan.keyReadBefore] : nullptr));
                        break;
                }
            }
            digests.add(next, RecordDigests::ofRecord({record, recordLength}, next));
        }
    }
}

void DiskTable::RecordParser::parseInParallel(const std::vector<Column*>& columns,
                                              std::uint32_t first, std::uint32_t end,
                                              std::uint32_t& next, RecordDigests& digests,
                                              unsigned threads, std::uint32_t blockRecords) const {
    const std::uint64_t records = end - first;
    const std::uint64_t blockCount = (records + blockRecords - 1) / blockRecords;
    const auto blockStart = [&](std::uint64_t block) {
        return static_cast<std::uint32_t>(first + std::min(records, block * blockRecords));
    };
    const std::size_t rowsBefore = columns.empty() ? 0 : columns.front()->rowCount();
    bool ended = false;
    next = first;
    runInOrder(
        blockCount, {threads, kBlocksAheadPerThread * threads},
        [&](std::size_t index) {
            return parseBlock(columns, blockStart(index), blockStart(index + 1));
        },
        [&](std::size_t index, ParsedBlock block) {
            // After a block cut short (the file shrank) the records have ended.
            if (ended) {
                return;
            }
            try {
                // A block that failed before its columns were made brings no rows.
                if (block.columns.size() == columns.size()) {
                    for (std::size_t i = 0; i < columns.size(); ++i) {
                        columns[i]->appendRows(block.columns[i]);
                    }
                }
            } catch (...) {
                keepRows(columns, rowsBefore + (next - first));
                throw;
            }
            digests.add(block.digests);
            next = block.end;
            if (block.error) {
                std::rethrow_exception(block.error);
            }
            ended = block.end < blockStart(index + 1);
        });
}

DiskTable::RecordParser::ParsedBlock DiskTable::RecordParser::parseBlock(
    const std::vector<Column*>& columns, std::uint32_t from, std::uint32_t to) const {
    ParsedBlock block;
    block.end = from;
    try {
        block.columns.reserve(columns.size());
        std::vector<Column*> own;
        own.reserve(columns.size());
        for (const Column* column : columns) {
            // Exactly the block's rows: a column left to double as it grows holds up to
            // twice that while the block waits for its turn.
            Column& blockColumn = block.columns.emplace_back(column->def());
            blockColumn.reserve(to - from);
            own.push_back(&blockColumn);
        }
        try {
            parse(own, from, to, block.end, block.digests);
        } catch (...) {
            keepRows(own, block.end - from);
            throw;
        }
    } catch (...) {
        block.error = std::current_exception();
    }
    return block;
}

unsigned DiskTable::copyThreadsFor(const std::vector<Column*>& columns,
                                   std::uint32_t records) const {
    const unsigned threads = copyThreading_.threads > 0
                                 ? copyThreading_.threads
                                 : std::max(1u, std::thread::hardware_concurrency());
    if (threads < 2 || records < 2 * std::uint64_t{std::max(1u, copyThreading_.minBlockRecords)}) {
        return 1;
    }
    // Blocks that each intern their texts apart could pass a pool's limit at another row
    // than one pass would: only a copy whose texts cannot reach it runs in parallel.
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const BoundField& field = bound_[i];
        if (field.def.kind != FieldKind::String) {
            continue;
        }
        const std::uint64_t width = field.lookup ? static_cast<std::uint64_t>(field.def.size)
                                                 : file_->fields()[field.fileField].width;
        const TextPool& pool = columns[i]->pool();
        if (field.def.size <= 0 && field.lookup) {
            return 1;
        }
        if (pool.textBytes() + width * records >= std::numeric_limits<std::uint32_t>::max() ||
            std::uint64_t{pool.size()} + records >= Column::kNullCode - 1) {
            return 1;
        }
    }
    return threads;
}

void DiskTable::copyRecords(std::uint32_t first, WorkingTableWriter& target) {
    const std::uint32_t total = file_->recordCount();
    std::vector<Column*> columns;
    columns.reserve(target.columnCount());
    for (std::size_t i = 0; i < target.columnCount(); ++i) {
        Column& column = target.column(i);
        // Only for a first copy: exact reserves on every append would copy the column each time.
        if (column.rowCount() == 0) {
            column.reserve(total);
        }
        columns.push_back(&column);
    }
    const std::size_t rowsBefore = target.rowCount();
    const RecordParser parser(*this);
    const std::uint32_t records = first < total ? total - first : 0;
    const unsigned threads = copyThreadsFor(columns, records);
    std::uint32_t next = first;
    try {
        if (threads > 1) {
            // A few blocks a thread, so that a thread held up elsewhere delays the copy little.
            const std::uint64_t blocks = std::uint64_t{threads} * 4;
            const std::uint64_t perThread = (std::uint64_t{records} + blocks - 1) / blocks;
            const auto blockRecords = static_cast<std::uint32_t>(std::max<std::uint64_t>(
                copyThreading_.minBlockRecords, std::min(kMaxBlockRecords, perThread)));
            parser.parseInParallel(columns, first, total, next, target.digests(), threads,
                                   blockRecords);
        } else {
            parser.parse(columns, first, total, next, target.digests());
        }
    } catch (...) {
        target.keepRows(rowsBefore + (next - first));
        current_ = next;
        throw;
    }
    target.keepRows(rowsBefore + (next - first));
    current_ = total;
    eof_ = true;
}

RecordDigests DiskTable::recordDigests(std::uint32_t first, std::uint32_t end) const {
    RecordDigests digests;
    if (!file_) {
        return digests;
    }
    const std::size_t recordLength = file_->recordLength();
    const auto perRead =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadBytes / recordLength));
    std::vector<char> block;
    for (std::uint32_t next = first; next < end;) {
        const std::uint32_t got = file_->readRecords(next, std::min(perRead, end - next), block);
        if (got == 0) {
            break;
        }
        for (std::uint32_t r = 0; r < got; ++r, ++next) {
            digests.add(next, RecordDigests::ofRecord(
                                  {block.data() + r * recordLength, recordLength}, next));
        }
    }
    return digests;
}

}  // namespace clavix
