#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LogGridEngine.h"
#include "SessionFollower.h"
#include "SessionSelection.h"

namespace clavix {

// The grid column captioned so, for the support tool's --group; fails with
// std::invalid_argument naming the caption.
int gridColumnOfCaption(std::string_view caption);

// A session of the log viewer without a window: the selection rules and the tables
// (SessionSelection), the grid's engine over vtblBTN, the print table and follow mode. The
// viewer's window shows its state and turns gestures into its calls; clavix-dbf's commands
// call it the same way, so both load, follow and print alike.
//
// Handlers that may fail throw with the message to show; every signal is emitted
// synchronously, also while such an error leaves, and its slots must not throw.
class LogSession : public QObject {
    Q_OBJECT

public:
    explicit LogSession(QObject* parent = nullptr);
    ~LogSession() override;

    SessionSelection& selection() { return selection_; }
    const SessionSelection& selection() const { return selection_; }
    LogTables& tables() { return selection_.tables(); }
    const LogTables& tables() const { return selection_.tables(); }
    LogGridEngine& engine() { return engine_; }
    const LogGridEngine& engine() const { return engine_; }

    // The selection's rules (see SessionSelection).
    void start(const std::optional<std::string>& sessionFile = std::nullopt) {
        selection_.start(sessionFile);
    }
    void startOver(const std::optional<std::string>& sessionFile = std::nullopt) {
        selection_.startOver(sessionFile);
    }
    void selectLocation(const std::string& folder) { selection_.selectLocation(folder); }
    void openFolder(const std::string& folder, const std::optional<std::string>& sessionFile) {
        selection_.openFolder(folder, sessionFile);
    }
    void loadSession(const std::string& fileName) { selection_.loadSession(fileName); }
    // F5: the chosen session read again; when it is the one in view, the user's place is
    // announced to be kept (rowsAboutToChangeInPlace, then rowsChangedInPlace, also when the
    // load fails).
    void reload(const std::string& fileName);

    // "Follow new rows" ticked or not. Follow mode watches the session in view while it is
    // wanted and that session is the newest listed.
    void setFollowWanted(bool wanted);
    bool isFollowWanted() const { return followWanted_; }
    bool isFollowing() const { return follower_.isFollowing(); }
    // A follow round (on mayHaveGrown): shows what the POS has appended to the session in
    // view, announced as rowsAboutToChangeInPlace and rowsChangedInPlace(true) when rows come;
    // a file replaced or cut short is read again whole, as F5 does. A round that fails stops
    // follow mode (followStopped) before its error leaves: one error box, not one a second.
    void followRound();

    // The print command's data side: the visible data rows copied into vtblPrint, in display
    // order; returns the filter line's text, the filter description.
    QString preparePrint();

signals:
    void locationsListed();
    void locationChosen(const QString& folder);
    void locationChanged();
    void sessionsListed();
    void loadStarted();
    void loadEnded();
    void loaded();
    void rowsAboutToChangeInPlace();
    // After rowsAboutToChangeInPlace; followEnd when appended rows came and the focused row,
    // if it was the last, is to follow the end.
    void rowsChangedInPlace(bool followEnd);
    void mayHaveGrown();
    void followStopped();

private:
    // Passes the selection's changes on as this session's signals.
    class Relay;

    void updateFollowing();
    void stopFollowing();

    std::unique_ptr<Relay> relay_;
    SessionSelection selection_;
    LogGridEngine engine_{selection_.tables().vtblBTN};
    SessionFollower follower_;
    bool followWanted_ = false;
};

}  // namespace clavix
