#pragma once

#include <QLabel>
#include <QTimer>
#include <cstddef>

namespace clavix {

class TfrmMain;

// What a command has just done ("Copied 303 rows"), in the status bar between its three
// panes, which keep their texts, and the boxes at its right end, for a few seconds. It follows
// the grid's copies.
class StatusNote : public QLabel {
    Q_OBJECT

public:
    explicit StatusNote(TfrmMain& frmMain);

    void showNote(const QString& text);

private:
    QTimer clear_;
};

// "Copied 1 row", "Copied 303 rows".
QString copiedRowsNote(std::size_t rows);

}  // namespace clavix
