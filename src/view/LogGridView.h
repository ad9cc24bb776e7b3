#pragma once

#include <QTableView>

namespace clavix {

// The grid's table view (viewBTNLog): read-only, rows of one fixed height so that a million
// of them scroll as smoothly as ten, columns that the user moves and sizes, no sorting. While
// it has no row its data area shows "<No data to display>".
class LogGridView : public QTableView {
    Q_OBJECT

public:
    explicit LogGridView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace clavix
