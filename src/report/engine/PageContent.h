#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

#include "PageSettings.h"
#include "ReportTemplate.h"

namespace clavix {

// What a built page is drawn from: device-independent primitives in millimetres from the
// printable area's top-left corner. Positions are whole micrometres, so that a page read back
// from a report file is the page that was saved.

struct TextLine {
    QPointF baseline;  // where the line starts
    QString text;

    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextItem {
    QRectF box;
    TextFont font;
    std::vector<TextLine> lines;
    bool clipped = false;  // some text reaches past the box, which cuts it off

    friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct RectItem {
    QRectF rect;
    QColor fill;  // invalid: no fill
    QColor frameColour;
    double frameWidth = 0.0;  // 0: no frame

    friend bool operator==(const RectItem&, const RectItem&) = default;
};

struct LineItem {
    QLineF line;
    QColor colour;
    double width = 0.0;

    friend bool operator==(const LineItem&, const LineItem&) = default;
};

using PageItem = std::variant<TextItem, RectItem, LineItem>;

struct PageContent {
    PageSettings settings;
    std::vector<PageItem> items;  // in drawing order

    friend bool operator==(const PageContent&, const PageContent&) = default;
};

// Every primitive's places, sizes, font sizes and line widths multiplied by factor, from the
// printable area's top-left corner: lengths on the micrometre grid, font sizes in hundredths
// of a point, as a report file keeps them.
void scaleItems(std::vector<PageItem>& items, double factor);

// Lengths rounded to whole micrometres.
double toMicrometreGrid(double millimetres);
QRectF toMicrometreGrid(const QRectF& rect);
QLineF toMicrometreGrid(const QLineF& line);

}  // namespace clavix
