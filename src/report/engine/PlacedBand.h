#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "PageContent.h"
#include "ReportTemplate.h"
#include "TextLayout.h"

namespace clavix {

// What a report's "[Date]", "[Time]", "[Page#]" and "[TotalPages#]" print.
struct ExpressionValues {
    QString date;
    QString time;
    int page = 0;
    int pageCount = 0;
};

// A band placed at a height on the page. What does not depend on the page is laid out once and
// stands alike on every page the band is placed on; the objects that print the page's number or
// the page count are laid out as each page is drawn.
class PlacedBand {
public:
    // Texts of a stretched band grow to what they print with sizing's values; a report title
    // ends at its lowest object. width is the printable area's.
    PlacedBand(const Band& band, double top, double width, const ExpressionValues& sizing,
               TextMeasures& measures);

    double height() const { return height_; }
    const std::vector<PageItem>& fixedItems() const { return fixedItems_; }
    // The objects that depend on the page, laid out with the page's values.
    void appendPageItems(const ExpressionValues& values, TextMeasures& measures,
                         std::vector<PageItem>& items) const;
    // Whether the texts that depend on the page may show the text there, before layout.
    bool pageItemsMayShow(const ExpressionValues& values, const QString& text,
                          Qt::CaseSensitivity sensitivity) const;

private:
    struct PageObject {
        ReportObject object;
        QRectF box;  // on the page
    };

    double height_ = 0.0;
    std::vector<PageItem> fixedItems_;
    std::vector<PageObject> pageObjects_;
};

// Whether a text laid out from shown may hold text: a laid-out line is a part of the text it
// comes from, less the carriage returns that layout drops, which can join what they part.
bool layoutMayShow(QString shown, const QString& text, Qt::CaseSensitivity sensitivity);

// Whether a line of the items' texts holds the text.
bool itemsShow(const std::vector<PageItem>& items, const QString& text,
               Qt::CaseSensitivity sensitivity);

}  // namespace clavix
