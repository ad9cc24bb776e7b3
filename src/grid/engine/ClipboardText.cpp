#include "ClipboardText.h"

#include <QStringTokenizer>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "DisplayText.h"
#include "FilterCriteria.h"

namespace clavix {

namespace {

// Display texts of one column's cells, each distinct text or day made once: a selection of a
// hundred thousand rows repeats a few hundred prompts and a day or two.
class CellTexts {
public:
    explicit CellTexts(const Column* column) : column_(column) {
        if (column_ != nullptr && column_->kind() == FieldKind::String) {
            byCode_.resize(column_->pool().size());
            made_.assign(column_->pool().size(), false);
        }
    }

    void append(QString& out, std::size_t record) {
        if (column_ == nullptr || column_->isNull(record)) {
            return;
        }
        switch (column_->kind()) {
            case FieldKind::String: {
                const std::uint32_t code = column_->textCode(record);
                if (!made_[code]) {
                    byCode_[code] = textFromStored(column_->pool().at(code));
                    made_[code] = true;
                }
                out += byCode_[code];
                return;
            }
            case FieldKind::Date: {
                const std::int32_t day = column_->dayNumbers()[record];
                if (day != lastDay_ || lastDayText_.isNull()) {
                    lastDay_ = day;
                    lastDayText_ = shortDateText(column_->date(record));
                }
                out += lastDayText_;
                return;
            }
            case FieldKind::SmallInt:
                appendSmallIntText(out, column_->smallInt(record));
                return;
            case FieldKind::Float:
                appendFloatText(out, column_->number(record));
                return;
            default:
                out += displayText(*column_, record);
                return;
        }
    }

private:
    const Column* column_;
    std::vector<QString> byCode_;
    std::vector<bool> made_;
    std::int32_t lastDay_ = 0;
    QString lastDayText_;
};

std::vector<RowRange> normalised(std::vector<RowRange> selection, std::size_t rowCount) {
    for (auto& range : selection) {
        if (range.first > range.last) {
            std::swap(range.first, range.last);
        }
        if (range.first < 0 || static_cast<std::size_t>(range.last) >= rowCount) {
            throw std::out_of_range("Row " +
                                    std::to_string(range.first < 0 ? range.first : range.last) +
                                    " is not a visible row");
        }
    }
    std::sort(selection.begin(), selection.end(),
              [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    std::vector<RowRange> merged;
    for (const auto& range : selection) {
        if (!merged.empty() && range.first <= merged.back().last + 1) {
            merged.back().last = std::max(merged.back().last, range.last);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

}  // namespace

QString clipboardText(const BoundColumns& columns, const VisibleRows& rows,
                      const std::function<QString(std::size_t row)>& groupRowText,
                      const std::vector<int>& header, std::vector<RowRange> selection) {
    const std::vector<RowRange> ranges = normalised(std::move(selection), rows.count());
    QString text;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char('\t');
        }
        text += columnCaption(header[i]);
    }
    std::vector<CellTexts> cells;
    cells.reserve(header.size());
    for (const int column : header) {
        cells.emplace_back(columns.column(column));
    }
    for (const auto& range : ranges) {
        for (auto row = static_cast<std::size_t>(range.first);
             row <= static_cast<std::size_t>(range.last); ++row) {
            text += QLatin1String("\r\n");
            if (!rows.isDataRow(row)) {
                text += groupRowText(row);
                continue;
            }
            const std::size_t record = rows.recordAt(row);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i > 0) {
                    text += QLatin1Char('\t');
                }
                cells[i].append(text, record);
            }
        }
    }
    return text;
}

namespace {

void appendEscaped(QString& html, QStringView text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'<':
                html += QLatin1String("&lt;");
                break;
            case u'>':
                html += QLatin1String("&gt;");
                break;
            case u'&':
                html += QLatin1String("&amp;");
                break;
            case u'"':
                html += QLatin1String("&quot;");
                break;
            default:
                html += c;
        }
    }
}

}  // namespace

QString clipboardHtml(const QString& clipboardText) {
    QString html;
    html.reserve(clipboardText.size() * 2 + 256);
    html += QStringLiteral(
        "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\" "
        "cellspacing=\"0\">");
    bool header = true;
    for (const QStringView line : qTokenize(clipboardText, u"\r\n")) {
        html += QStringLiteral("<tr>");
        const QLatin1String open = header ? QLatin1String("<th>") : QLatin1String("<td>");
        const QLatin1String close = header ? QLatin1String("</th>") : QLatin1String("</td>");
        for (const QStringView cell : qTokenize(line, u'\t')) {
            html += open;
            appendEscaped(html, cell);
            html += close;
        }
        html += QStringLiteral("</tr>");
        header = false;
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

}  // namespace clavix
