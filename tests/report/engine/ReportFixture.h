#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "LogReport.h"
#include "LogTables.h"
#include "PageContent.h"

namespace clavix::testing {

// The print table and the report over it, as the main window holds them, of session 12 at
// "Harbour Street".
struct PrintedLog {
    PrintedLog();

    LogTables tables;
    LogReport repBTNLog{tables.vtblPrint};

    // Appends rows whose prompts read "Row 1", "Row 2", ...; the other fields fixed values.
    void appendRows(int count);
    // Sets the filter line and builds, the build started at a fixed moment.
    const BuiltReport& build(const QString& filter = QStringLiteral("<Filter is Empty>"));
};

inline const QDateTime kBuildStarted{QDate(2026, 12, 11), QTime(14, 5, 9)};

// Every line of text on the page, in drawing order.
QStringList pageTexts(const PageContent& page);
// The text items whose first line is the given text.
std::vector<const TextItem*> itemsWithText(const PageContent& page, const QString& text);
// The rows on a page by their prompt ("Row 26"), and which of them stand on a shaded band.
QStringList rowsOn(const PageContent& page);
QStringList shadedRowsOn(const PageContent& page);

}  // namespace clavix::testing
