#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "PageContent.h"
#include "TextLayout.h"

namespace clavix {

// Where a searched text shows on a page: a line of a text item and the characters in it.
struct TextHit {
    int item = 0;
    int line = 0;
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const TextHit&, const TextHit&) = default;
};

// Every place the text shows on the page, in drawing order; none for an empty text.
std::vector<TextHit> findText(const PageContent& page, const QString& text,
                              Qt::CaseSensitivity sensitivity);

// The hit's area on the paper, in millimetres from the paper's top-left corner.
QRectF hitArea(const PageContent& page, const TextHit& hit, TextMeasures& measures);

}  // namespace clavix
