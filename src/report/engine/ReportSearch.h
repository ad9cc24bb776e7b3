#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "BuiltReport.h"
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

// A hit and the page it stands on, counted from 0.
using PageHit = std::pair<int, TextHit>;

// The search for the next (or previous) place a text shows, from a hit or from the top of a
// page, round the report and back to where it started, one page a step, so that a window
// stays live through a long report. Pages that do not hold the text are passed over without
// being laid out.
class ReportFinder {
public:
    ReportFinder(const BuiltReport& report, QString text, Qt::CaseSensitivity sensitivity,
                 bool forward, int startPage, std::optional<PageHit> from);

    // Pages to look at: every page, and the start page once more for the hits before its start.
    int stepCount() const { return stepCount_; }
    int stepsDone() const { return step_; }
    bool done() const { return hit_.has_value() || step_ >= stepCount_; }
    // Looks at the next page.
    void step();
    // The hit found; nothing while searching and when the text shows nowhere.
    const std::optional<PageHit>& hit() const { return hit_; }

private:
    const BuiltReport& report_;
    QString text_;
    Qt::CaseSensitivity sensitivity_;
    bool forward_;
    int start_;
    std::optional<PageHit> from_;
    int stepCount_;
    int step_ = 0;
    std::optional<PageHit> hit_;
};

// The hit's area on the paper, in millimetres from the paper's top-left corner.
QRectF hitArea(const PageContent& page, const TextHit& hit, TextMeasures& measures);

}  // namespace clavix
