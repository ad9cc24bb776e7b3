/*
 * Builds the shared test report and reads laid-out pages back. PrintedLog fills the print table
 * with fixed rows and prepares its LogReport over it. The page helpers pick text and rectangle
 * items out of a page's variant items, in drawing order.
 */
#include "ReportFixture.h"

#include <variant>

namespace clavix::testing {

PrintedLog::PrintedLog() {
    // Session 12 at "Harbour Street" appears in every built report unless a test changes it.
    repBTNLog.setSubject({QStringLiteral("Harbour Street"), QStringLiteral("12")});
}

void PrintedLog::appendRows(int count) {
    for (int row = 1; row <= count; ++row) {
        // Every row shares the date 11 December 2026 and the same other fields; only the prompt
        // differs, "Row n" counting from 1.
        tables.vtblPrint.AppendRecord(
            {Value::date(Date::fromYmd(2026, 12, 11)), Value::text("10:00:00"), Value::smallInt(5),
             Value::smallInt(2), Value::number(1234), Value::smallInt(3), Value::number(777777),
             Value::text("Row " + std::to_string(row)), Value::text("Flat White"),
             Value::text("Ann Lee"), Value::text("Tabs")});
    }
}

// Returns a reference to the report's prepared pages, so a later build replaces what an earlier
// reference shows.
const BuiltReport& PrintedLog::build(const QString& filter) {
    repBTNLog.setFilterLine(filter);
    repBTNLog.prepare(kBuildStarted);
    return repBTNLog.preparedPages();
}

QStringList pageTexts(const PageContent& page) {
    QStringList texts;
    for (const PageItem& item : page.items) {
        // Only text items count; rectangles and any other kind of item are skipped.
        if (const auto* text = std::get_if<TextItem>(&item)) {
            for (const TextLine& line : text->lines) {
                texts << line.text;
            }
        }
    }
    return texts;
}

std::vector<const TextItem*> itemsWithText(const PageContent& page, const QString& text) {
    std::vector<const TextItem*> found;
    for (const PageItem& item : page.items) {
        const auto* textItem = std::get_if<TextItem>(&item);
        // Matches only the first line exactly, so an item whose text appears on a later line is
        // not found.
        if (textItem != nullptr && !textItem->lines.empty() &&
            textItem->lines.front().text == text) {
            found.push_back(textItem);
        }
    }
    return found;
}

namespace {

// Each row's prompt with the top of its band: the prompt box sits 0.53 below it.
std::vector<std::pair<QString, double>> rowTops(const PageContent& page) {
    std::vector<std::pair<QString, double>> rows;
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text != nullptr && !text->lines.empty() && text->lines[0].text.startsWith("Row ")) {
            // The prompt box's top less 0.53 gives the top of the row's band.
            rows.emplace_back(text->lines[0].text, text->box.top() - 0.53);
        }
    }
    return rows;
}

}  // namespace

QStringList rowsOn(const PageContent& page) {
    QStringList rows;
    for (const auto& [row, top] : rowTops(page)) {
        rows << row;
    }
    return rows;
}

QStringList shadedRowsOn(const PageContent& page) {
    QStringList shaded;
    for (const auto& [row, top] : rowTops(page)) {
        for (const PageItem& item : page.items) {
            const auto* rect = std::get_if<RectItem>(&item);
            // A row counts as shaded when a cl3DLight rectangle 6 tall and 277 wide starts at its
            // band top within 1e-6; every item is scanned once per row, and a row would be listed
            // twice if two such rectangles matched.
            if (rect != nullptr && rect->fill == cl3DLight && qAbs(rect->rect.top() - top) < 1e-6 &&
                rect->rect.height() == 6.0 && rect->rect.width() == 277.0) {
                shaded << row;
            }
        }
    }
    return shaded;
}

}  // namespace clavix::testing
