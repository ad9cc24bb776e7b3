/*
 * Computes and accumulates record digests. ofRecord folds a record's bytes and position into one
 * 64-bit value. add sums digests into 4096-record blocks with wrapping arithmetic, so blocks built
 * apart add up to the same totals. The remembered last record lets removeLast and blockBelow take
 * that one digest back out.
 */
#include "RecordDigests.h"

#include <cstring>

namespace clavix {

namespace {

std::uint64_t mixed(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

}  // namespace

std::uint64_t RecordDigests::ofRecord(std::string_view bytes, std::uint64_t record) {
    // Two running sums of the record's words: the second tells words that changed places.
    std::uint64_t sum = 0;
    std::uint64_t sumOfSums = 0;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        sum += word;
        // With words A then B, sumOfSums is 2A+B; swapped, it is 2B+A.
        sumOfSums += sum;
    }
    std::uint64_t rest = 0;
    // The 0 to 7 trailing bytes go into a zeroed word. This step runs even when no bytes are left.
    std::memcpy(&rest, bytes.data() + at, bytes.size() - at);
    sum += rest;
    sumOfSums += sum;
    return mixed(sum ^ (sumOfSums << 1 | sumOfSums >> 63) ^ (record * 0x9E3779B97F4A7C15ULL));
}

void RecordDigests::add(std::uint64_t record, std::uint64_t digest) {
    const std::size_t index = record / kBlockRecords;
    if (index >= blocks_.size()) {
        blocks_.resize(index + 1, 0);
    }
    blocks_[index] += digest;
    // The last record is the highest one added, so digests added out of order do not replace it.
    if (!hasLast_ || record >= lastRecord_) {
        hasLast_ = true;
        lastRecord_ = record;
        lastDigest_ = digest;
    }
}

void RecordDigests::add(const RecordDigests& later) {
    if (later.blocks_.size() > blocks_.size()) {
        blocks_.resize(later.blocks_.size(), 0);
    }
    for (std::size_t i = 0; i < later.blocks_.size(); ++i) {
        blocks_[i] += later.blocks_[i];
    }
    if (later.hasLast_) {
        hasLast_ = true;
        lastRecord_ = later.lastRecord_;
        lastDigest_ = later.lastDigest_;
    }
}

void RecordDigests::removeLast() {
    if (hasLast_) {
        blocks_[lastRecord_ / kBlockRecords] -= lastDigest_;
        hasLast_ = false;
    }
}

void RecordDigests::clear() {
    blocks_.clear();
    hasLast_ = false;
}

std::uint64_t RecordDigests::blockBelow(std::size_t index, std::uint64_t end) const {
    std::uint64_t sum = blocks_[index];
    // With lastRecord_ 8200, which is in block 2, an end of 8200 takes its digest out and an end
    // of 8201 keeps it. index must be below blockCount().
    if (hasLast_ && lastRecord_ / kBlockRecords == index && lastRecord_ >= end) {
        sum -= lastDigest_;
    }
    return sum;
}

}  // namespace clavix
