#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Column.h"
#include "WorkingTable.h"

namespace clavix {

// The export's columns after location, session and record: the session log's fields in the
// table's order, named as the fields are, in lower case ("btn_date").
std::size_t pressFieldCount();
std::string pressColumnName(std::size_t field);

// The rows of a read session as a database takes them: texts converted from the stores' code
// page to UTF-8 once per distinct text, dates in ISO form. Reads the table in place; valid
// while the table is.
class PressRows {
public:
    // Fails when the table lacks a field of the session log.
    explicit PressRows(const WorkingTable& table);

    std::size_t size() const { return rowCount_; }
    FieldKind kind(std::size_t field) const { return columns_[field]->kind(); }
    bool isNull(std::size_t field, std::size_t row) const { return columns_[field]->isNull(row); }
    std::int16_t smallInt(std::size_t field, std::size_t row) const {
        return columns_[field]->smallInt(row);
    }
    double number(std::size_t field, std::size_t row) const { return columns_[field]->number(row); }
    Date date(std::size_t field, std::size_t row) const { return columns_[field]->date(row); }
    // "YYYY-MM-DD"; valid while these rows are, so that many rows can be bound at once.
    std::string_view isoDate(std::size_t field, std::size_t row) const;
    std::string_view text(std::size_t field, std::size_t row) const {
        return utf8Texts_[field][columns_[field]->textCode(row)];
    }

private:
    std::size_t rowCount_ = 0;
    std::vector<const Column*> columns_;
    std::vector<std::vector<std::string>> utf8Texts_;  // per field, per text code
    // Per field, the texts of the days met so far: a session spans a day or two.
    mutable std::vector<std::map<std::int32_t, std::string>> isoDates_;
};

// "YYYY-MM-DD" of a date.
std::string isoDateText(Date date);

}  // namespace clavix
