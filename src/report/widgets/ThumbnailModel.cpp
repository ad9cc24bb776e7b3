/*
 * Shows each report page as a list row whose picture is drawn only when a view asks for its
 * decoration. Pictures are cached as images holding how far they have been drawn. All requests
 * within one turn of the event loop share a single kDrawingStep deadline. Pages still unfinished
 * are queued, and a zero-interval single-shot timer re-announces them through dataChanged, so
 * views ask again and drawing resumes where it stopped. setReport clears the cache, the queue and
 * the timer together inside a model reset.
 */
#include "ThumbnailModel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace clavix {

namespace {

// Keeps the page's aspect ratio at the fixed width: a 210 by 297 page gives 297 * 120 / 210 =
// 169.7, so the picture is 120 by 170.
QSize pictureSize(const PageSettings& settings) {
    const QSizeF size = settings.pageSize();
    return {ThumbnailModel::kThumbnailWidth,
            static_cast<int>(
                std::lround(size.height() * ThumbnailModel::kThumbnailWidth / size.width()))};
}

}  // namespace

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {
    // A zero-interval single shot fires once control returns to the event loop, which ends the
    // current drawing turn.
    nextTurn_.setSingleShot(true);
    nextTurn_.setInterval(0);
    connect(&nextTurn_, &QTimer::timeout, this, [this] { drawOn(); });
}

void ThumbnailModel::setReport(const BuiltReport& report) {
    beginResetModel();
    report_ = report;
    // Cached pictures and queued rows name pages of the previous report, so they are all dropped
    // with it.
    thumbnails_.clear();
    unfinished_.clear();
    announced_ = false;
    nextTurn_.stop();
    endResetModel();
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : report_.pageCount();
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return QString::number(index.row() + 1);
        case Qt::AccessibleTextRole:
            return tr("Page %1").arg(index.row() + 1);
        case Qt::DecorationRole:
            return thumbnail(index.row());
        case Qt::TextAlignmentRole:
            return Qt::AlignCenter;
        default:
            return {};
    }
}

QPixmap ThumbnailModel::thumbnail(int page) const {
    Thumbnail* picture = thumbnails_.object(page);
    if (picture == nullptr || !isPageDrawn(picture->page, picture->drawn)) {
        // The first request after the timer last fired opens a new turn: announced_ is cleared
        // because a view is asking again, and the deadline starts for every request until the
        // timer fires.
        if (!nextTurn_.isActive()) {
            announced_ = false;
            turn_ = QDeadlineTimer(kDrawingStep);
            nextTurn_.start();
        }
        // Once the turn's time is spent, no new image is allocated; the page is shown blank and
        // queued.
        if (picture == nullptr && !turn_.hasExpired()) {
            auto made = std::make_unique<Thumbnail>();
            made->page = report_.page(page);
            made->image =
                QImage(pictureSize(made->page.settings), QImage::Format_ARGB32_Premultiplied);
            made->image.fill(Qt::white);
            picture = made.get();
            thumbnails_.insert(page, made.release());
        }
        // Drawing resumes from the stored position and stops at the deadline; the position reached
        // is kept for the next turn.
        if (picture != nullptr && !turn_.hasExpired()) {
            QPainter painter(&picture->image);
            const double scale = kThumbnailWidth / picture->page.settings.pageSize().width();
            picture->drawn = paintPageUntil(painter, picture->page, scale,
                                            QRectF(picture->image.rect()), picture->drawn, turn_);
        }
        // A page may be queued more than once in a turn; drawOn removes the duplicates.
        if (picture == nullptr || !isPageDrawn(picture->page, picture->drawn)) {
            unfinished_.push_back(page);
        }
    }
    QPixmap shown;
    if (picture == nullptr) {
        // A page not yet started is shown as a white sheet of its final size.
        shown = QPixmap(pictureSize(report_.pageSettings(page)));
        shown.fill(Qt::white);
    } else {
        shown = QPixmap::fromImage(picture->image);
    }
    // The frame goes only on the returned pixmap, so the cached image keeps just the page's
    // drawing and can be drawn on further.
    QPainter painter(&shown);
    painter.setPen(Qt::darkGray);
    painter.drawRect(shown.rect().adjusted(0, 0, -1, -1));
    return shown;
}

void ThumbnailModel::drawOn() {
    std::vector<int> pages;
    // The queue is taken before anything is emitted, so pages that data() queues again meanwhile
    // collect for the following turn.
    pages.swap(unfinished_);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    for (const int page : pages) {
        // A queued row beyond the current page count is skipped.
        if (page < rowCount()) {
            // Keeps isDrawing() true until a view asks for a picture again.
            announced_ = true;
            const QModelIndex changed = index(page);
            emit dataChanged(changed, changed, {Qt::DecorationRole});
        }
    }
}

}  // namespace clavix
