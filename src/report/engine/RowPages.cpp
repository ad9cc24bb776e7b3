/*
 * Lays out a report of data rows one page at a time, by arithmetic. PagePlan fixes how many rows
 * the first and later pages hold. RowPages derives from a page's index which rows and which placed
 * bands it carries. RowBand turns a run of rows into text and shading items. Aliases are resolved
 * to fields once when a RowBand is built, row values are read only when a page is drawn or
 * searched, and the row count is fixed when RowPages is built.
 */
#include "RowPages.h"

#include <algorithm>
#include <limits>

namespace clavix {

RowBand::RowBand(Band band, std::shared_ptr<const ReportRows> rows, DateForm dateForm)
    : band_(std::move(band)), dateForm_(std::move(dateForm)), rows_(std::move(rows)) {
    for (const ReportObject& object : band_.objects) {
        // An object with no alias gets field -1, for which ReportRows gives empty text and isDate
        // is false.
        fields_.push_back(object.fieldAlias.isEmpty() ? -1 : rows_->fieldOf(object.fieldAlias));
    }
}

QString RowBand::textOf(std::size_t row, std::size_t objectIndex) const {
    const int field = fields_[objectIndex];
    // Date fields go through dateForm_; a null date prints as empty text.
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
        // Odd indexes flip the run's first row: when row 0 of the run is shaded, indexes 0, 2 and
        // 4 are shaded.
        const bool shaded = firstShaded != (index % 2 == 1);
        for (std::size_t at = 0; at < band_.objects.size(); ++at) {
            const ReportObject& object = band_.objects[at];
            QRectF box = object.geometry.translated(0, top);
            // An object that fills the band ignores its own geometry and takes the run's full
            // width and the band's height.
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
    // Checks the raw row texts before any layout and stops at the first one that may show the
    // text.
    for (std::size_t row = run.first; row < run.first + run.count; ++row) {
        for (std::size_t at = 0; at < band_.objects.size(); ++at) {
            if (band_.objects[at].kind == ObjectKind::Text &&
                layoutMayShow(textOf(row, at), text, sensitivity)) {
                return true;
            }
        }
    }
    return false;
}

int PagePlan::pageCount(std::size_t rowCount) const {
    if (rowCount == 0) {
        return 0;
    }
    // Ceiling division over the rows past the first page. With 50 rows, 20 on the first page and
    // 25 on later ones, (50 - 20 + 24) / 25 = 2 later pages, 3 in all. The count is capped at the
    // largest int.
    const std::size_t laterPages =
        rowCount > firstPageRows ? (rowCount - firstPageRows + laterPageRows - 1) / laterPageRows
                                 : 0;
    return static_cast<int>(std::min<std::size_t>(
        1 + laterPages, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

RowPages::RowPages(PagePlan plan, std::shared_ptr<const RowBand> rows)
    : plan_(std::move(plan)),
      rows_(std::move(rows)),
      rowCount_(rows_->rows().rowCount()),
      pageCount_(plan_.pageCount(rowCount_)) {}

const std::vector<PlacedBand>& RowPages::bandsOn(int index) const {
    // Page 0 carries the first page's bands, including the report title; every other page carries
    // the later pages' bands.
    return index == 0 ? plan_.firstPageBands : plan_.laterPageBands;
}

ExpressionValues RowPages::valuesOn(int index) const {
    ExpressionValues values = plan_.values;
    // Page numbers print from 1; the page count is the one fixed at construction.
    values.page = index + 1;
    values.pageCount = pageCount_;
    return values;
}

RowRun RowPages::rowsOn(int index) const {
    const auto page = static_cast<std::size_t>(index);
    // With 20 rows on the first page and 25 on later ones, page 2 starts at row 20 + 25 = 45.
    const std::size_t first =
        page == 0 ? 0 : plan_.firstPageRows + (page - 1) * plan_.laterPageRows;
    const std::size_t room = page == 0 ? plan_.firstPageRows : plan_.laterPageRows;
    // The last page takes what is left: with 50 rows, page 2 holds min(25, 50 - 45) = 5.
    const std::size_t count = std::min(room, rowCount_ - first);
    return {first, count, page == 0 ? plan_.firstRowsTop : plan_.laterRowsTop, plan_.rowWidth,
            first % 2 == 0 ? plan_.firstRowFill : plan_.secondRowFill};
}

void RowPages::appendItems(int index, std::vector<PageItem>& items) const {
    const std::vector<PlacedBand>& bands = bandsOn(index);
    // Every band's fixed items come before any band's page-dependent items, and the rows come
    // last, so items are appended in that drawing order.
    for (const PlacedBand& band : bands) {
        items.insert(items.end(), band.fixedItems().begin(), band.fixedItems().end());
    }
    const ExpressionValues values = valuesOn(index);
    for (const PlacedBand& band : bands) {
        band.appendPageItems(values, measures_, items);
    }
    rows_->appendRows(rowsOn(index), items);
}

bool RowPages::mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const {
    const std::vector<PlacedBand>& bands = bandsOn(index);
    const ExpressionValues values = valuesOn(index);
    // Returns early at the first band or row run that may show the text.
    return std::any_of(bands.begin(), bands.end(),
                       [&](const PlacedBand& band) {
                           return itemsShow(band.fixedItems(), text, sensitivity) ||
                                  band.pageItemsMayShow(values, text, sensitivity);
                       }) ||
           rows_->holds(rowsOn(index), text, sensitivity);
}

}  // namespace clavix
