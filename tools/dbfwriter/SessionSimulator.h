#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SessionGenerator.h"
#include "SplitMix64.h"
#include "TradingDayClock.h"
#include "TransactionScript.h"

namespace clavix::tools {

// Plays a trading day on a number of stations and formats one session log record per button
// press. Records come out in log order, ready to be written as they are.
class SessionSimulator {
public:
    static constexpr std::size_t recordLength = 103;

    // Throws std::invalid_argument for an impossible row count, date, staff or station count.
    explicit SessionSimulator(const SessionPlan& plan);

    // Writes the next record, deletion flag included, to out[0 .. recordLength).
    void nextRecord(char* out);

private:
    struct Station {
        int number = 0;
        int homeArea = 0;
        int mode = 0;
        int area = 0;
        int employee = 0;  // nobody is signed on before the station's first press
        int pendingEmployee = 0;
        long long billNo = 0;
        long long tranId = 0;
        TransactionScript script;
    };

    Station& pickStation();
    void startTransaction(Station& station);
    void changeShift(Station& station);
    int pickEmployee();
    TransactionKind pickKind(int area);
    bool isStaff(int employee) const;

    SplitMix64 rng_;
    TradingDayClock clock_;
    std::uint32_t index_ = 0;
    int staffCount_;
    // Numbers outside the staff list that still sign on: the master code and the numbers of
    // staff who have since left.
    std::vector<int> strayEmployees_;
    std::vector<bool> clockedIn_;
    std::vector<Station> stations_;
    std::vector<std::uint32_t> stationWeightSums_;
    long long nextBillNo_ = 1;
    long long nextTranId_ = 0;
    std::string tradingDate_;
    std::string nextDate_;
};

}  // namespace clavix::tools
