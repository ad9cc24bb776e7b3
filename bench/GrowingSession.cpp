/*
 * Keeps a private copy of a generated session's employee and button files, and appends generated
 * records to the button file as a POS writing a live session would. The constructor takes the
 * header and record lengths from a one-record generated layout and keeps the copy open for reading
 * and writing; each append writes after the last record, then raises the header's record count.
 */
#include "GrowingSession.h"

#include <string>

#include "BenchData.h"
#include "SessionGenerator.h"

namespace clavix::bench {

GrowingSession::GrowingSession(std::size_t rows, bool load) : rows_(rows) {
    const auto source = sessionFolder(rows);
    folder_ = source.parent_path() / ("follow-" + std::to_string(rows));
    std::filesystem::create_directories(folder_);
    for (const char* name : {"EMPLOYEE.DBF", "BTN00001.DBF"}) {
        std::filesystem::copy_file(source / name, folder_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const tools::DbfWriter layout = tools::makeSession({0});
    headerLength_ = layout.header().size();
    recordLength_ = layout.recordLength();
    file_.open(folder_ / "BTN00001.DBF", std::ios::in | std::ios::out | std::ios::binary);
    if (load) {
        tables_.dbTovan.setDataPath(folder_.string() + "/");
        tables_.copyEmployees();
        tables_.copySession("BTN00001.DBF");
    }
}

void GrowingSession::append(std::uint64_t seed, std::size_t count) {
    const tools::DbfWriter batch = tools::makeSession({count, seed});
    // Drops the batch's own header and keeps only its count records.
    const std::string bytes = batch.bytes().substr(headerLength_, count * recordLength_);
    // With 1,000 rows, the write starts at headerLength_ + 1000 × recordLength_, just past the
    // last record.
    file_.seekp(static_cast<std::streamoff>(headerLength_ + rows_ * recordLength_));
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    rows_ += count;
    // The count is raised only after the records are written, and the flush hands both to the file
    // for its next reader.
    tools::writeHeaderRecordCount(file_, static_cast<std::uint32_t>(rows_));
    file_.flush();
}

}  // namespace clavix::bench
