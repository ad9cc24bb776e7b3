// The bulk copy of a disk table into a working table: records are read in large blocks and
// parsed straight into the columns, with no per-field allocation.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "DiskTable.h"
#include "FieldReader.h"
#include "WorkingTable.h"

namespace clavix {

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kNullKeySlot = 65536;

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

struct FieldPlan {
    Reader reader = Reader::Text;
    std::size_t offset = 0;
    std::size_t width = 0;
    Column* column = nullptr;
    std::uint32_t lastCode = Column::kNullCode;
    std::size_t datePosition = 0;
    std::unique_ptr<CodeByKey> codeByKey;  // lookups only
};

}  // namespace

void DiskTable::copyRecordsInto(WorkingTable& target) {
    const std::uint32_t total = file_->recordCount();
    const std::size_t recordLength = file_->recordLength();
    std::vector<FieldPlan> plans(bound_.size());
    std::size_t dateCount = 0;
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const BoundField& field = bound_[i];
        FieldPlan& plan = plans[i];
        plan.column = &target.columns_[i];
        // Only for a first copy: exact reserves on every append would copy the column each time.
        if (plan.column->rowCount() == 0) {
            plan.column->reserve(total);
        }
        if (field.lookup) {
            plan.reader = Reader::Lookup;
            plan.codeByKey = std::make_unique<CodeByKey>();
            continue;
        }
        const DbfFieldDescriptor& stored = file_->fields()[field.fileField];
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
                plan.datePosition = dateCount++;
                break;
        }
    }
    const auto lookupCode = [&](FieldPlan& plan, const BoundField& field, const char* record) {
        const BoundField& keyField = bound_[field.keyPosition];
        std::size_t slot = kNullKeySlot;
        const bool cacheable = keyField.def.kind == FieldKind::SmallInt && !keyField.lookup;
        if (cacheable) {
            const Value key = readField(keyField, record);
            slot = key.isNull() ? kNullKeySlot : static_cast<std::size_t>(key.asSmallInt() + 32768);
            if (const std::uint32_t known = (*plan.codeByKey)[slot];
                known != CodeByKey::kNotLookedUp) {
                return known;
            }
        }
        const Value name = evaluateLookup(field, record);
        const std::uint32_t code =
            name.isNull() ? Column::kNullCode : plan.column->internText(name.asText());
        if (cacheable) {
            (*plan.codeByKey)[slot] = code;
        }
        return code;
    };

    std::vector<StoredDate> dates(dateCount);
    std::vector<char> block;
    const auto perBlock =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kBlockBytes / recordLength));
    std::uint32_t first = current_;
    while (first < total) {
        const std::uint32_t got = file_->readRecords(first, perBlock, block);
        if (got == 0) {
            break;
        }
        for (std::uint32_t r = 0; r < got; ++r) {
            const char* record = block.data() + r * recordLength;
            // Dates first: a record with an invalid date stops the copy before it is added.
            for (const FieldPlan& plan : plans) {
                if (plan.reader == Reader::Date) {
                    dates[plan.datePosition] =
                        readDate(std::string_view(record + plan.offset, plan.width));
                    if (dates[plan.datePosition].state == DateState::Invalid) {
                        current_ = first + r;
                        failInvalidDate();
                    }
                }
            }
            for (std::size_t i = 0; i < plans.size(); ++i) {
                FieldPlan& plan = plans[i];
                const std::string_view bytes(record + plan.offset, plan.width);
                switch (plan.reader) {
                    case Reader::Text:
                        // Neighbouring records often repeat a text; skip the pool for those.
                        if (r == 0 || std::memcmp(bytes.data(), bytes.data() - recordLength,
                                                  plan.width) != 0) {
                            plan.lastCode = plan.column->internText(readText(bytes));
                        }
                        plan.column->appendTextCode(plan.lastCode);
                        break;
                    case Reader::SmallInt:
                    case Reader::BinarySmallInt: {
                        const auto number = plan.reader == Reader::SmallInt
                                                ? readSmallInt(bytes)
                                                : readBinarySmallInt(bytes);
                        number ? plan.column->appendSmallInt(*number) : plan.column->appendNull();
                        break;
                    }
                    case Reader::Float: {
                        const auto number = readFloat(bytes);
                        number ? plan.column->appendNumber(*number) : plan.column->appendNull();
                        break;
                    }
                    case Reader::Date: {
                        const StoredDate& date = dates[plan.datePosition];
                        date.state == DateState::Valid ? plan.column->appendDate(date.date)
                                                       : plan.column->appendNull();
                        break;
                    }
                    case Reader::Lookup:
                        plan.column->appendTextCode(lookupCode(plan, bound_[i], record));
                        break;
                }
            }
            ++target.rowCount_;
        }
        first += got;
    }
    current_ = total;
    eof_ = true;
}

}  // namespace clavix
