#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QString>
#include <QTimer>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "BuiltReport.h"
#include "ReportPainter.h"
#include "ReportSearch.h"
#include "TextLayout.h"

namespace clavix {

// The preview's pages, one below the other on a grey desk, each drawn when it comes into view.
// Shows where a searched text stands, the current hit in a stronger colour.
//
// Pages are drawn into tiles, pictures of a part of a page at the zoom in force, kept while
// they are recently shown. No paint event draws for much longer than kDrawingStep, whatever
// the pages hold: a tile not finished by then shows what it has, and the view draws on at the
// next turn of the event loop.
class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode { Factor, PageWidth, WholePage };
    static constexpr int kDrawingStep = 30;  // milliseconds

    explicit PageView(QWidget* parent = nullptr);

    // The report lives as long as it is shown; call again after its pages change.
    void setReport(const BuiltReport* report);
    const BuiltReport* report() const { return report_; }

    // 1.0 shows a page at its real size.
    void setZoom(double factor);
    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return zoomMode_; }
    double zoom() const { return zoom_; }

    int currentPage() const { return currentPage_; }
    // Scrolls the page's top into view.
    void goToPage(int page);

    void setSearchText(const QString& text, Qt::CaseSensitivity sensitivity);
    // Scrolls to the hit and marks it; nothing to forget it.
    void setCurrentHit(std::optional<std::pair<int, TextHit>> hit);

    // What the page area says when there are no pages; nothing for an empty text.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

    // A page's content, laid out once while it stays among the recently shown.
    const PageContent& page(int index);

    // Whether tiles in view are still being drawn.
    bool isDrawing() const { return drawing_; }

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMillimetre() const;
    QSize pagePixels(int index) const;
    void relayout();
    void fitZoom();
    int pageAt(qint64 y) const;
    void setCurrent(int page);
    // marked: the hits marked so far in this paint event.
    void paintHits(QPainter& painter, int index, const QPoint& origin, std::size_t& marked);
    std::shared_ptr<const PageContent> sharedPage(int index);
    // Draws the part of a page in rect (its pixels, from the paper's corner) that shows at
    // origin, drawing on its tiles until the deadline; false while any is unfinished.
    bool paintTiles(QPainter& painter, int index, const QRect& rect, const QPoint& origin,
                    const QDeadlineTimer& deadline);

    struct Tile {
        std::shared_ptr<const PageContent> page;
        QImage image;
        PagePosition drawn;
    };

    const BuiltReport* report_ = nullptr;
    ZoomMode zoomMode_ = ZoomMode::Factor;
    double zoom_ = 1.0;
    std::vector<qint64> pageTops_;  // pixels, for the zoom in force
    int widestPage_ = 0;
    int currentPage_ = 0;
    bool scrollingToPage_ = false;
    std::list<std::pair<int, std::shared_ptr<const PageContent>>>
        recentPages_;              // most recent first
    QCache<quint64, Tile> tiles_;  // costs in KiB
    double tileScale_ = 0.0;       // the pixels to the millimetre the tiles were drawn at
    QTimer drawOn_;
    bool drawing_ = false;
    QString searchText_;
    Qt::CaseSensitivity sensitivity_ = Qt::CaseInsensitive;
    std::optional<std::pair<int, TextHit>> currentHit_;
    TextMeasures measures_;
    QString emptyText_;
};

}  // namespace clavix
