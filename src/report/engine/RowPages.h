#pragma once

#include <QColor>
#include <cstddef>
#include <memory>
#include <vector>

#include "DateForm.h"
#include "PageSource.h"
#include "PlacedBand.h"
#include "ReportRows.h"
#include "ReportTemplate.h"
#include "TextLayout.h"

namespace clavix {

// Consecutive data rows on one page, each one band high, their backgrounds alternating from
// the first row's.
struct RowRun {
    std::size_t first = 0;
    std::size_t count = 0;
    double top = 0.0;
    double width = 0.0;
    QColor firstFill;
};

// The data band and the rows it prints: lays out a page's rows when the page is drawn.
class RowBand {
public:
    // Dates print in dateForm.
    RowBand(Band band, std::shared_ptr<const ReportRows> rows, DateForm dateForm);

    const ReportRows& rows() const { return *rows_; }
    void appendRows(const RowRun& run, std::vector<PageItem>& items) const;
    // Whether any text of the run's rows holds the text, before layout.
    bool holds(const RowRun& run, const QString& text, Qt::CaseSensitivity sensitivity) const;

private:
    // The text the band's object at objectIndex prints for a row.
    QString textOf(std::size_t row, std::size_t objectIndex) const;

    Band band_;
    std::vector<int> fields_;  // per object: its field, or -1
    DateForm dateForm_;
    std::shared_ptr<const ReportRows> rows_;
    mutable TextMeasures measures_;
};

// How the pages of a report of rows are laid out: the first page holds the bands of its own
// (the report title above the page header) and the later pages theirs, each page as many rows
// between its bands as fit, so that any page is found by arithmetic.
struct PagePlan {
    PageSettings settings;
    ExpressionValues values;  // the build's date and time
    // Each in drawing order.
    std::vector<PlacedBand> firstPageBands;
    std::vector<PlacedBand> laterPageBands;
    double firstRowsTop = 0.0;
    double laterRowsTop = 0.0;
    std::size_t firstPageRows = 1;
    std::size_t laterPageRows = 1;
    double rowWidth = 0.0;
    // The area the bands are laid out in (see fittedLayoutArea).
    QSizeF layoutArea;
    // The background script gives row 0 the first fill and alternates from there.
    QColor firstRowFill;
    QColor secondRowFill;

    // The pages rowCount rows fill; none for no row.
    int pageCount(std::size_t rowCount) const;
};

// The pages of a built report, laid out as they are drawn: what a page holds costs no memory
// until it is asked for, whatever the number of rows.
class RowPages : public PageSource {
public:
    RowPages(PagePlan plan, std::shared_ptr<const RowBand> rows);

    int pageCount() const override { return pageCount_; }
    const PageSettings& settings(int) const override { return plan_.settings; }
    QSizeF layoutArea(int) const override { return plan_.layoutArea; }
    void appendItems(int index, std::vector<PageItem>& items) const override;
    bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const override;

private:
    RowRun rowsOn(int index) const;
    const std::vector<PlacedBand>& bandsOn(int index) const;
    ExpressionValues valuesOn(int index) const;

    PagePlan plan_;
    std::shared_ptr<const RowBand> rows_;
    // As at the build: the pages stay as built when the rows change after it.
    std::size_t rowCount_ = 0;
    int pageCount_ = 0;
    mutable TextMeasures measures_;
};

}  // namespace clavix
