#include "ClipboardCopy.h"

#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "ClipboardMimeData.h"
#include "ErrorBox.h"
#include "ParallelParts.h"

namespace clavix {

namespace {

// A slice this long leaves the window room to paint and answer within a tenth of a second,
// also when other programs hold the cores for a while.
constexpr double kSliceNanoseconds = 30e6;
// The first slice, before the speed of this machine and these rows is known: a few
// milliseconds' worth on a slow core.
constexpr std::size_t kFirstSliceLinesPerPart = 8192;
constexpr std::size_t kFewestLinesPerSlice = 1024;

}  // namespace

ClipboardCopy::ClipboardCopy(WorkingTable& vtblBTN, CopiedRows rows, QObject* parent)
    : QObject(parent),
      table_(vtblBTN),
      rows_(std::move(rows)),
      columns_(vtblBTN),
      linesPerSlice_(kFirstSliceLinesPerPart * parallelLimits().threads),
      tableSubscription_(vtblBTN.subscribe([this] { onTableChanged(); })) {}

ClipboardCopy::~ClipboardCopy() {
    if (busy_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void ClipboardCopy::start() {
    text_ = clipboardCaptionLine(rows_.header());
    buildSlice();
    if (!ended_ && !busy_) {
        busy_ = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
}

void ClipboardCopy::buildSlice() {
    if (ended_) {
        return;
    }
    runHandler([this] {
        try {
            const std::size_t last = std::min(rows_.lineCount(), nextLine_ + linesPerSlice_);
            QElapsedTimer clock;
            clock.start();
            appendClipboardLines(text_, columns_, rows_, nextLine_, last);
            // The next slice sized from this one's pace, growing at most twofold: one quick
            // slice must not promise a long one.
            const double took = std::max<double>(static_cast<double>(clock.nsecsElapsed()), 1e5);
            const double paced = static_cast<double>(last - nextLine_) * kSliceNanoseconds / took;
            linesPerSlice_ = std::clamp(static_cast<std::size_t>(paced), kFewestLinesPerSlice,
                                        2 * linesPerSlice_);
            nextLine_ = last;
            if (nextLine_ < rows_.lineCount()) {
                QTimer::singleShot(0, this, &ClipboardCopy::buildSlice);
                return;
            }
            QGuiApplication::clipboard()->setMimeData(new ClipboardMimeData(text_));
            emit copied(rows_.lineCount());
            end();
        } catch (...) {
            end();
            throw;
        }
    });
}

void ClipboardCopy::end() {
    ended_ = true;
    text_.clear();
    tableSubscription_.reset();
    if (busy_) {
        busy_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
    emit ended();
}

void ClipboardCopy::onTableChanged() {
    const std::size_t kept = table_.rowsKeptByLastChange();
    // An append keeps the records before it and may read the last one again to complete it.
    const bool onlyAppended = kept > 0 && kept + 1 >= rows_.recordsNeeded() &&
                              table_.RecordCount() >= rows_.recordsNeeded();
    if (onlyAppended) {
        columns_ = BoundColumns(table_);
    } else if (!ended_) {
        end();
    }
}

}  // namespace clavix
