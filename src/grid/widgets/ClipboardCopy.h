#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

#include "BoundColumns.h"
#include "ClipboardText.h"
#include "WorkingTable.h"

namespace clavix {

// One Ctrl+C of the grid. The copied rows' text is built in slices from the event loop, each
// slice on every core and short enough to keep the window answering, under a busy cursor; the
// text then goes on the clipboard with its HTML table offered beside it (ClipboardMimeData).
// A copy that fits in one slice is on the clipboard when start() returns.
//
// The rows are those selected when the copy was asked for (CopiedRows), whatever the user does
// meanwhile. Records appended to the table (follow mode) leave the copy going on; any other
// change of the table (another session, a reload, a close) takes its records away, so the copy
// ends unfinished and the clipboard keeps what it held.
class ClipboardCopy : public QObject {
    Q_OBJECT

public:
    ClipboardCopy(WorkingTable& vtblBTN, CopiedRows rows, QObject* parent = nullptr);
    ~ClipboardCopy() override;

    void start();
    bool hasEnded() const { return ended_; }

signals:
    // The text of this many rows is on the clipboard; ended() follows.
    void copied(std::size_t rows);
    // Once: the text is on the clipboard, or the copy was given up.
    void ended();

private:
    void buildSlice();
    void end();
    void onTableChanged();

    WorkingTable& table_;
    CopiedRows rows_;
    BoundColumns columns_;
    QString text_;
    std::size_t nextLine_ = 0;
    std::size_t linesPerSlice_;
    bool busy_ = false;
    bool ended_ = false;
    Subscription tableSubscription_;
};

}  // namespace clavix
