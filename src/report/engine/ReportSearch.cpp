#include "ReportSearch.h"

#include <variant>

namespace clavix {

std::vector<TextHit> findText(const PageContent& page, const QString& text,
                              Qt::CaseSensitivity sensitivity) {
    std::vector<TextHit> hits;
    if (text.isEmpty()) {
        return hits;
    }
    for (std::size_t item = 0; item < page.items.size(); ++item) {
        const auto* textItem = std::get_if<TextItem>(&page.items[item]);
        if (textItem == nullptr) {
            continue;
        }
        for (std::size_t line = 0; line < textItem->lines.size(); ++line) {
            const QString& shown = textItem->lines[line].text;
            for (qsizetype at = shown.indexOf(text, 0, sensitivity); at >= 0;
                 at = shown.indexOf(text, at + text.size(), sensitivity)) {
                hits.push_back({static_cast<int>(item), static_cast<int>(line), at, text.size()});
            }
        }
    }
    return hits;
}

QRectF hitArea(const PageContent& page, const TextHit& hit, TextMeasures& measures) {
    const auto& item = std::get<TextItem>(page.items.at(static_cast<std::size_t>(hit.item)));
    const TextLine& line = item.lines.at(static_cast<std::size_t>(hit.line));
    const TextMeasure& measure = measures.of(item.font);
    const double left = line.baseline.x() + measure.width(line.text.left(hit.start));
    const double width = measure.width(line.text.mid(hit.start, hit.length));
    const QPointF origin(page.settings.margins.left(), page.settings.margins.top());
    return QRectF(left, line.baseline.y() - measure.ascent(), width, measure.height())
        .translated(origin)
        .intersected(item.box.translated(origin));
}

}  // namespace clavix
