/*
 * Turns a SessionPlan into a stream of fixed-width DBF records, one button press per call of
 * nextRecord, written straight into the caller's buffer at hard-coded field offsets. The
 * constructor checks the plan, stores the trading date and the day after it in stored form, and
 * builds the stations with cumulative pick weights. Each record takes a time from the clock by row
 * index, picks a station by weight, starts a new scripted transaction there when its script is
 * used up, and writes the next scripted press with the station's current employee, bill and
 * transaction numbers. All randomness comes from one generator seeded by the plan, so the output
 * for a seed depends on the exact order of draws.
 */
#include "SessionSimulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "DbfWriter.h"
#include "StoredForm.h"

namespace clavix::tools {

namespace {

// Where each field starts in a record (byte 0 is the deletion flag) and how wide it is, in the
// order of sessionFieldSpecs().
constexpr std::size_t dateAt = 1;
// Each start is the previous start plus that field's width, e.g. billNoAt 25 + 10 = modeAt 35; the
// static_assert below checks only the end of the last field, 83 + 20 = 103.
constexpr std::size_t timeAt = 9;
constexpr std::size_t employeeAt = 17;
constexpr std::size_t stationAt = 21;
constexpr std::size_t billNoAt = 25;
constexpr std::size_t modeAt = 35;
constexpr std::size_t areaAt = 39;
constexpr std::size_t tranIdAt = 43;
constexpr std::size_t promptAt = 53;
constexpr std::size_t nameAt = 83;
constexpr int smallWidth = 4;
constexpr int numberWidth = 10;
constexpr int promptWidth = 30;
constexpr int nameWidth = 20;
static_assert(nameAt + nameWidth == SessionSimulator::recordLength);

// These numbers are what BTN_AREA holds.
constexpr int diningArea = 1;
constexpr int barArea = 2;
constexpr int counterArea = 3;
constexpr int phoneArea = 4;
// No station has the courtyard as its home area; startTransaction moves some table orders there.
constexpr int courtyardArea = 5;
// Home areas of stations 1, 2, 3, ...: a floor has more dining stations than phones.
constexpr std::array stationAreas = {diningArea, barArea, counterArea, diningArea,
                                     phoneArea,  barArea, counterArea, diningArea};

constexpr int maxStaffCount = 999;
constexpr int maxStationCount = 9999;
// Written as an employee number only through the stray picks; it lies outside the staff range,
// which tops out at 999.
constexpr int masterCode = 9999;

// Chances, per mille unless named otherwise.
constexpr std::uint32_t shiftChangePerMille = 40;
constexpr std::uint32_t clockOutPerMille = 400;
constexpr std::uint32_t strayEmployeePerMille = 60;
constexpr std::uint32_t strayModePerMille = 3;
constexpr std::uint32_t noSalePerMille = 20;
constexpr std::uint32_t courtyardPerMille = 250;
// A draw below 2000 that comes out zero, so roughly one record in 2000 has a field blanked.
constexpr std::uint32_t rowsPerBlankField = 2000;

// Runs while clock_ is initialized, so an oversized plan fails before any record is made;
// 4294967295 is the largest count the 32-bit record count in a DBF header holds.
std::uint32_t checkedRows(std::size_t rows) {
    if (rows > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument("a DBF table holds at most 4294967295 records");
    }
    return static_cast<std::uint32_t>(rows);
}

// The year range keeps year - 1900 within a byte (2155 - 1900 = 255), the same bounds as
// DbfWriter::setLastUpdate. Without the explicit test, a month of 257 would be kept as 1 and pass
// ok(); ok() then rejects dates that are in range but do not exist, such as 2026-02-30.
std::chrono::year_month_day checkedDate(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // The range checks come first: month and day keep only a byte of what they are given.
    if (year < 1900 || year > 2155 || month < 1 || month > 12 || day < 1 || day > 31 ||
        !date.ok()) {
        throw std::invalid_argument("impossible trading date");
    }
    return date;
}

// Gives the 8 bytes of "YYYYMMDD" that BTN_DATE (D8) holds.
std::string storedDate(std::chrono::year_month_day date) {
    return dbfDate(static_cast<int>(date.year()),
                   static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())));
}

// value must be 0..99; anything else writes bytes that are not digits.
void putTwoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// 45296 seconds prints as 12:34:56. nextRecord passes a value already reduced modulo the day
// length, so the hour keeps to two digits.
void putTime(char* out, int secondsAfterMidnight) {
    putTwoDigits(out, secondsAfterMidnight / 3600);
    out[2] = ':';
    putTwoDigits(out + 3, secondsAfterMidnight / 60 % 60);
    out[5] = ':';
    putTwoDigits(out + 6, secondsAfterMidnight % 60);
}

