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

    // Shows the report's pages as they stand: the model keeps its own copy, which shares the
    // pages, so that until the next call its rows are those it announced, whatever becomes of
    // the report. Call again after the pages change.
    void setReport(const BuiltReport& report);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap thumbnail(int page) const;

    BuiltReport report_;
    mutable QCache<int, QPixmap> thumbnails_{200};
};

}  // namespace clavix
