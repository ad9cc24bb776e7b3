/*
 * Implements BuiltReport over a shared PageSource: pages read from a file are wrapped in
 * StoredPages, while other sources supply pages their own way. Every page lookup checks the index,
 * takes settings changed for that page over the source's, and scales a page's items down when its
 * layout area is larger than the printable area. Also builds the subject line from a location and
 * a session number.
 */
#include "BuiltReport.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "PlacedBand.h"

namespace clavix {

namespace {

// Pages read whole from a report file.
class StoredPages : public PageSource {
public:
    explicit StoredPages(std::vector<BuiltPage> pages) : pages_(std::move(pages)) {}

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    const PageSettings& settings(int index) const override { return at(index).settings; }
    // Copies the stored items onto the end of items, leaving whatever it already holds.
    void appendItems(int index, std::vector<PageItem>& items) const override {
        items.insert(items.end(), at(index).items.begin(), at(index).items.end());
    }
    bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const override {
        return itemsShow(at(index).items, text, sensitivity);
    }

private:
    // No bounds check here: BuiltReport checks the index through checkPage, or pageSettings in
    // page(), before calling in.
    const BuiltPage& at(int index) const { return pages_[static_cast<std::size_t>(index)]; }

    std::vector<BuiltPage> pages_;
};

}  // namespace

// The session stays empty, so subjectLine prints the description alone.
ReportSubject subjectOfSet(const QString& setDescription) {
    return {setDescription, {}};
}

// Location "A" and session "12" give "A, Session No. 12", one of them alone gives just that part,
// and both empty give "".
QString subjectLine(const ReportSubject& subject) {
    QStringList parts;
    if (!subject.location.isEmpty()) {
        parts << subject.location;
    }
    if (!subject.session.isEmpty()) {
        parts << QStringLiteral("Session No. ") + subject.session;
    }
    return parts.join(QStringLiteral(", "));
}

BuiltReport::BuiltReport(std::vector<BuiltPage> pages)
    : pages_(std::make_shared<StoredPages>(std::move(pages))) {}

BuiltReport::BuiltReport(std::shared_ptr<const PageSource> pages) : pages_(std::move(pages)) {}

void BuiltReport::checkPage(int index) const {
    // The message is 1-based, so index 4 reports page 5. With no source, pageCount is 0 and every
    // index throws.
    if (index < 0 || index >= pageCount()) {
        throw std::out_of_range("The report has no page " + std::to_string(index + 1));
    }
}

PageContent BuiltReport::page(int index) const {
    // pageSettings runs first and throws for a bad index before the source is asked for items.
    PageContent content{pageSettings(index), {}};
    pages_->appendItems(index, content.items);
    // A layout made for a larger area than the page's (a narrower paper, or another
    // orientation chosen for this page alone) is scaled down to fit it whole.
    const QSizeF area = content.settings.printableArea().size();
    const QSizeF laidOut = pages_->layoutArea(index);
    // A zero or negative layout size means no layout area, and the items are kept as they are. For
    // example, printable 190×277 against laid-out 277×190 gives min(1, 0.686, 1.458) = 0.686.
    if (laidOut.width() > 0.0 && laidOut.height() > 0.0) {
        const double fit =
            std::min({1.0, area.width() / laidOut.width(), area.height() / laidOut.height()});
        // The tolerance keeps a fit that is 1 but for rounding from rescaling every item.
        if (fit < 1.0 - 1e-9) {
            scaleItems(content.items, fit);
        }
    }
    return content;
}

const PageSettings& BuiltReport::pageSettings(int index) const {
    checkPage(index);
    const auto changed = changedSettings_.find(index);
    return changed != changedSettings_.end() ? changed->second : pages_->settings(index);
}

bool BuiltReport::mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const {
    checkPage(index);
    return pages_->mayShow(index, text, sensitivity);
}

void BuiltReport::setPageSettings(int index, const PageSettings& settings) {
    checkPage(index);
    // Kept per index in this object's map; the shared source is not changed.
    changedSettings_[index] = settings;
}

}  // namespace clavix
