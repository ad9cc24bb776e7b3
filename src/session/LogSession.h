#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "LogGridEngine.h"
#include "LogReport.h"
#include "SessionFollower.h"
#include "SessionSelection.h"

namespace clavix {

// The grid column captioned so in any letter case, for the support tool's --group and --by;
// fails with std::invalid_argument naming the caption, its control characters escaped.
int gridColumnOfCaption(std::string_view caption);

// A session of the log viewer without a window: the selection rules and the tables
// (selection()), the grid's engine over vtblBTN, the print table and follow mode, which runs
// its own rounds. The viewer's window shows its state and turns gestures into its calls;
// clavix-dbf's commands call it the same way, so both load, follow and print alike.
//
// Locations, sessions and loads are the selection's calls; what goes beyond them (the user's
// place kept over F5 and follow rounds, follow mode, the print's preparation) is here.
// Calls that may fail throw with the message to show; every signal is emitted synchronously,
// also while such an error leaves, and its slots must not throw.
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

    // F5: the chosen session read again; when it is the one in view, the user's place is
    // announced to be kept (rowsAboutToChangeInPlace, then rowsChangedInPlace, also when the
    // load fails).
    void reload(const std::string& fileName);

    // "Follow new rows" ticked or not. Follow mode watches the session in view while it is
    // wanted and that session is the newest listed, and runs a round whenever the file may
    // have grown.
    void setFollowWanted(bool wanted);
    bool isFollowWanted() const { return followWanted_; }
    bool isFollowing() const { return follower_.isFollowing(); }
    // A follow round, as the watch runs it: shows what the POS has appended to the session in
    // view, announced as rowsAboutToChangeInPlace and rowsChangedInPlace(true) when rows come;
    // a file replaced, cut short or written anew is read again whole, as F5 does. A round
    // that fails stops follow mode and says why once (followStopped), not once a second.
    void followRound();

    // A set of sessions, chosen and read on threads of their own while the window stays live
    // (a load running already stops first); its rows come in view when it ends, through the
    // selection's showSet. Progress, the skipped files and the end come as signals.
    void startSetLoad(const SetChoice& choice);
    // F5 with a set in view: its choice loaded again, the user's place kept.
    void reloadSet();
    // Stops the set's load; the rows in view stay as they were.
    void cancelSetLoad();
    bool isSetLoading() const { return setLoader_.joinable() && setLoading_; }

    // The print command's data side: the visible data rows copied into vtblPrint, in display
    // order, and the report told its filter line (the filter description), its subject and,
    // when no row prints, why.
    void prepareReport(LogReport& report, ReportSubject subject);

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
    // Follow mode went off because a round failed; the message is the error's, to show.
    void followStopped(const QString& message);
    // A set's load runs from setLoadStarted to setLoadEnded, which comes also when it is
    // cancelled or fails (setLoadFailed first, with the message to show). setSkipped comes
    // before setLoadEnded when its rows came in view: the files left out and why (both
    // lists empty when none was).
    void setLoadStarted();
    void setLoadProgressed(qulonglong sessionsRead, qulonglong sessions, qulonglong presses);
    void setSkipped(const QStringList& files, const QStringList& messages);
    void setLoadFailed(const QString& message);
    void setLoadEnded();

private:
    // Passes the selection's changes on as this session's signals.
    class Relay;

    void updateFollowing();
    void runSetLoad(const SetChoice& choice, bool keepPlace, bool followEnd);
    void finishSetLoad(const SetChoice& choice, const SessionSet& set, SessionSetLoad load,
                       bool keepPlace, bool followEnd);
    // The newest session's file while a set holding it is in view; empty otherwise.
    std::string newestFileOfSet() const;
    void stopFollowing(const QString& message);

    std::unique_ptr<Relay> relay_;
    SessionSelection selection_;
    LogGridEngine engine_{selection_.tables().vtblBTN};
    SessionFollower follower_;
    bool followWanted_ = false;
    // The set's load: its thread, its cancel flag, and which load the window's thread
    // listens to (a load stopped for another may still post what it had).
    std::jthread setLoader_;
    std::shared_ptr<std::atomic<bool>> setCancel_;
    int setGeneration_ = 0;
    bool setLoading_ = false;
    // The newest session's size when the set following it was read.
    std::uintmax_t followedSize_ = 0;
};

}  // namespace clavix
