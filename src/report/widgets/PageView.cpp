/*
 * Draws a report's pages stacked vertically in a scroll area and keeps the current page, zoom,
 * scroll ranges and search marks in step. relayout() recomputes the zoom for the fit modes and
 * every page's top in pixels. Scrolling and goToPage map between scroll offsets and page indices
 * through those tops. Paint events draw the visible parts of pages from cached tiles, working
 * until a shared deadline and then rescheduling themselves. Laid-out pages are kept in a short
 * most-recent-first list and shared with the tiles drawn from them.
 */
#include "PageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace clavix {

namespace {

constexpr int kGap = 12;  // pixels around and between pages
// sharedPage keeps this many laid-out pages and drops the least recently used one beyond that.
constexpr std::size_t kRecentPages = 8;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kTileSize = 512;  // pixels either way
// Far more than the report's pages hold.
constexpr std::size_t kMostMarkedHits = 2'000;
// What the tiles kept may take, in KiB: a view of several screens.
constexpr int kTileMemory = 96 * 1024;
const QColor kDesk(0x80, 0x80, 0x80);
const QColor kHit(255, 230, 0, 110);
const QColor kCurrentHit(255, 140, 0, 150);

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setAccessibleName(tr("Report pages"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    tiles_.setMaxCost(kTileMemory);
    // Each unfinished paint starts this single-shot, zero-interval timer. Its timeout asks the
    // viewport for another paint at the next turn of the event loop.
    drawOn_.setSingleShot(true);
    drawOn_.setInterval(0);
    connect(&drawOn_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
}

// Forgets everything taken from the previous report (cached pages, tiles, the current hit), since
// an index may now name another page. It then lays out from the top and emits currentPageChanged
// even when the page stays 0, so listeners refresh.
void PageView::setReport(const BuiltReport* report) {
    report_ = report;
    recentPages_.clear();
    tiles_.clear();
    currentHit_.reset();
    currentPage_ = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(currentPage_);
}

void PageView::setZoom(double factor) {
    zoomMode_ = ZoomMode::Factor;
    zoom_ = factor;
    // The page is kept before relayout, because afterwards the scroll value no longer matches the
    // new page tops. goToPage then brings that page's top back into view.
    const int page = currentPage_;
    relayout();
    goToPage(page);
    emit zoomChanged();
}

void PageView::setZoomMode(ZoomMode mode) {
    // Factor mode goes through setZoom with the zoom in force, so the last fit zoom becomes a
    // fixed factor.
    if (mode == ZoomMode::Factor) {
        setZoom(zoom_);
        return;
    }
    zoomMode_ = mode;
    const int page = currentPage_;
    relayout();
    goToPage(page);
    emit zoomChanged();
}

double PageView::pixelsPerMillimetre() const {
    // At zoom 1.0 on a 96 dpi screen this gives 96 / 25.4, about 3.78 pixels to the millimetre.
    return zoom_ * logicalDpiX() / kMillimetresPerInch;
}

QSize PageView::pagePixels(int index) const {
    // Rounded to whole pixels: a 210 mm page at 3.78 px/mm is 793.7, so it is 794 pixels wide.
    const QSizeF size = report_->pageSettings(index).pageSize() * pixelsPerMillimetre();
    return QSize(static_cast<int>(std::lround(size.width())),
                 static_cast<int>(std::lround(size.height())));
}

void PageView::fitZoom() {
    if (zoomMode_ == ZoomMode::Factor || report_ == nullptr || report_->isEmpty()) {
        return;
    }
    const QSizeF page =
        report_->pageSettings(currentPage_).pageSize() * logicalDpiX() / kMillimetresPerInch;
    const double byWidth = (viewport()->width() - 2 * kGap) / page.width();
    const double byHeight = (viewport()->height() - 2 * kGap) / page.height();
    // Whole page takes the smaller ratio so that both dimensions fit. The 0.05 floor keeps the
    // zoom positive even when the viewport is narrower than its two gaps.
    zoom_ =
        std::max(0.05, zoomMode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight));
}

void PageView::relayout() {
    fitZoom();
    pageTops_.clear();
    widestPage_ = 0;
    qint64 top = kGap;
    const int count = report_ == nullptr ? 0 : report_->pageCount();
    for (int index = 0; index < count; ++index) {
        const QSize size = pagePixels(index);
        // Each top exceeds the previous one by at least kGap, so pageTops_ rises strictly, as
        // pageAt's binary search needs.
        pageTops_.push_back(top);
        top += size.height() + kGap;
        widestPage_ = std::max(widestPage_, size.width());
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    // A scroll bar counts in int: pages past its reach, in a report of absurd length, stay out
    // of view rather than overflow it.
    verticalScrollBar()->setRange(
        0, static_cast<int>(
               std::clamp<qint64>(top - viewport()->height(), 0, std::numeric_limits<int>::max())));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, widestPage_ + 2 * kGap - viewport()->width()));
    viewport()->update();
}

void PageView::goToPage(int page) {
    if (pageTops_.empty()) {
        return;
    }
    page = std::clamp(page, 0, static_cast<int>(pageTops_.size()) - 1);
    // While the bar moves, scrollingToPage_ keeps scrollContentsBy from choosing a page from the
    // new offset. This way the page asked for becomes current, even when its top lands low in the
    // view.
    scrollingToPage_ = true;
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(
        pageTops_[static_cast<std::size_t>(page)] - kGap, std::numeric_limits<int>::max())));
    scrollingToPage_ = false;
    setCurrent(page);
}

