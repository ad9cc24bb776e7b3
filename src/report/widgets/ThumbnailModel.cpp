#include "ThumbnailModel.h"

#include <QPainter>
#include <cmath>

#include "ReportPainter.h"

namespace clavix {

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

void ThumbnailModel::setReport(const BuiltReport& report) {
    beginResetModel();
    report_ = report;
    thumbnails_.clear();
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
    if (const QPixmap* cached = thumbnails_.object(page)) {
        return *cached;
    }
    const QSizeF size = report_.pageSettings(page).pageSize();
    const double scale = kThumbnailWidth / size.width();
    QPixmap picture(kThumbnailWidth, static_cast<int>(std::lround(size.height() * scale)));
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        paintPage(painter, report_.page(page), scale);
        painter.setPen(Qt::darkGray);
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    }
    thumbnails_.insert(page, new QPixmap(picture));
    return picture;
}

}  // namespace clavix
