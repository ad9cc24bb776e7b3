#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "BuiltReport.h"
#include "ReportSearch.h"
#include "TextLayout.h"

namespace clavix {

// The preview's pages, one below the other on a grey desk, each drawn when it comes into view.
// Shows where a searched text stands, the current hit in a stronger colour.
class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode { Factor, PageWidth, WholePage };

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
    void paintHits(QPainter& painter, int index, const QPoint& origin);

    const BuiltReport* report_ = nullptr;
    ZoomMode zoomMode_ = ZoomMode::Factor;
    double zoom_ = 1.0;
    std::vector<qint64> pageTops_;  // pixels, for the zoom in force
    int widestPage_ = 0;
    int currentPage_ = 0;
    bool scrollingToPage_ = false;
    std::list<std::pair<int, PageContent>> recentPages_;  // most recent first
    QString searchText_;
    Qt::CaseSensitivity sensitivity_ = Qt::CaseInsensitive;
    std::optional<std::pair<int, TextHit>> currentHit_;
    TextMeasures measures_;
    QString emptyText_;
};

}  // namespace clavix