void PageView::setCurrent(int page) {
    if (page != currentPage_) {
        currentPage_ = page;
        emit currentPageChanged(page);
    }
}

int PageView::pageAt(qint64 y) const {
    // Gives the last page whose top is at or above y; a y inside the leading gap gives page 0.
    // E.g. with tops 12 and 1135, y 500 gives page 0 and y 1135 gives page 1.
    const auto after = std::upper_bound(pageTops_.begin(), pageTops_.end(), y);
    return std::max(0, static_cast<int>(after - pageTops_.begin()) - 1);
}

void PageView::scrollContentsBy(int, int) {
    if (!scrollingToPage_ && !pageTops_.empty()) {
        // The current page is the one under a point a third of the way down the viewport.
        setCurrent(pageAt(verticalScrollBar()->value() + viewport()->height() / 3));
    }
    viewport()->update();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage_;
    relayout();
    // A fit zoom changes with the window's size, so the view returns to the page that was current.
    // At a fixed factor the scroll position stays.
    if (zoomMode_ != ZoomMode::Factor) {
        goToPage(page);
    }
}

const PageContent& PageView::page(int index) {
    return *sharedPage(index);
}

std::shared_ptr<const PageContent> PageView::sharedPage(int index) {
    // Searches linearly over at most kRecentPages entries. A found entry moves to the front; a
    // miss lays the page out at the front and drops the back entry once the list is too long.
    const auto found = std::find_if(recentPages_.begin(), recentPages_.end(),
                                    [index](const auto& entry) { return entry.first == index; });
    if (found != recentPages_.end()) {
        recentPages_.splice(recentPages_.begin(), recentPages_, found);
    } else {
        recentPages_.emplace_front(index,
                                   std::make_shared<const PageContent>(report_->page(index)));
        if (recentPages_.size() > kRecentPages) {
            recentPages_.pop_back();
        }
    }
    // Tiles hold their own shared pointer, so a page dropped from this list stays alive while a
    // tile still draws it.
    return recentPages_.front().second;
}

bool PageView::paintTiles(QPainter& painter, int index, const QRect& rect, const QPoint& origin,
                          const QDeadlineTimer& deadline) {
    const double scale = pixelsPerMillimetre();
    const qreal ratio = devicePixelRatioF();
    const QSize size = pagePixels(index);
    bool finished = true;
    // rect is in page pixels. Integer division gives the tile rows and columns it touches: e.g. y
    // from 600 to 1100 covers rows 1 and 2.
    for (int y = rect.top() / kTileSize; y <= rect.bottom() / kTileSize; ++y) {
        for (int x = rect.left() / kTileSize; x <= rect.right() / kTileSize; ++x) {
            const QRect area = QRect(x * kTileSize, y * kTileSize, kTileSize, kTileSize)
                                   .intersected(QRect(QPoint(), size));
            if (area.isEmpty()) {
                continue;
            }
            // Packs the page index above bit 32, the row into bits 16 to 31 and the column below.
            const quint64 key = (static_cast<quint64>(index) << 32) |
                                (static_cast<quint64>(y) << 16) | static_cast<quint64>(x);
            Tile* tile = tiles_.object(key);
            // After the deadline no new tile is made, since making one lays out the page. Its area
            // shows white, and the paint counts as unfinished.
            if (tile == nullptr && deadline.hasExpired()) {
                // Laying out a page takes time too: a page on paper, drawn at the next turn.
                painter.fillRect(area.translated(origin), Qt::white);
                finished = false;
                continue;
            }
            if (tile == nullptr) {
                auto made = std::make_unique<Tile>();
                made->page = sharedPage(index);
                // The image has device pixels (the area times the ratio) but reports its logical
                // size, so it draws sharply on high-density screens.
                made->image = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                made->image.setDevicePixelRatio(ratio);
                made->image.fill(Qt::white);
                const qsizetype cost = made->image.sizeInBytes() / 1024 + 1;
                tile = made.get();
                tiles_.insert(key, made.release(), cost);
            }
            // drawn records how far into the page the tile has got, so each paint resumes from
            // there until isPageDrawn reports the page done.
            if (!isPageDrawn(*tile->page, tile->drawn) && !deadline.hasExpired()) {
                QPainter tilePainter(&tile->image);
                tilePainter.translate(-area.topLeft());
                tile->drawn =
                    paintPageUntil(tilePainter, *tile->page, scale, area, tile->drawn, deadline);
            }
            finished = finished && isPageDrawn(*tile->page, tile->drawn);
            painter.drawImage(area.topLeft() + origin, tile->image);
        }
    }
    return finished;
}

