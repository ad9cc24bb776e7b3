/*
 * Builds the generated DBF tables: a session log of button presses, an employee list, and the
 * field layouts of those two and of a location table. writeSession streams a session straight to
 * disk as the DbfWriter's header, then records that SessionSimulator fills into a reused block,
 * then the trailer. makeSession keeps the same records in a DbfWriter instead. Both construct the
 * simulator before the writer, so a bad plan fails on the simulator's checks first.
 */
#include "SessionGenerator.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "PosVocabulary.h"
#include "SessionSimulator.h"

namespace clavix::tools {

namespace {

// About 1 MB per write.
constexpr std::size_t recordsPerBlock = 10000;

// Replaces the writer's default last-update date with the plan's trading date.
DbfWriter emptySession(const SessionPlan& plan) {
    DbfWriter table(sessionFieldSpecs());
    table.setLastUpdate(plan.year, plan.month, plan.day);
    return table;
}

void write(std::ofstream& file, const std::string& bytes) {
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Walks the first and the last names at different steps, so that all pairings come up before
// a name repeats.
std::string staffName(int number) {
    // number must be 1 or more, or index wraps around. Number 1 gives index 0, "Olivia Smith";
    // number 2 gives last (5 + 0) % 42 = 5, "Jack Taylor"; number 49 wraps back to "Olivia", with
    // last (240 + 1) % 42 = 31, "McDonald".
    const auto firstNames = pos::firstNames();
    const auto lastNames = pos::lastNames();
    const auto index = static_cast<std::size_t>(number - 1);
    const std::size_t last = (index * 5 + index / firstNames.size()) % lastNames.size();
    return std::string(firstNames[index % firstNames.size()]) + " " + std::string(lastNames[last]);
}

}  // namespace

std::vector<DbfFieldSpec> sessionFieldSpecs() {
    return {{"BTN_DATE", 'D', 8}, {"BTN_TIME", 'C', 8},    {"BTN_EMP", 'N', 4},
            {"BTN_STN", 'N', 4},  {"BTN_BILLNO", 'N', 10}, {"BTN_TYPE", 'N', 4},
            {"BTN_AREA", 'N', 4}, {"BTN_TRANID", 'N', 10}, {"BTN_PROMPT", 'C', 30},
            {"BTN_NAME", 'C', 20}};
}

void writeSession(const std::filesystem::path& path, const SessionPlan& plan) {
    SessionSimulator simulator(plan);
    DbfWriter table = emptySession(plan);
    // Records go straight to the file and are never added to the writer, so the header's count
    // must come from plan.rows; otherwise the header would count 0 records.
    table.setHeaderRecordCount(static_cast<std::uint32_t>(plan.rows));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    write(file, table.header());
    std::vector<char> block(recordsPerBlock * SessionSimulator::recordLength);
    // Stops early once the stream fails; the trailer write and the check after close then report
    // the failure. For example, 25000 rows go out as blocks of 10000, 10000 and 5000.
    for (std::size_t done = 0; done < plan.rows && file;) {
        const std::size_t count = std::min(recordsPerBlock, plan.rows - done);
        for (std::size_t i = 0; i < count; ++i) {
            simulator.nextRecord(block.data() + i * SessionSimulator::recordLength);
        }
        file.write(block.data(),
                   static_cast<std::streamsize>(count * SessionSimulator::recordLength));
        done += count;
    }
    write(file, table.trailer());
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

DbfWriter makeSession(const SessionPlan& plan) {
    SessionSimulator simulator(plan);
    DbfWriter table = emptySession(plan);
    // One buffer is reused for every row; nextRecord writes every byte of a record, and
    // addRawRecord stores the record, deletion flag included, as given.
    std::string record(SessionSimulator::recordLength, ' ');
    for (std::size_t row = 0; row < plan.rows; ++row) {
        simulator.nextRecord(record.data());
        table.addRawRecord(record);
    }
    return table;
}

std::vector<DbfFieldSpec> employeeFieldSpecs() {
    return {{"EMP_NO", 'N', 4}, {"EMP_NAME", 'C', 25}};
}

DbfWriter makeEmployees(int staffCount) {
    if (staffCount < 0 || staffCount > 9998) {
        throw std::invalid_argument("staff count must be 0..9998");
    }
    DbfWriter table(employeeFieldSpecs());
    for (int number = 1; number <= staffCount; ++number) {
        // dbfInteger right-aligns the number in 4 bytes, which is enough for the largest allowed
        // count, 9998.
        table.addRecord({dbfInteger(number, 4), staffName(number)});
    }
    return table;
}

std::vector<DbfFieldSpec> locationFieldSpecs() {
    return {{"EST_NAME", 'C', 30}, {"EST_DIR", 'C', 40}};
}

}  // namespace clavix::tools
