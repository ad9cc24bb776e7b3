/*
 * Builds a report's pages from its template and rows. buildReport picks one date form for the
 * build and fixes the layout area. It places the title, header and footer bands once for the first
 * page and once for later pages, works out how many rows each kind of page holds, and samples the
 * row background's two alternating fills. It hands that plan, with the data band, to RowPages,
 * which lays out each page as it is drawn.
 */
#include "ReportBuilder.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "PlacedBand.h"
#include "RowPages.h"

namespace clavix {

namespace {

constexpr double kTolerance = 1e-9;

// How many rows a page takes from rowsTop down: while a row fits above the footer, and one at
// least. No more than there are rows.
std::size_t rowsThatFit(double rowsTop, double footerTop, double rowHeight, std::size_t rowCount) {
    std::size_t count = 0;
    // Row by row as the rows are placed, so that rounding breaks the page where placing does.
    for (double top = rowsTop; count < rowCount; top += rowHeight) {
        // Rows 10 high from 20 down to a footer at 100 start at 20, 30, … 90, and a ninth at 100
        // would not fit, so 8. The first row is always taken, even when it overflows the footer.
        if (footerTop - top < rowHeight - kTolerance && count > 0) {
            break;
        }
        ++count;
    }
    return count;
}

// The boxes that print dates: the data band's date fields and the texts that print "[Date]".
std::vector<DateBox> dateBoxes(const ReportTemplate& report, const ReportRows& rows,
                               TextMeasures& measures) {
    std::vector<DateBox> boxes;
    for (const Band& band : report.bands) {
        for (const ReportObject& object : band.objects) {
            // An object with a field alias counts only as a date field of the data band; one
            // without counts when its expression text holds "[Date]".
            const bool printsDate =
                object.kind == ObjectKind::Text &&
                (object.fieldAlias.isEmpty()
                     ? object.expressions && object.text.contains(QLatin1String("[Date]"))
                     : band.kind == BandKind::MasterData &&
                           rows.isDate(rows.fieldOf(object.fieldAlias)));
            if (printsDate) {
                boxes.push_back(
                    {&measures.of(object.font), object.geometry.width() - 2 * object.insetX});
            }
        }
    }
    return boxes;
}

const ReportObject* rowBackground(const Band& band) {
    const auto found = std::find_if(band.objects.begin(), band.objects.end(),
                                    [](const ReportObject& object) { return object.fillsBand; });
    return found == band.objects.end() ? nullptr : &*found;
}

}  // namespace

QString longTimeText(QTime time) {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString withoutZone;
    bool quoted = false;
    for (const QChar character : format) {
        // Quote characters toggle quoted text and are themselves kept, so a 't' inside quotes
        // stays.
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        // Every unquoted 't', the time zone, is dropped, and trimming removes the space it leaves:
        // "HH:mm:ss t" gives "HH:mm:ss".
        if (quoted || character != QLatin1Char('t')) {
            withoutZone += character;
        }
    }
    return QLocale().toString(time, withoutZone.trimmed());
}

QSizeF fittedLayoutArea(QSizeF printableArea, double bandWidth) {
    // A band width of 0 or less, or one that fits, leaves the printable area as it is.
    if (bandWidth <= 0.0 || printableArea.width() >= bandWidth) {
        return printableArea;
    }
    // Otherwise the area grows in proportion until its width equals the band's: 277 × 190 with a
    // 300 mm band gives about 300 × 205.8, scaled down to the page when drawn.
    return printableArea * (bandWidth / printableArea.width());
}

BuiltReport buildReport(const ReportTemplate& report, std::shared_ptr<const ReportRows> rows,
                        const QDateTime& started) {
    const Band* title = report.band(BandKind::ReportTitle);
    const Band* header = report.band(BandKind::PageHeader);
    const Band* data = report.band(BandKind::MasterData);
    const Band* footer = report.band(BandKind::PageFooter);
    // This is checked before the rows, so a template without a usable data band throws even when
    // there are no rows.
    if (data == nullptr || data->height <= 0) {
        throw std::invalid_argument("The report has no data band");
    }
    const std::size_t rowCount = rows->rowCount();
    // No rows gives a report with no pages.
    if (rowCount == 0) {
        return {};
    }

    TextMeasures measures;
    // One date form serves the whole build, fitted to every date box for the year the build
    // started, so every printed date reads alike.
    const DateForm dateForm =
        fittingDateForm(QLocale(), dateBoxes(report, *rows, measures), started.date().year());
    PagePlan plan;
    plan.settings = report.page;
    plan.values = {dateForm.text(started.date()), longTimeText(started.time()), 0, 0};
    plan.layoutArea = fittedLayoutArea(plan.settings.printableArea().size(), report.bandWidth);
    plan.rowWidth = plan.layoutArea.width();
    const auto place = [&](const Band& band, double top, int page, int pageCount) {
        ExpressionValues sizing = plan.values;
        sizing.page = page;
        sizing.pageCount = pageCount;
        return PlacedBand(band, top, plan.rowWidth, sizing, measures);
    };
    if (title != nullptr) {
        // The title is sized as page 1 with no page count yet; rows on the first page start below
        // it.
        plan.firstPageBands.push_back(place(*title, 0.0, 1, 0));
        plan.firstRowsTop = plan.firstPageBands.back().height();
    }
    if (header != nullptr) {
        plan.firstPageBands.push_back(place(*header, plan.firstRowsTop, 0, 0));
        plan.firstRowsTop += plan.firstPageBands.back().height();
        // The header is placed twice: below the title on the first page, and at the top of later
        // pages.
        plan.laterPageBands.push_back(place(*header, 0.0, 0, 0));
        plan.laterRowsTop = plan.laterPageBands.back().height();
    }
    const double footerTop = plan.layoutArea.height() - (footer ? footer->height : 0.0);
    plan.firstPageRows = rowsThatFit(plan.firstRowsTop, footerTop, data->height, rowCount);
    plan.laterPageRows = rowsThatFit(plan.laterRowsTop, footerTop, data->height, rowCount);
    if (footer != nullptr) {
        // The footer is placed after the row counts, which the page count needs. The same placed
        // footer serves later pages, since its page-dependent objects are laid out for each page.
        plan.firstPageBands.push_back(place(*footer, footerTop, 1, plan.pageCount(rowCount)));
        plan.laterPageBands.push_back(plan.firstPageBands.back());
    }

    // The background script runs before every row: rows alternate between the fills it gives
    // the first two.
    ReportObject background = rowBackground(*data) ? *rowBackground(*data) : ReportObject{};
    // The script runs twice on a copy: the fill after the first call colours odd rows, the fill
    // after the second colours even rows.
    BandBackOnBeforePrint(background);
    plan.firstRowFill = background.fill;
    BandBackOnBeforePrint(background);
    plan.secondRowFill = background.fill;

    // The rows move into the RowBand with the chosen date form, so data fields print dates in the
    // same form as the header and footer.
    return BuiltReport(std::make_shared<RowPages>(
        std::move(plan), std::make_shared<RowBand>(*data, std::move(rows), dateForm)));
}

}  // namespace clavix