void PageView::setEmptyText(const QString& text) {
    emptyText_ = text;
    setAccessibleDescription(text);
    viewport()->update();
}

void PageView::setSearchText(const QString& text, Qt::CaseSensitivity sensitivity) {
    searchText_ = text;
    sensitivity_ = sensitivity;
    currentHit_.reset();
    viewport()->update();
}

void PageView::setCurrentHit(std::optional<std::pair<int, TextHit>> hit) {
    currentHit_ = std::move(hit);
    if (currentHit_) {
        const int index = currentHit_->first;
        const QRectF area = hitArea(page(index), currentHit_->second, measures_);
        const qint64 y = pageTops_[static_cast<std::size_t>(index)] +
                         std::lround(area.top() * pixelsPerMillimetre());
        const int top = verticalScrollBar()->value();
        // Scrolls only when the hit is on another page, above the view, or within 40 pixels of its
        // bottom. It then places the hit's top a third of the way down the view.
        if (index != currentPage_ || y < top || y > top + viewport()->height() - 40) {
            scrollingToPage_ = true;
            verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(
                y - viewport()->height() / 3, 0, std::numeric_limits<int>::max())));
            scrollingToPage_ = false;
        }
        setCurrent(index);
    }
    viewport()->update();
}

void PageView::paintHits(QPainter& painter, int index, const QPoint& origin, std::size_t& marked) {
    const PageContent& content = page(index);
    const double scale = pixelsPerMillimetre();
    const auto mark = [&](const TextHit& hit, const QColor& colour) {
        const QRectF area = hitArea(content, hit, measures_);
        painter.fillRect(QRectF(area.topLeft() * scale, area.size() * scale).translated(origin),
                         colour);
    };
    // Each mark measures its text: a page of a file may hold a hundred thousand hits of a
    // letter, so no more than kMostMarkedHits are marked in a paint event, besides the
    // current one.
    for (const TextHit& hit : findText(content, searchText_, sensitivity_)) {
        const bool current =
            currentHit_ && currentHit_->first == index && currentHit_->second == hit;
        if (current) {
            mark(hit, kCurrentHit);
        } else if (marked < kMostMarkedHits) {
            mark(hit, kHit);
            ++marked;
        }
    }
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kDesk);
    if (report_ == nullptr || pageTops_.empty()) {
        if (!emptyText_.isEmpty()) {
            QFont font = painter.font();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(viewport()->rect().adjusted(kGap, kGap, -kGap, -kGap),
                             Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        }
        return;
    }
    // Tiles are kept for one device-pixel scale only; a change of zoom or of screen density drops
    // them all.
    const double scale = pixelsPerMillimetre() * devicePixelRatioF();
    if (scale != tileScale_) {
        tiles_.clear();
        tileScale_ = scale;
    }
    // A tile drawn on draws at least a line, so that drawing ends however slow a line is.
    const QDeadlineTimer deadline(kDrawingStep);
    bool finished = true;
    std::size_t marked = 0;
    const int top = verticalScrollBar()->value();
    // Pages are centred when the view is wider than the widest page; otherwise they start a gap
    // from the edge, shifted by the horizontal scroll.
    const int left =
        std::max(kGap, (viewport()->width() - widestPage_) / 2) - horizontalScrollBar()->value();
    const int last = pageAt(top + viewport()->height());
    for (int index = pageAt(top); index <= last; ++index) {
        const QSize size = pagePixels(index);
        const QPoint origin(left + (widestPage_ - size.width()) / 2,
                            static_cast<int>(pageTops_[static_cast<std::size_t>(index)] - top));
        const QRect paper(origin, size);
        const QRect shown = paper.intersected(event->rect());
        if (shown.isEmpty()) {
            continue;
        }
        painter.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
        // paintTiles comes first in the &&, so every page is drawn even after an earlier one left
        // work unfinished.
        finished =
            paintTiles(painter, index, shown.translated(-origin), origin, deadline) && finished;
        if (!searchText_.isEmpty()) {
            paintHits(painter, index, origin, marked);
        }
    }
    // drawOn_ fires only after pending events, so input gets a turn before drawing resumes.
    drawing_ = !finished;
    if (drawing_) {
        drawOn_.start();
    }
}

}  // namespace clavix