// The mode a station shows before its first transaction; dining, and any area not listed, defaults
// to a table order.
int defaultMode(int area) {
    switch (area) {
        case barArea:
            return static_cast<int>(TransactionKind::barTab);
        case counterArea:
            return static_cast<int>(TransactionKind::counterSale);
        case phoneArea:
            return static_cast<int>(TransactionKind::delivery);
        default:
            return static_cast<int>(TransactionKind::tableOrder);
    }
}

}  // namespace

// The checks in the body run after the member initializers. The draws for nextTranId_ and the
// station weights happen in a fixed order, and reordering them changes every record for a given
// seed.
SessionSimulator::SessionSimulator(const SessionPlan& plan)
    : rng_(plan.seed), clock_(checkedRows(plan.rows)), staffCount_(plan.staffCount) {
    const std::chrono::year_month_day date = checkedDate(plan.year, plan.month, plan.day);
    if (plan.staffCount < 1 || plan.staffCount > maxStaffCount) {
        throw std::invalid_argument("staff count must be 1..999");
    }
    if (plan.stationCount < 1 || plan.stationCount > maxStationCount) {
        throw std::invalid_argument("station count must be 1..9999");
    }
    tradingDate_ = storedDate(date);
    nextDate_ = storedDate(std::chrono::sys_days{date} + std::chrono::days{1});
    // Employee numbers outside 1..staffCount; with 40 staff these are 9999, 41, 54 and 5000.
    // isStaff rejects them, so they never get a clockedIn_ slot.
    strayEmployees_ = {masterCode, staffCount_ + 1, staffCount_ + 14, 5000};
    // Indexed directly by employee number, so slot 0 goes unused and the size is staffCount + 1.
    clockedIn_.assign(static_cast<std::size_t>(staffCount_) + 1, false);
    // Transaction ids start at 100000 plus a draw below 900000 and then rise by one per
    // transaction.
    nextTranId_ = 100000 + rng_.below(900000);

    std::uint32_t weightSum = 0;
    for (int number = 1; number <= plan.stationCount; ++number) {
        const int area = stationAreas[static_cast<std::size_t>(number - 1) % stationAreas.size()];
        Station station;
        station.number = number;
        station.homeArea = area;
        station.mode = defaultMode(area);
        station.area = area;
        stations_.push_back(std::move(station));
        // Each station weighs 2 plus a draw below 4; the running sums go to stationWeightSums_, so
        // weights of 3, 5 and 2 are stored as 3, 8 and 10.
        weightSum += 2 + rng_.below(4);
        stationWeightSums_.push_back(weightSum);
    }
}

void SessionSimulator::nextRecord(char* out) {
    // index_ counts the records made so far, so the clock sees each row index once, together with
    // a jitter draw.
    const int seconds = clock_.secondsAt(index_++, rng_.below(TradingDayClock::jitterRange));
    Station& station = pickStation();
    // A station whose script is used up gets a new transaction before a press is taken from it.
    if (station.script.finished()) {
        startTransaction(station);
    }
    const ScriptedPress& press = station.script.take();
    // The employee changes only at the press flagged startsShift, so presses that changeShift
    // queued before it still carry the previous number.
    if (press.startsShift) {
        station.employee = station.pendingEmployee;
    }

    // A blank deletion flag marks a live record.
    out[0] = ' ';
    // Times at or past secondsPerDay fall in the small hours after the trading date, so they take
    // nextDate_, and the time written wraps around.
    const std::string& date = seconds < TradingDayClock::secondsPerDay ? tradingDate_ : nextDate_;
    std::memcpy(out + dateAt, date.data(), date.size());
    putTime(out + timeAt, seconds % TradingDayClock::secondsPerDay);
    putInteger(out + employeeAt, station.employee, smallWidth);
    putInteger(out + stationAt, station.number, smallWidth);
    // Presses that are not part of a bill record bill number 0.
    putInteger(out + billNoAt, press.billed ? station.billNo : 0, numberWidth);
    putInteger(out + modeAt, station.mode, smallWidth);
    putInteger(out + areaAt, station.area, smallWidth);
    putInteger(out + tranIdAt, station.tranId, numberWidth);
    putText(out + promptAt, press.prompt, promptWidth);
    putText(out + nameAt, press.button, nameWidth);

    // Now and then the POS leaves a field blank.
    if (rng_.below(rowsPerBlankField) == 0) {
        constexpr std::array<std::pair<std::size_t, int>, 4> blankable = {{{employeeAt, smallWidth},
                                                                           {billNoAt, numberWidth},
                                                                           {areaAt, smallWidth},
                                                                           {nameAt, nameWidth}}};
        const auto [at, width] =
            blankable[rng_.below(static_cast<std::uint32_t>(blankable.size()))];
        std::memset(out + at, ' ', static_cast<std::size_t>(width));
    }
}

