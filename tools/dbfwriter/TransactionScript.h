#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "SplitMix64.h"

namespace clavix::tools {

// What a transaction is rung up as; the numbers are the POS mode stored in BTN_TYPE.
enum class TransactionKind { tableOrder = 1, counterSale = 2, barTab = 3, delivery = 4, noSale };

struct ScriptedPress {
    std::string_view prompt;
    std::string_view button;
    bool billed;       // carries the order number
    bool startsShift;  // the station's next employee presses from here on
};

// The button presses one station makes for one transaction, replayed one per log row so that
// stations interleave in the log the way they do on a busy floor.
class TransactionScript {
public:
    bool finished() const { return next_ == presses_.size(); }
    const ScriptedPress& take() { return presses_[next_++]; }

    void clear();
    void appendSignOff(bool clockOut);
    void appendSignOn(bool clockIn);
    void appendTransaction(TransactionKind kind, SplitMix64& rng);

private:
    void add(std::string_view prompt, std::string_view button, bool billed = true);
    void appendItems(int count, std::uint32_t drinkPerMille, SplitMix64& rng);
    void appendPayment(SplitMix64& rng);

    std::vector<ScriptedPress> presses_;
    std::size_t next_ = 0;
};

}  // namespace clavix::tools
