#include "ReportBuilder.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace clavix {

namespace {

constexpr double kTolerance = 1e-9;

struct ExpressionValues {
    QString date;
    QString time;
    int page = 0;
    int pageCount = 0;
};

// Each "[Name]" of a known name replaced by its value; anything else stays as it stands.
QString expandExpressions(const QString& text, const ExpressionValues& values) {
    QString result;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
        if (close < 0) {
            result += QStringView(text).mid(from);
            break;
        }
        result += QStringView(text).mid(from, open - from);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        if (name == QLatin1String("Date")) {
            result += values.date;
        } else if (name == QLatin1String("Time")) {
            result += values.time;
        } else if (name == QLatin1String("Page#")) {
            result += QString::number(values.page);
        } else if (name == QLatin1String("TotalPages#")) {
            result += QString::number(values.pageCount);
        } else {
            result += QStringView(text).mid(open, close - open + 1);
        }
        from = close + 1;
    }
    return result;
}

class PageBuilder {
public:
    PageBuilder(const ReportTemplate& report, const ExpressionValues& values)
        : settings_(report.page), width_(settings_.printableArea().width()), values_(values) {}

    double width() const { return width_; }
    const PageSettings& settings() const { return settings_; }

    // A band at top on the page; returns its height. A stretched band's text objects grow to
    // their texts first. What does not depend on the page is laid out once for every page it
    // stands on at that height, and shared.
    double place(const Band& band, double top, int page, int pageCount, BuiltPage& into) {
        ExpressionValues values = values_;
        values.page = page;
        values.pageCount = pageCount;
        PlacedBand& placed = placedBands_[{&band, top}];
        if (!placed.shared) {
            placed.boxes = boxesOf(band, values, placed.height);
            auto shared = std::make_shared<std::vector<PageItem>>();
            for (std::size_t at = 0; at < band.objects.size(); ++at) {
                const ReportObject& object = band.objects[at];
                if (!dependsOnPage(object)) {
                    appendObject(object, placed.boxes[at].translated(0, top),
                                 textOf(object, values), *shared);
                }
            }
            placed.shared = std::move(shared);
        }
        into.sharedItems.push_back(placed.shared);
        for (std::size_t at = 0; at < band.objects.size(); ++at) {
            const ReportObject& object = band.objects[at];
            if (dependsOnPage(object)) {
                appendObject(object, placed.boxes[at].translated(0, top), textOf(object, values),
                             into.items);
            }
        }
        return placed.height;
    }

private:
    struct PlacedBand {
        std::shared_ptr<const std::vector<PageItem>> shared;
        std::vector<QRectF> boxes;
        double height = 0.0;
    };

    static bool dependsOnPage(const ReportObject& object) {
        return object.expressions && (object.text.contains(QLatin1String("[Page#]")) ||
                                      object.text.contains(QLatin1String("[TotalPages#]")));
    }

    // The objects' boxes in the band; a report title ends at its lowest object, into which the
    // objects that stretch to the band's bottom then grow.
    std::vector<QRectF> boxesOf(const Band& band, const ExpressionValues& values, double& height) {
        std::vector<QRectF> boxes;
        height = band.kind == BandKind::ReportTitle ? 0.0 : band.height;
        for (const ReportObject& object : band.objects) {
            QRectF box = object.geometry;
            if (object.fullBandWidth) {
                box.setWidth(width_);
            }
            if (object.stretch != StretchMode::Fixed) {
                box.setHeight(std::max(box.height(), textHeight(object, textOf(object, values),
                                                                box.width(), measures_)));
            }
            if (band.kind == BandKind::ReportTitle) {
                height = std::max(height, box.bottom());
            }
            boxes.push_back(box);
        }
        for (std::size_t at = 0; at < boxes.size(); ++at) {
            if (band.objects[at].stretch == StretchMode::MaxHeight) {
                boxes[at].setBottom(height);
            }
        }
        return boxes;
    }