SessionSimulator::Station& SessionSimulator::pickStation() {
    // ticket falls below the total weight, and upper_bound finds the first running sum above it.
    // With sums 3, 8 and 10, tickets 0..2 pick station 1, 3..7 station 2, and 8..9 station 3.
    const std::uint32_t ticket = rng_.below(stationWeightSums_.back());
    const auto found =
        std::upper_bound(stationWeightSums_.begin(), stationWeightSums_.end(), ticket);
    return stations_[static_cast<std::size_t>(found - stationWeightSums_.begin())];
}

void SessionSimulator::startTransaction(Station& station) {
    station.script.clear();
    // Employee 0 means nobody has signed on at this station yet, so a station's first transaction
    // always starts a shift; after that, a shift changes 40 times per mille.
    if (station.employee == 0 || rng_.perMille(shiftChangePerMille)) {
        changeShift(station);
    }
    const TransactionKind kind = pickKind(station.homeArea);
    station.script.appendTransaction(kind, rng_);
    // A no-sale keeps the previous mode and bill number; every other kind takes a fresh bill
    // number from the counter that all stations share.
    if (kind != TransactionKind::noSale) {
        station.mode = static_cast<int>(kind);
        station.billNo = nextBillNo_++;
    }
    // 3 per mille of transactions then overwrite the mode with 0 or 5, each half the time.
    if (rng_.perMille(strayModePerMille)) {
        // A till left in a training mode or set up with a mode the viewer does not know.
        station.mode = rng_.perMille(500) ? 0 : 5;
    }
    // Only table orders can move to the courtyard, 250 per mille of them; any other transaction
    // resets the area to the station's home area.
    station.area = kind == TransactionKind::tableOrder && rng_.perMille(courtyardPerMille)
                       ? courtyardArea
                       : station.homeArea;
    // Every transaction, no-sales included, takes a new id.
    station.tranId = nextTranId_++;
}

void SessionSimulator::changeShift(Station& station) {
    // A sign-off is scripted only when someone is signed on. A clock-out frees the number for a
    // later clock-in, but only for real staff, since stray numbers have no slot.
    if (station.employee != 0) {
        const bool clockOut = rng_.perMille(clockOutPerMille);
        station.script.appendSignOff(clockOut);
        if (clockOut && isStaff(station.employee)) {
            clockedIn_[static_cast<std::size_t>(station.employee)] = false;
        }
    }
    // The incoming employee may be the same as the outgoing one, or may already be signed on at
    // another station.
    station.pendingEmployee = pickEmployee();
    // Clocks in only staff not already clocked in, so a number clocked in at one station is not
    // clocked in again elsewhere until it clocks out.
    const bool clockIn = isStaff(station.pendingEmployee) &&
                         !clockedIn_[static_cast<std::size_t>(station.pendingEmployee)];
    if (clockIn) {
        clockedIn_[static_cast<std::size_t>(station.pendingEmployee)] = true;
    }
    station.script.appendSignOn(clockIn);
}

int SessionSimulator::pickEmployee() {
    // 60 per mille of picks give one of the four stray numbers; the rest come from between over
    // 1..staffCount.
    if (rng_.perMille(strayEmployeePerMille)) {
        return strayEmployees_[rng_.below(static_cast<std::uint32_t>(strayEmployees_.size()))];
    }
    return rng_.between(1, staffCount_);
}

TransactionKind SessionSimulator::pickKind(int area) {
    // One roll decides both a no-sale and the kind. Rolls below 20 are no-sales, so the per-area
    // thresholds already include that band; in the dining area, rolls 20..849 give table orders,
    // 830 per mille.
    const std::uint32_t roll = rng_.below(1000);
    if (roll < noSalePerMille) {
        return TransactionKind::noSale;
    }
    switch (area) {
        case diningArea:
            return roll < 850   ? TransactionKind::tableOrder
                   : roll < 930 ? TransactionKind::counterSale
                                : TransactionKind::barTab;
        case barArea:
            return roll < 650   ? TransactionKind::barTab
                   : roll < 970 ? TransactionKind::counterSale
                                : TransactionKind::tableOrder;
        case phoneArea:
            return roll < 800 ? TransactionKind::delivery : TransactionKind::counterSale;
        // Counter stations, the only other home area, land here.
        default:
            return roll < 880   ? TransactionKind::counterSale
                   : roll < 940 ? TransactionKind::delivery
                                : TransactionKind::tableOrder;
    }
}

// The staff range used by makeEmployees; stray numbers and 0 fall outside it.
bool SessionSimulator::isStaff(int employee) const {
    return employee >= 1 && employee <= staffCount_;
}

}  // namespace clavix::tools
