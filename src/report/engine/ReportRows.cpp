/*
 * Adapts a working table to the report's row interface, reading each value from the table at call
 * time rather than copying it. Because the table can shrink after pages are built, every accessor
 * checks the row and field against the table as it stands and answers empty or nothing when either
 * is out of range. Aliases map to fields through "FIELD=Alias" entries, searched in order.
 */
#include "ReportRows.h"

#include "DisplayText.h"
#include "WorkingTable.h"

namespace clavix {

TableRows::TableRows(const WorkingTable& table, std::vector<QString> fieldAliases)
    : table_(table), fieldAliases_(std::move(fieldAliases)) {}

std::size_t TableRows::rowCount() const {
    return table_.RecordCount();
}

int TableRows::fieldOf(const QString& alias) const {
    for (const QString& entry : fieldAliases_) {
        // Entries with no '=' or with nothing before it are skipped. The first entry whose alias
        // part matches wins, so "NAME=Customer" answers "customer" with the table's index of NAME.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0 &&
            QStringView(entry).mid(equals + 1).compare(alias, Qt::CaseInsensitive) == 0) {
            return table_.fieldIndex(entry.left(equals).toStdString());
        }
    }
    return -1;
}

QString TableRows::text(std::size_t row, int field) const {
    // Row checks use the current record count, so a row removed since the build gives empty text.
    if (field < 0 || field >= table_.fieldCount() || row >= table_.RecordCount()) {
        return {};
    }
    return displayText(table_.column(field), row);
}

bool TableRows::isDate(int field) const {
    return field >= 0 && field < table_.fieldCount() &&
           table_.column(field).kind() == FieldKind::Date;
}

std::optional<QDate> TableRows::date(std::size_t row, int field) const {
    // isDate has already checked the field's range.
    if (!isDate(field) || row >= table_.RecordCount() || table_.column(field).isNull(row)) {
        return std::nullopt;
    }
    const Date date = table_.column(field).date(row);
    return QDate(date.year(), date.month(), date.day());
}

}  // namespace clavix
