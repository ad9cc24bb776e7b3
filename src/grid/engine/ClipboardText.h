#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

#include "BoundColumns.h"
#include "VisibleRows.h"

namespace clavix {

// A run of visible rows, first to last inclusive.
struct RowRange {
    int first = 0;
    int last = 0;
};

// The text that copying puts on the clipboard: the captions of the given columns (the header
// row's, in its order), then a line per selected row in display order with the display texts
// of the same columns; tabs between cells, CR LF between lines and none after the last. A
// group row gives its group text alone. Overlapping ranges count each row once; throws
// std::out_of_range for a row that is not visible.
QString clipboardText(const BoundColumns& columns, const VisibleRows& rows,
                      const std::function<QString(std::size_t row)>& groupRowText,
                      const std::vector<int>& header, std::vector<RowRange> selection);

// The same rows as an HTML table beside the text, so that a paste into a spreadsheet or a
// mail gives a table: the caption line as header cells, each further line as a row.
QString clipboardHtml(const QString& clipboardText);

}  // namespace clavix
