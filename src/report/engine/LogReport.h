#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstddef>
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

    // The description of the filter that chose the rows, the report's filter line ("memoFilter").
    void setFilterLine(const QString& filter);
    // Where the rows come from: printed on page 1 ("memoSession") and kept with the pages
    // of every later build.
    void setSubject(ReportSubject subject);

    // Why the print table is empty, for the preview to say in place of pages; empty when it
    // is not. Set by the print command; an opened report file has none.
    const QString& nothingToPrint() const { return nothingToPrint_; }
    void setNothingToPrint(QString why) { nothingToPrint_ = std::move(why); }

private:
    ReportTemplate template_;
    std::shared_ptr<const ReportRows> rows_;
    BuiltReport pages_;
    QString nothingToPrint_;
    ReportSubject subject_;
};

// Why a print shows no row, as the preview and clavix-dbf say it: the session has no record,
// or the filter passes none, or every record passing it is in a collapsed group. Empty when
// rows print.
QString nothingToPrintReason(std::size_t sessionRecords, std::size_t passingRecords,
                             std::size_t printedRows);

}  // namespace clavix
