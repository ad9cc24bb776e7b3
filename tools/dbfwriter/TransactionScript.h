#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "SplitMix64.h"

namespace clavix::tools {

// What a transaction is rung up as. The numbers of the sales are the POS modes stored in
// BTN_TYPE (1 Tables, 2 Tabs, 3 Fast Transaction, 4 Delivery / Quick Srv); a no sale has no
// mode of its own and keeps the station's.
enum class TransactionKind { tableOrder = 1, barTab = 2, counterSale = 3, delivery = 4, noSale };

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