    static QString textOf(const ReportObject& object, const ExpressionValues& values) {
        return object.expressions ? expandExpressions(object.text, values) : object.text;
    }

    void appendObject(const ReportObject& object, const QRectF& box, const QString& text,
                      std::vector<PageItem>& items) {
        switch (object.kind) {
            case ObjectKind::Text:
                items.emplace_back(layOutText(object, box, text, measures_));
                break;
            case ObjectKind::Rectangle:
                if (object.fill.isValid() || object.frameWidth > 0) {
                    items.emplace_back(RectItem{toMicrometreGrid(box), object.fill,
                                                object.frameColour, object.frameWidth});
                }
                break;
            case ObjectKind::Line:
                items.emplace_back(
                    LineItem{toMicrometreGrid(QLineF(box.topLeft(), box.bottomRight())),
                             object.frameColour, object.frameWidth});
                break;
        }
    }

    PageSettings settings_;
    double width_;
    ExpressionValues values_;
    TextMeasures measures_;
    std::map<std::pair<const Band*, double>, PlacedBand> placedBands_;
};

// The boxes that print dates: the data band's date fields and the texts that print "[Date]".
std::vector<DateBox> dateBoxes(const ReportTemplate& report, const ReportRows& rows,
                               TextMeasures& measures) {
    std::vector<DateBox> boxes;
    for (const Band& band : report.bands) {
        for (const ReportObject& object : band.objects) {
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
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        if (quoted || character != QLatin1Char('t')) {
            withoutZone += character;
        }
    }
    return QLocale().toString(time, withoutZone.trimmed());
}

BuiltReport buildReport(const ReportTemplate& report, std::shared_ptr<const ReportRows> rows,
                        const QDateTime& started) {
    const Band* title = report.band(BandKind::ReportTitle);
    const Band* header = report.band(BandKind::PageHeader);
    const Band* data = report.band(BandKind::MasterData);
    const Band* footer = report.band(BandKind::PageFooter);
    if (data == nullptr || data->height <= 0) {
        throw std::invalid_argument("The report has no data band");
    }
    const std::size_t rowCount = rows->rowCount();
    if (rowCount == 0) {
        return {};
    }

    TextMeasures dateMeasures;
    const DateForm dateForm =
        fittingDateForm(QLocale(), dateBoxes(report, *rows, dateMeasures), started.date().year());
    PageBuilder builder(report,
                        {dateForm.text(started.date()), longTimeText(started.time()), 0, 0});
    const double footerTop =
        builder.settings().printableArea().height() - (footer ? footer->height : 0.0);
    std::vector<BuiltPage> pages;
    double top = 0.0;
    const auto startPage = [&] {
        pages.push_back({builder.settings(), {}, {}, {}});
        top = 0.0;
        if (pages.size() == 1 && title != nullptr) {
            top += builder.place(*title, top, 1, 0, pages.back());
        }
        if (header != nullptr) {
            top += builder.place(*header, top, 0, 0, pages.back());
        }
    };

    ReportObject background = rowBackground(*data) ? *rowBackground(*data) : ReportObject{};
    startPage();
    for (std::size_t row = 0; row < rowCount; ++row) {
        if (footerTop - top < data->height - kTolerance && pages.back().rows.count > 0) {
            startPage();
        }
        BandBackOnBeforePrint(background);
        RowRun& run = pages.back().rows;
        if (run.count == 0) {
            run = {row, 0, top, builder.width(), background.fill};
        }
        ++run.count;
        top += data->height;
    }

    if (footer != nullptr) {
        const int pageCount = static_cast<int>(pages.size());
        for (int page = 0; page < pageCount; ++page) {
            builder.place(*footer, footerTop, page + 1, pageCount,
                          pages[static_cast<std::size_t>(page)]);
        }
    }
    return BuiltReport(std::move(pages),
                       std::make_shared<RowBand>(*data, std::move(rows), dateForm));
}

}  // namespace clavix
