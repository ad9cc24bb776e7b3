/*
 * Places a template band at a height on the page and turns its objects into page primitives. The
 * constructor sizes every box: text boxes stretch to their text, and a report title takes the
 * height of its lowest object. It then lays out at once each object whose text does not depend on
 * the page. Objects that print "[Page#]" or "[TotalPages#]" are kept with their boxes, and
 * appendPageItems lays them out for each page. The search helpers tell whether a page may show a
 * text, before or after layout.
 */
#include "PlacedBand.h"

#include <algorithm>
#include <variant>

namespace clavix {

namespace {

// Each "[Name]" of a known name replaced by its value; anything else stays as it stands.
QString expandExpressions(const QString& text, const ExpressionValues& values) {
    QString result;
    qsizetype from = 0;
    // "Page [Page#] of [TotalPages#]" on page 2 of 5 gives "Page 2 of 5"; names are matched
    // exactly, letter case included.
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
        // A '[' with no later ']' ends the scan, and the rest is copied as it stands.
        if (close < 0) {
            result += QStringView(text).mid(from);
            break;
        }
        result += QStringView(text).mid(from, open - from);
        // The name runs to the first ']' after the '[', so "[a[Date]" is one unknown name and is
        // copied whole, its "[Date]" not expanded.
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

QString textOf(const ReportObject& object, const ExpressionValues& values) {
    // Objects without expressions print their text literally, brackets included.
    return object.expressions ? expandExpressions(object.text, values) : object.text;
}

bool dependsOnPage(const ReportObject& object) {
    // Date and time are the same on every page of a build, so only the page number and the page
    // count make an object depend on the page.
    return object.expressions && (object.text.contains(QLatin1String("[Page#]")) ||
                                  object.text.contains(QLatin1String("[TotalPages#]")));
}

void appendObject(const ReportObject& object, const QRectF& box, const QString& text,
                  TextMeasures& measures, std::vector<PageItem>& items) {
    switch (object.kind) {
        case ObjectKind::Text:
            items.emplace_back(layOutText(object, box, text, measures));
            break;
        case ObjectKind::Rectangle:
            // A rectangle with neither fill nor frame draws nothing and adds no item.
            if (object.fill.isValid() || object.frameWidth > 0) {
                items.emplace_back(RectItem{toMicrometreGrid(box), object.fill, object.frameColour,
                                            object.frameWidth});
            }
            break;
        case ObjectKind::Line:
            // The line runs across the box from its top-left corner to its bottom-right; a box of
            // zero height gives a horizontal line.
            items.emplace_back(LineItem{toMicrometreGrid(QLineF(box.topLeft(), box.bottomRight())),
                                        object.frameColour, object.frameWidth});
            break;
    }
}

}  // namespace

PlacedBand::PlacedBand(const Band& band, double top, double width, const ExpressionValues& sizing,
                       TextMeasures& measures) {
    std::vector<QRectF> boxes;
    boxes.reserve(band.objects.size());
    // A report title's height is not its band height: it starts at 0 and grows to the lowest box
    // bottom in the loop below.
    height_ = band.kind == BandKind::ReportTitle ? 0.0 : band.height;
    for (const ReportObject& object : band.objects) {
        QRectF box = object.geometry;
        if (object.fullBandWidth) {
            box.setWidth(width);
        }
        // Stretching only grows a box, to the height its text takes at the box's width with
        // sizing's values; page-dependent texts are sized here too, with those same values.
        if (object.stretch != StretchMode::Fixed) {
            box.setHeight(std::max(
                box.height(), textHeight(object, textOf(object, sizing), box.width(), measures)));
        }
        if (band.kind == BandKind::ReportTitle) {
            height_ = std::max(height_, box.bottom());
        }
        boxes.push_back(box);
    }
    // Runs once every box is sized, since only then is a title's height known; MaxHeight boxes end
    // at the band's bottom, even where stretching made them taller.
    for (std::size_t at = 0; at < boxes.size(); ++at) {
        if (band.objects[at].stretch == StretchMode::MaxHeight) {
            boxes[at].setBottom(height_);
        }
    }
    for (std::size_t at = 0; at < band.objects.size(); ++at) {
        const ReportObject& object = band.objects[at];
        // Boxes are worked out in band coordinates and are moved down by top only here.
        const QRectF box = boxes[at].translated(0, top);
        if (dependsOnPage(object)) {
            pageObjects_.push_back({object, box});
        } else {
            appendObject(object, box, textOf(object, sizing), measures, fixedItems_);
        }
    }
}

void PlacedBand::appendPageItems(const ExpressionValues& values, TextMeasures& measures,
                                 std::vector<PageItem>& items) const {
    // Page items follow the band's object order, less the objects already laid out.
    for (const PageObject& placed : pageObjects_) {
        appendObject(placed.object, placed.box, textOf(placed.object, values), measures, items);
    }
}

bool PlacedBand::pageItemsMayShow(const ExpressionValues& values, const QString& text,
                                  Qt::CaseSensitivity sensitivity) const {
    return std::any_of(pageObjects_.begin(), pageObjects_.end(), [&](const PageObject& placed) {
        // Only text objects can show a text, and the check uses the expanded text before it is
        // wrapped into lines.
        return placed.object.kind == ObjectKind::Text &&
               layoutMayShow(textOf(placed.object, values), text, sensitivity);
    });
}

bool layoutMayShow(QString shown, const QString& text, Qt::CaseSensitivity sensitivity) {
    // Removing carriage returns lets "A\rB" match "AB", as its laid-out line may; newlines stay.
    if (shown.contains(QLatin1Char('\r'))) {
        shown.remove(QLatin1Char('\r'));
    }
    return shown.contains(text, sensitivity);
}

bool itemsShow(const std::vector<PageItem>& items, const QString& text,
               Qt::CaseSensitivity sensitivity) {
    // Each laid-out line is searched on its own, so a text split across two lines is not found.
    return std::any_of(items.begin(), items.end(), [&](const PageItem& item) {
        const auto* textItem = std::get_if<TextItem>(&item);
        return textItem != nullptr && std::any_of(textItem->lines.begin(), textItem->lines.end(),
                                                  [&](const TextLine& line) {
                                                      return line.text.contains(text, sensitivity);
                                                  });
    });
}

}  // namespace clavix
