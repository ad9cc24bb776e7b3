#include "BuiltReport.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace clavix {

QString subjectLine(const ReportSubject& subject) {
    QStringList parts;
    if (!subject.location.isEmpty()) {
        parts << subject.location;
    }
    if (!subject.session.isEmpty()) {
        parts << QStringLiteral("Session No. ") + subject.session;
    }
    return parts.join(QStringLiteral(", "));
}

RowBand::RowBand(Band band, std::shared_ptr<const ReportRows> rows, DateForm dateForm)
    : band_(std::move(band)), dateForm_(std::move(dateForm)), rows_(std::move(rows)) {
    for (const ReportObject& object : band_.objects) {
        fields_.push_back(object.fieldAlias.isEmpty() ? -1 : rows_->fieldOf(object.fieldAlias));
    }
}

QString RowBand::textOf(std::size_t row, std::size_t objectIndex) const {
    const int field = fields_[objectIndex];
    if (rows_->isDate(field)) {
        const std::optional<QDate> date = rows_->date(row, field);
        return date ? dateForm_.text(*date) : QString();
    }
    return rows_->text(row, field);
}

void RowBand::appendRows(const RowRun& run, std::vector<PageItem>& items) const {
    const bool firstShaded = run.firstFill.isValid();
    for (std::size_t index = 0; index < run.count; ++index) {
        const std::size_t row = run.first + index;
        const double top = run.top + static_cast<double>(index) * band_.height;
        const bool shaded = firstShaded != (index % 2 == 1);
        for (std::size_t at = 0; at < band_.objects.size(); ++at) {
            const ReportObject& object = band_.objects[at];
            QRectF box = object.geometry.translated(0, top);
            if (object.fillsBand) {
                box = QRectF(0, top, run.width, band_.height);
            }
            if (object.kind == ObjectKind::Text) {
                items.emplace_back(layOutText(object, box, textOf(row, at), measures_));
            } else if (object.fillsBand && shaded) {
                items.emplace_back(RectItem{toMicrometreGrid(box), cl3DLight, clNone, 0.0});
            }
        }
    }
}

bool RowBand::holds(const RowRun& run, const QString& text, Qt::CaseSensitivity sensitivity) const {
    for (std::size_t row = run.first; row < run.first + run.count; ++row) {
        for (std::size_t at = 0; at < band_.objects.size(); ++at) {
            if (band_.objects[at].kind != ObjectKind::Text) {
                continue;
            }
            QString shown = textOf(row, at);
            // Layout drops carriage returns, which can join what they part.
            if (shown.contains(QLatin1Char('\r'))) {
                shown.remove(QLatin1Char('\r'));
            }
            if (shown.contains(text, sensitivity)) {
                return true;
            }
        }
    }
    return false;
}

BuiltReport::BuiltReport(std::vector<BuiltPage> pages, std::shared_ptr<const RowBand> rowBand)
    : pages_(std::move(pages)), rowBand_(std::move(rowBand)) {}

const BuiltPage& BuiltReport::checkedPage(int index) const {
    if (index < 0 || index >= pageCount()) {
        throw std::out_of_range("The report has no page " + std::to_string(index + 1));
    }
    return pages_[static_cast<std::size_t>(index)];
}

PageContent BuiltReport::page(int index) const {
    const BuiltPage& built = checkedPage(index);
    PageContent content{built.settings, {}};
    for (const auto& shared : built.sharedItems) {
        content.items.insert(content.items.end(), shared->begin(), shared->end());
    }
    content.items.insert(content.items.end(), built.items.begin(), built.items.end());
    if (rowBand_ && built.rows.count > 0) {
        rowBand_->appendRows(built.rows, content.items);
    }
    return content;
}

const PageSettings& BuiltReport::pageSettings(int index) const {
    return checkedPage(index).settings;
}

bool BuiltReport::mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const {
    const BuiltPage& built = checkedPage(index);
    const auto showsIn = [&](const std::vector<PageItem>& items) {
        return std::any_of(items.begin(), items.end(), [&](const PageItem& item) {
            const auto* textItem = std::get_if<TextItem>(&item);
            return textItem != nullptr &&
                   std::any_of(
                       textItem->lines.begin(), textItem->lines.end(),
                       [&](const TextLine& line) { return line.text.contains(text, sensitivity); });
        });
    };
    return std::any_of(built.sharedItems.begin(), built.sharedItems.end(),
                       [&](const auto& shared) { return showsIn(*shared); }) ||
           showsIn(built.items) ||
           (rowBand_ && built.rows.count > 0 && rowBand_->holds(built.rows, text, sensitivity));
}

void BuiltReport::setPageSettings(int index, const PageSettings& settings) {
    checkedPage(index);
    pages_[static_cast<std::size_t>(index)].settings = settings;
}

}  // namespace clavix
