/*
 * Checks that a BTN log report stays on its page when every value is at its widest. It builds the
 * template with a long filter and subject over WidestRows of 1 and of 10,000,000 rows. On the
 * first and last pages, every item must lie inside the printable area, and the nine white header
 * captions must sit whole and unclipped on the black bar. shownExtent measures where a text line
 * really shows, and both checks use it.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <variant>

#include "BtnLogTemplate.h"
#include "ReportBuilder.h"
#include "ReportFixture.h"
#include "TextLayout.h"

namespace clavix::testing {
namespace {

// The slack, in the page's units, allowed for floating-point rounding of positions.
constexpr double kTolerance = 1e-6;

// Any number of rows, each with the widest value its field can hold: text fields full of the
// widest letter, the extreme 16-bit integers, the longest float and the date of the year whose
// form is widest.
class WidestRows : public ReportRows {
public:
    // No row is stored; every row gives the same values. Ten million rows therefore cost only the
    // count.
    explicit WidestRows(std::size_t rowCount) : rowCount_(rowCount) {}

    std::size_t rowCount() const override { return rowCount_; }
    // Matches the alias without regard to case and returns its index in kFields, or -1 for an
    // alias not listed.
    int fieldOf(const QString& alias) const override {
        const auto found =
            std::find_if(std::begin(kFields), std::end(kFields), [&](const Field& f) {
                return alias.compare(QLatin1String(f.alias), Qt::CaseInsensitive) == 0;
            });
        return found == std::end(kFields) ? -1 : static_cast<int>(found - std::begin(kFields));
    }
    // An unknown field (-1) prints empty. The row index is ignored.
    QString text(std::size_t, int field) const override {
        return field < 0 ? QString() : QString::fromLatin1(kFields[field].widest);
    }
    // Only field 0 is a date, so Date must stay first in kFields. Its text is empty because date()
    // supplies the value.
    bool isDate(int field) const override { return field == 0; }
    std::optional<QDate> date(std::size_t, int field) const override {
        return isDate(field) ? std::optional<QDate>(QDate(2026, 12, 28)) : std::nullopt;
    }

private:
    struct Field {
        const char* alias;
        const char* widest;
    };
    static constexpr Field kFields[] = {
        {"Date", ""},
        {"Time", "WWWWWWWW"},
        {"Emp No", "-32768"},
        {"Station No", "-32768"},
        {"Order No", "-1.23456789012346e+15"},
        {"Area", "-32768"},
        {"POS Prompt", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {"Button Pressed", "WWWWWWWWWWWWWWWWWWWW"},
        {"Emp Name", "WWWWWWWWWWWWWWWWWWWWWWWWW"},
        {"POS Mode", "WWWWWWWWWWWWWWWWWWWW"},
    };
    std::size_t rowCount_;
};

// Where a text line shows: from its start to its end, cut to its box when the box clips it.
std::pair<double, double> shownExtent(const TextItem& item, const TextLine& line,
                                      TextMeasures& measures) {
    // The line starts at its baseline's x, and its measured width in its font gives its end. For
    // example, a line at x 10, 50 wide, in a clipped box from 0 to 40 shows from 10 to 40.
    const double left = line.baseline.x();
    const double right = left + measures.of(item.font).width(line.text);
    if (!item.clipped) {
        return {left, right};
    }
    return {std::max(left, item.box.left()), std::min(right, item.box.right())};
}

bool inside(const QRectF& inner, const QRectF& outer) {
    // Each edge may pass the outer rectangle by at most kTolerance.
    return inner.left() >= outer.left() - kTolerance &&
           inner.right() <= outer.right() + kTolerance && inner.top() >= outer.top() - kTolerance &&
           inner.bottom() <= outer.bottom() + kTolerance;
}

// Every box, line, bar and text the page draws lies on its printable area.
void expectInsidePrintableArea(const PageContent& page) {
    // Item coordinates start at the printable area's corner, so the area is taken as origin plus
    // size.
    const QRectF area(QPointF(0, 0), page.settings.printableArea().size());
    TextMeasures measures;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            const QString first = text->lines.empty() ? QString() : text->lines[0].text;
            EXPECT_TRUE(inside(text->box, area)) << first.toStdString();
            // Each line is checked as well as the box, because text that is not clipped can run
            // past its box.
            for (const TextLine& line : text->lines) {
                const auto [left, right] = shownExtent(*text, line, measures);
                EXPECT_GE(left, -kTolerance) << line.text.toStdString();
                EXPECT_LE(right, area.width() + kTolerance) << line.text.toStdString();
            }
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            EXPECT_TRUE(inside(rect->rect, area));
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            // Normalising covers lines drawn right to left or bottom to top.
            EXPECT_TRUE(inside(QRectF(line->line.p1(), line->line.p2()).normalized(), area));
        }
    }
}

// The white captions of the header stand whole on its black bar.
void expectCaptionsOnTheBar(const PageContent& page) {
    // The first black-filled rectangle is taken as the header bar.
    const auto bar = std::find_if(page.items.begin(), page.items.end(), [](const PageItem& item) {
        const auto* rect = std::get_if<RectItem>(&item);
        return rect != nullptr && rect->fill == QColor(Qt::black);
    });
    ASSERT_NE(bar, page.items.end());
    const QRectF barRect = std::get<RectItem>(*bar).rect;
    TextMeasures measures;
    int captions = 0;
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        // White text marks a caption; all other text is skipped.
        if (text == nullptr || text->font.colour != QColor(Qt::white)) {
            continue;
        }
        ++captions;
        ASSERT_EQ(text->lines.size(), 1u);
        const TextLine& line = text->lines[0];
        const auto [left, right] = shownExtent(*text, line, measures);
        EXPECT_FALSE(text->clipped) << line.text.toStdString();
        EXPECT_GE(left, barRect.left() - kTolerance) << line.text.toStdString();
        EXPECT_LE(right, barRect.right() + kTolerance) << line.text.toStdString();
    }
    // Nine captions from Date to Area; a missing or doubled one changes the count.
    EXPECT_EQ(captions, 9);
}

TEST(PageFit, everyHeadingAndValueStaysOnThePrintableAreaOfASmallOrLargeReport) {
    ReportTemplate report = repBTNLogTemplate();
    report.FindObject(u"memoFilter")->text = QStringLiteral(
        "(POS Mode = Tabs or POS Mode = Tables) and Button Pressed like "
        "'%WWWWWWWWWWWWWWWWWWWW%' and Employee Name = WWWWWWWWWWWWWWWWWWWWWWWWW");
    report.FindObject(u"memoSession")->text = subjectLine(
        {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("99999")});
    // With one row, the first and last pages are the same page, so it is checked twice.
    for (const std::size_t rows : {std::size_t{1}, std::size_t{10'000'000}}) {
        SCOPED_TRACE(rows);
        const BuiltReport built =
            buildReport(report, std::make_shared<WidestRows>(rows), kBuildStarted);
        for (const int page : {0, built.pageCount() - 1}) {
            SCOPED_TRACE(page);
            const PageContent content = built.page(page);
            expectInsidePrintableArea(content);
            expectCaptionsOnTheBar(content);
        }
    }
}

}  // namespace
}  // namespace clavix::testing
