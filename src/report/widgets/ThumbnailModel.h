#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include "BuiltReport.h"
#include "ReportPainter.h"

namespace clavix {

// One row a page: its number and a small picture of it, drawn only when a view asks for it.
// The pictures a view asks for in one turn of the event loop are drawn for no longer than
// kDrawingStep together, whatever the pages hold: one not finished by then shows what it has
// and is announced changed, to be drawn on, at the next turn.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kThumbnailWidth = 120;
    static constexpr int kDrawingStep = 30;  // milliseconds

    explicit ThumbnailModel(QObject* parent = nullptr);

    // Shows the report's pages as they stand: the model keeps its own copy, which shares the
    // pages, so that until the next call its rows are those it announced, whatever becomes of
    // the report. Call again after the pages change.
    void setReport(const BuiltReport& report);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Whether pictures asked for are still being drawn.
    bool isDrawing() const { return nextTurn_.isActive() || announced_; }

private:
    struct Thumbnail {
        PageContent page;
        QImage image;
        PagePosition drawn;
    };
    QPixmap thumbnail(int page) const;
    void drawOn();

    BuiltReport report_;
    mutable QCache<int, Thumbnail> thumbnails_{200};
    // The time left to draw in this turn of the event loop, and the pages left unfinished.
    mutable QDeadlineTimer turn_;
    mutable QTimer nextTurn_;
    mutable std::vector<int> unfinished_;
    // Unfinished pictures were announced changed, and no view has asked for one since.
    mutable bool announced_ = false;
};

}  // namespace clavix
