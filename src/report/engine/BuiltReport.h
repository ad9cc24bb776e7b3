#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PageContent.h"
#include "PageSettings.h"
#include "PageSource.h"

namespace clavix {

// A page as a report file holds it: its settings and every primitive.
struct BuiltPage {
    PageSettings settings;
    std::vector<PageItem> items;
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

// A set of sessions' subject: the set's one-line description (its locations, sessions, first
// and last date) is the whole line, held as the location with no session number, so that a
// report file keeps it as it keeps any other.
ReportSubject subjectOfSet(const QString& setDescription);

// The pages of a report. Built pages are laid out from the rows they print as they are drawn;
// pages read from a report file hold every primitive. Copies share the pages.
class BuiltReport {
public:
    BuiltReport() = default;
    explicit BuiltReport(std::vector<BuiltPage> pages);
    explicit BuiltReport(std::shared_ptr<const PageSource> pages);

    int pageCount() const { return pages_ ? pages_->pageCount() : 0; }
    bool isEmpty() const { return pageCount() == 0; }
    // Throws std::out_of_range for a page that is not there.
    PageContent page(int index) const;
    const PageSettings& pageSettings(int index) const;
    // False when the page shows the text nowhere; true when it may, found without laying out
    // its rows, so that a search passes over pages without the text quickly.
    bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const;
    // Settings for the one page; the others keep theirs.
    void setPageSettings(int index, const PageSettings& settings);
    const ReportSubject& subject() const { return subject_; }
    void setSubject(ReportSubject subject) { subject_ = std::move(subject); }

private:
    void checkPage(int index) const;

    std::shared_ptr<const PageSource> pages_;
    std::map<int, PageSettings> changedSettings_;
    ReportSubject subject_;
};

}  // namespace clavix
