/*
 * Fits the print table's fields to the grid and copies the grid's visible data rows into it.
 * shapePrintTable finds the set's columns the table already has by field name and compares them
 * with those the grid's column count calls for; it replaces the table only on a difference.
 * appendVisibleDataRows builds each record from printedColumns followed by whichever set columns
 * the table has, so its record layout follows the table's fields as they stand.
 */
#include "PrintCopy.h"

#include <string>
#include <vector>

#include "LogGridEngine.h"
#include "LogTables.h"
#include "SessionLogRead.h"
#include "WorkingTable.h"

namespace clavix {

namespace {

// The set's columns a grid of columnCount columns prints, in the print table's order.
std::vector<int> printedSetColumns(int columnCount) {
    std::vector<int> columns;
    // kLocation and kSessionNo are column indexes: a grid has one of them only when its
    // columnCount is larger than that index.
    if (columnCount > kLocation) {
        columns.push_back(kLocation);
    }
    if (columnCount > kSessionNo) {
        columns.push_back(kSessionNo);
    }
    return columns;
}

std::vector<int> setColumnsOf(const WorkingTable& vtblPrint) {
    std::vector<int> columns;
    // Checked in the same order printedSetColumns uses, so the two vectors compare equal exactly
    // when the table holds the columns the grid calls for.
    for (const int column : {int{kLocation}, int{kSessionNo}}) {
        if (vtblPrint.fieldIndex(gridColumn(column).fieldName) >= 0) {
            columns.push_back(column);
        }
    }
    return columns;
}

}  // namespace

void shapePrintTable(WorkingTable& vtblPrint, int columnCount) {
    const std::vector<int> printed = printedSetColumns(columnCount);
    // Unchanged columns leave the table and the records already in it as they are.
    if (setColumnsOf(vtblPrint) == printed) {
        return;
    }
    std::vector<FieldDef> fields = sessionLogFieldDefs();
    std::vector<std::string> declared = printTableFields();
    for (const int column : printed) {
        const GridColumn& set = gridColumn(column);
        fields.push_back(
            {std::string(set.fieldName), set.kind, set.kind == FieldKind::String ? 40 : 0});
        declared.emplace_back(set.fieldName);
    }
    WorkingTable shaped(vtblPrint.name(), std::move(fields), std::move(declared));
    shaped.Open();
    vtblPrint.replaceWith(std::move(shaped));
}

void appendVisibleDataRows(const LogGridEngine& engine, WorkingTable& vtblPrint) {
    std::vector<int> columns(printedColumns.begin(), printedColumns.end());
    for (const int column : setColumnsOf(vtblPrint)) {
        columns.push_back(column);
    }
    // One record is reused for every row; each of its fields is overwritten before the append.
    std::vector<Value> record(columns.size());
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        if (!engine.isDataRow(row)) {
            continue;
        }
        for (std::size_t field = 0; field < columns.size(); ++field) {
            // A set's column the grid no longer shows prints blank.
            record[field] =
                columns[field] < engine.columnCount() ? engine.value(row, columns[field]) : Value();
        }
        vtblPrint.AppendRecord(record);
    }
}

}  // namespace clavix
