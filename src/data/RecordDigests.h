#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace clavix {

// Digests of a table file's records as a copy read them, one sum per block of records: what a
// follow round compares the file with, to find records written anew in place since. A record's
// digest depends on its bytes and its position, and a block's is the sum of its records', so
// blocks parsed apart add up to what one pass gives.
class RecordDigests {
public:
    static constexpr std::uint64_t kBlockRecords = 4096;

    static std::uint64_t ofRecord(std::string_view bytes, std::uint64_t record);

    void add(std::uint64_t record, std::uint64_t digest);
    // The digests of another copy's records, taken after the records here.
    void add(const RecordDigests& later);
    // Takes away the digest of the last record added, as when that record is read again.
    void removeLast();
    void clear();

    std::size_t blockCount() const { return blocks_.size(); }
    std::uint64_t block(std::size_t index) const { return blocks_[index]; }
    // The sum of the records of a block below `end`, the last record's digest taken away
    // when it lies in the block and not below `end`.
    std::uint64_t blockBelow(std::size_t index, std::uint64_t end) const;

private:
    std::vector<std::uint64_t> blocks_;
    bool hasLast_ = false;
    std::uint64_t lastRecord_ = 0;
    std::uint64_t lastDigest_ = 0;
};

}  // namespace clavix
