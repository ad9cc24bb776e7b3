/*
 * Holds the log report's template, its rows and the pages of its last build. prepare rebuilds the
 * pages from the template. The setters change template objects or page settings, which take effect
 * at the next build.
 */
#include "LogReport.h"

#include "BtnLogTemplate.h"
#include "ReportBuilder.h"

namespace clavix {

LogReport::LogReport(const WorkingTable& vtblPrint)
    : template_(repBTNLogTemplate()),
      rows_(std::make_shared<TableRows>(vtblPrint, template_.fieldAliases)) {}

void LogReport::clear() {
    pages_ = BuiltReport();
}

void LogReport::prepare(const QDateTime& started) {
    // The print table of a set holds SESSION_NO (and LOCATION across locations).
    pages_ = rows_->fieldOf(QStringLiteral("Session No")) < 0
                 ? buildReport(template_, rows_, started)
                 : buildReport(
                       withSetColumns(template_, rows_->fieldOf(QStringLiteral("Location")) >= 0),
                       rows_, started);
    // The subject is set after the build, so the new pages carry it.
    pages_.setSubject(subject_);
}

void LogReport::setFilterLine(const QString& filter) {
    if (ReportObject* line = FindObject(u"memoFilter")) {
        line->text = filter;
    }
}

void LogReport::setSubject(ReportSubject subject) {
    subject_ = std::move(subject);
    // A template without that object still keeps the subject for later builds.
    if (ReportObject* line = FindObject(u"memoSession")) {
        line->text = subjectLine(subject_);
    }
}

void LogReport::setPreparedPages(BuiltReport pages) {
    pages_ = std::move(pages);
    // An opened file's pages replace the build, so a reason for having no pages no longer applies.
    nothingToPrint_.clear();
}

void LogReport::setAllPageSettings(const PageSettings& settings) {
    template_.page = settings;
    prepare();
}

QString nothingToPrintReason(std::size_t sessionRecords, std::size_t passingRecords,
                             std::size_t printedRows) {
    // Later stages win: any printed row means no reason, then an empty session is reported before
    // a filter that passes nothing.
    if (printedRows > 0) {
        return {};
    }
    if (sessionRecords == 0) {
        return QStringLiteral("No rows to print: the session has no records");
    }
    if (passingRecords == 0) {
        return QStringLiteral("No rows to print: no record passes the filter");
    }
    return QStringLiteral("No rows to print: every group is collapsed");
}

}  // namespace clavix
