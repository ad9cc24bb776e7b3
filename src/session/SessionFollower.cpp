/*
 * Reports when a followed file may have grown, through one tell() fed by two timers: poll_ repeats
 * every interval, and soon_ is armed by a watcher change. Each tell restarts both the poll and the
 * elapsed clock, so change reports never come closer together than one interval. Follow starts
 * fresh each time: it stops first.
 */
#include "SessionFollower.h"

#include <algorithm>

namespace clavix {

SessionFollower::SessionFollower(QObject* parent, int intervalMs)
    : QObject(parent), intervalMs_(intervalMs) {
    poll_.setInterval(intervalMs_);
    connect(&poll_, &QTimer::timeout, this, &SessionFollower::tell);
    soon_.setSingleShot(true);
    connect(&soon_, &QTimer::timeout, this, &SessionFollower::tell);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SessionFollower::onFileChanged);
}

void SessionFollower::follow(const QString& file) {
    stop();
    file_ = file;
    watcher_.addPath(file_);
    sinceTold_.start();
    poll_.start();
}

void SessionFollower::stop() {
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    poll_.stop();
    soon_.stop();
    // isFollowing() reports on file_ alone, so clearing it is what ends following.
    file_.clear();
}

void SessionFollower::onFileChanged() {
    if (soon_.isActive() || file_.isEmpty()) {
        return;
    }
    // Waits out the rest of the interval since the last tell: told 300 ms ago with a 1000 ms
    // interval fires in 700 ms; told 2500 ms ago is clamped, so it fires at once.
    const auto elapsed = static_cast<int>(std::min<qint64>(sinceTold_.elapsed(), intervalMs_));
    soon_.start(intervalMs_ - elapsed);
}

void SessionFollower::tell() {
    soon_.stop();
    // A file replaced or removed and made again drops out of the watch; take it up again.
    if (!file_.isEmpty() && !watcher_.files().contains(file_)) {
        watcher_.addPath(file_);
    }
    sinceTold_.restart();
    poll_.start();
    emit mayHaveGrown();
}

}  // namespace clavix
