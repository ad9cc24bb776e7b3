/*
 * Finds a text in a built report. findText lists each match on one laid-out page. ReportFinder
 * walks the pages one per step() call, from a start page or a previous hit, and asks the report's
 * mayShow before laying a page out. hitArea turns a hit into a rectangle on the paper. A caller
 * steps until done(), then reads hit().
 */
#include "ReportSearch.h"

#include <algorithm>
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
            // Each search resumes past the end of the last match, so matches never overlap: "aa"
            // in "aaaa" gives hits at 0 and 2.
            for (qsizetype at = shown.indexOf(text, 0, sensitivity); at >= 0;
                 at = shown.indexOf(text, at + text.size(), sensitivity)) {
                hits.push_back({static_cast<int>(item), static_cast<int>(line), at, text.size()});
            }
        }
    }
    return hits;
}

ReportFinder::ReportFinder(const BuiltReport& report, QString text, Qt::CaseSensitivity sensitivity,
                           bool forward, int startPage, std::optional<PageHit> from)
    : report_(report),
      text_(std::move(text)),
      sensitivity_(sensitivity),
      forward_(forward),
      start_(from ? from->first : startPage),
      from_(std::move(from)),
      stepCount_(report.isEmpty() || text_.isEmpty() ? 0 : report.pageCount() + 1) {}

void ReportFinder::step() {
    if (done()) {
        return;
    }
    const int count = report_.pageCount();
    const int step = step_++;
    // The start page's hits past the current one first, then the other pages round to the
    // start page's hits before it; from the top of a page, that page is looked at once.
    if (step == count && !from_) {
        return;
    }
    // Backward with 5 pages from page 1, steps 0 to 5 visit pages 1, 0, 4, 3, 2, 1. Forward, step
    // 5 also comes back to (1 + 5) % 5 = 1.
    const int page = forward_ ? (start_ + step) % count : (start_ - step % count + count) % count;
    if (!report_.mayShow(page, text_, sensitivity_)) {
        return;
    }
    const std::vector<TextHit> hits = findText(report_.page(page), text_, sensitivity_);
    auto from = hits.begin();
    auto to = hits.end();
    // On the start page, step 0 keeps the hits after the current one and the last step keeps those
    // before it (reversed when searching backward). If the current hit is not among the page's
    // hits, every hit stays.
    if (from_ && (step == 0 || step == count)) {
        const auto current = std::find(hits.begin(), hits.end(), from_->second);
        const bool after = (step == 0) == forward_;
        if (current != hits.end()) {
            (after ? from : to) = after ? current + 1 : current;
        }
    }
    if (from < to) {
        // The nearest remaining hit in the search's direction: the first going forward, the last
        // going backward.
        hit_ = PageHit(page, forward_ ? *from : *(to - 1));
    }
}

QRectF hitArea(const PageContent& page, const TextHit& hit, TextMeasures& measures) {
    // at() throws std::out_of_range for an item or line the page does not have. std::get throws
    // when the item is not text.
    const auto& item = std::get<TextItem>(page.items.at(static_cast<std::size_t>(hit.item)));
    const TextLine& line = item.lines.at(static_cast<std::size_t>(hit.line));
    const TextMeasure& measure = measures.of(item.font);
    // The measured width of the characters before the hit gives its left edge, so it follows
    // proportional spacing.
    const double left = line.baseline.x() + measure.width(line.text.left(hit.start));
    const double width = measure.width(line.text.mid(hit.start, hit.length));
    // Lines are placed from the margins' corner, so the area is moved by the margins to count from
    // the paper's corner. It is then clipped to the item's box, so a hit in clipped text stays
    // inside it.
    const QPointF origin(page.settings.margins.left(), page.settings.margins.top());
    return QRectF(left, line.baseline.y() - measure.ascent(), width, measure.height())
        .translated(origin)
        .intersected(item.box.translated(origin));
}

}  // namespace clavix
