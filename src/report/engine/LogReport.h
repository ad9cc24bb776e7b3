#pragma once

#include <QDateTime>
#include <QStringView>
#include <memory>

#include "BuiltReport.h"
#include "ReportRows.h"
#include "ReportTemplate.h"

namespace clavix {

class WorkingTable;

// The report repBTNLog: its template, the print table it reads as "fdsBTNLog", and the pages
// of its last build (or of a report file opened in its preview).
class LogReport {
public:
    explicit LogReport(const WorkingTable& vtblPrint);

    ReportTemplate& reportTemplate() { return template_; }
    // The template's object of that name, letter case ignored; nothing when there is none.
    ReportObject* FindObject(QStringView name) { return template_.FindObject(name); }

    const BuiltReport& preparedPages() const { return pages_; }
    BuiltReport& preparedPages() { return pages_; }
    // Discards the pages of the last build.
    void clear();
    // Builds the pages from the template and the print table as they stand.
    void prepare(const QDateTime& started = QDateTime::currentDateTime());
    // Takes the pages of an opened report file.
    void setPreparedPages(BuiltReport pages);
    // Page settings for every later build: the template's page changes, then the report is
    // built again.
    void setAllPageSettings(const PageSettings& settings);

private:
    ReportTemplate template_;
    std::shared_ptr<const ReportRows> rows_;
    BuiltReport pages_;
};

}  // namespace clavix
