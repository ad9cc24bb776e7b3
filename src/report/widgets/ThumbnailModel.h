#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

#include "BuiltReport.h"

namespace clavix {

// One row a page: its number and a small picture of it, drawn only when a view asks for it.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kThumbnailWidth = 120;

    explicit ThumbnailModel(QObject* parent = nullptr);

    // The report lives as long as it is shown; call again after its pages change.
    void setReport(const BuiltReport* report);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap thumbnail(int page) const;

    const BuiltReport* report_ = nullptr;
    mutable QCache<int, QPixmap> thumbnails_{200};
};

}  // namespace clavix
