#pragma once

#include <QColor>
#include <cstddef>
#include <memory>
#include <vector>

#include "DateForm.h"
#include "PageContent.h"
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

struct BuiltPage {
    PageSettings settings;
    // Everything but the data rows: items that stand alike on many pages, shared, then the
    // page's own.
    std::vector<std::shared_ptr<const std::vector<PageItem>>> sharedItems;
    std::vector<PageItem> items;
    RowRun rows;
};

// The data band and the rows it prints: lays out a page's rows when the page is drawn.
class RowBand {
public:
    // Dates print in dateForm.
    RowBand(Band band, std::shared_ptr<const ReportRows> rows, DateForm dateForm);

    double height() const { return band_.height; }
    const ReportRows& rows() const { return *rows_; }
    void appendRows(const RowRun& run, std::vector<PageItem>& items) const;
    // Whether any text of the run's rows holds the text, before layout: a laid-out line is a
    // part of its text, so rows that do not hold it show it nowhere.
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

// What a report is of: the location (or data folder) and the session number it prints, kept
// with its pages and in its file.
struct ReportSubject {
    QString location;
    QString session;  // the session number as shown: "12"

    friend bool operator==(const ReportSubject&, const ReportSubject&) = default;
};

// The line that says what a report is of: "Harbour Street, Session No. 12".
QString subjectLine(const ReportSubject& subject);

// The pages of a report. Built pages refer to the rows they print; pages read from a report
// file hold every primitive.
class BuiltReport {
public:
    BuiltReport() = default;
    BuiltReport(std::vector<BuiltPage> pages, std::shared_ptr<const RowBand> rowBand);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    bool isEmpty() const { return pages_.empty(); }
    // Throws std::out_of_range for a page that is not there.
    PageContent page(int index) const;
    const PageSettings& pageSettings(int index) const;
    // False when the page shows the text nowhere; true when it may, found without laying out
    // its rows, so that a search passes over pages without the text quickly.
    bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const;
    void setPageSettings(int index, const PageSettings& settings);
    const ReportSubject& subject() const { return subject_; }
    void setSubject(ReportSubject subject) { subject_ = std::move(subject); }

private:
    const BuiltPage& checkedPage(int index) const;

    std::vector<BuiltPage> pages_;
    std::shared_ptr<const RowBand> rowBand_;
    ReportSubject subject_;
};

}  // namespace clavix
