#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace clavix {

// Tells when a session file that the POS is writing may have grown: at once when the system
// reports a change after a quiet spell, and at most once an interval while changes keep
// coming; a timer also asks every interval, for folders (network shares) whose changes the
// system does not report. It only watches: the file is opened by whoever is told.
class SessionFollower : public QObject {
    Q_OBJECT

public:
    explicit SessionFollower(QObject* parent = nullptr, int intervalMs = 1000);

    // Starts watching the file (a host path), or watching another one.
    void follow(const QString& file);
    void stop();
    bool isFollowing() const { return !file_.isEmpty(); }
    const QString& file() const { return file_; }

signals:
    void mayHaveGrown();

private:
    void onFileChanged();
    void tell();

    QFileSystemWatcher watcher_;
    QTimer poll_;
    QTimer soon_;
    QElapsedTimer sinceTold_;
    QString file_;
    int intervalMs_;
};

}  // namespace clavix
