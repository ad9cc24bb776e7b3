#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace clavix {

class WorkingTable;

// The rows a report's data band prints, addressed by the dataset's field aliases.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual std::size_t rowCount() const = 0;
    // The field an alias names, letter case ignored; -1 when none does.
    virtual int fieldOf(const QString& alias) const = 0;
    // A field's display text; empty for field -1 and for a row that is no longer there.
    virtual QString text(std::size_t row, int field) const = 0;
    // Whether a field holds dates, which the report prints in a form that fits their box.
    virtual bool isDate(int field) const = 0;
    // A date field's value; nothing for a null and for a row that is no longer there.
    virtual std::optional<QDate> date(std::size_t row, int field) const = 0;
};

// A working table under its field aliases ("FIELD=Alias"), read where it stands: the built
// pages refer to its values rather than copying them.
class TableRows : public ReportRows {
public:
    TableRows(const WorkingTable& table, std::vector<QString> fieldAliases);

    std::size_t rowCount() const override;
    int fieldOf(const QString& alias) const override;
    QString text(std::size_t row, int field) const override;
    bool isDate(int field) const override;
    std::optional<QDate> date(std::size_t row, int field) const override;

private:
    const WorkingTable& table_;
    std::vector<QString> fieldAliases_;
};

}  // namespace clavix
