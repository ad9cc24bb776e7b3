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
    pages_ = buildReport(template_, rows_, started);
}

void LogReport::setPreparedPages(BuiltReport pages) {
    pages_ = std::move(pages);
}

void LogReport::setAllPageSettings(const PageSettings& settings) {
    template_.page = settings;
    prepare();
}

}  // namespace clavix
