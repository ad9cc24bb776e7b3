#include "LogSession.h"

#include <QSignalBlocker>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "DbError.h"
#include "DisplayText.h"
#include "FileAccess.h"
#include "GridColumns.h"
#include "HostPath.h"
#include "PrintCopy.h"
#include "TextRules.h"

namespace clavix {

class LogSession::Relay : public SessionSelection::Observer {
public:
    explicit Relay(LogSession& session) : session_(session) {}

    void locationsListed() override { emit session_.locationsListed(); }
    void locationChosen(const std::string& folder) override {
        emit session_.locationChosen(textFromStored(folder));
    }
    void locationChanged() override { emit session_.locationChanged(); }
    void sessionsListed() override { emit session_.sessionsListed(); }
    void loadStarted() override {
        session_.follower_.stop();
        emit session_.loadStarted();
    }
    void loadEnded() override { emit session_.loadEnded(); }
    void loaded() override { emit session_.loaded(); }
    void rowsInViewChanged() override { session_.updateFollowing(); }

private:
    LogSession& session_;
};

namespace {

// Emits the session's rowsChangedInPlace when the scope ends, also when an error leaves it,
// once rowsAboutToChangeInPlace has gone out.
class PlaceScope {
public:
    explicit PlaceScope(LogSession& session) : session_(session) {}
    ~PlaceScope() {
        if (announced_) {
            emit session_.rowsChangedInPlace(followEnd_);
        }
    }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

    void announce() {
        announced_ = true;
        emit session_.rowsAboutToChangeInPlace();
    }
    void followEnd() { followEnd_ = true; }

private:
    LogSession& session_;
    bool announced_ = false;
    bool followEnd_ = false;
};

}  // namespace

int gridColumnOfCaption(std::string_view caption) {
    const auto found =
        std::find_if(gridColumns.begin(), gridColumns.end(), [caption](const GridColumn& column) {
            return equalsIgnoringAsciiCase(column.caption, caption);
        });
    if (found == gridColumns.end()) {
        throw std::invalid_argument("There is no grid column with the caption \"" +
                                    escapedControls(caption) + "\".");
    }
    return static_cast<int>(found - gridColumns.begin());
}

LogSession::LogSession(QObject* parent)
    : QObject(parent), relay_(std::make_unique<Relay>(*this)), selection_(relay_.get()) {
    connect(&follower_, &SessionFollower::mayHaveGrown, this, &LogSession::mayHaveGrown);
}

LogSession::~LogSession() = default;

void LogSession::reload(const std::string& fileName) {
    PlaceScope place(*this);
    if (selection_.reloadTarget(fileName) == SessionSelection::Reload::SessionInView) {
        place.announce();
    }
    selection_.reload(fileName);
}

void LogSession::setFollowWanted(bool wanted) {
    followWanted_ = wanted;
    updateFollowing();
}

void LogSession::updateFollowing() {
    if (!followWanted_ || !selection_.isNewestInView()) {
        follower_.stop();
        return;
    }
    const std::string fullName = tables().tblBTN.fullFileName();
    std::filesystem::path file;
    try {
        file = existingTableFile(fullName);
    } catch (const DbError&) {
        // Gone for now: the timer keeps asking, and the round reports what it finds.
        file = toHostPath(fullName);
    }
    const QString watched = QString::fromStdString(utf8Text(file));
    if (follower_.file() != watched) {
        follower_.follow(watched);
    }
}

void LogSession::stopFollowing() {
    followWanted_ = false;
    follower_.stop();
    emit followStopped();
}

void LogSession::followRound() {
    if (!follower_.isFollowing() || selection_.sessionInView().empty()) {
        return;
    }
    // A round that reloads shows the splash, whose painting must not start another round.
    const QSignalBlocker oneRoundAtATime(&follower_);
    WorkingTable::NewRecords outcome = WorkingTable::NewRecords::None;
    {
        // The user's place is taken only when rows are about to change: a round runs every
        // second, and most find nothing new.
        PlaceScope place(*this);
        try {
            outcome = selection_.appendNewRecords([&place] { place.announce(); });
        } catch (...) {
            stopFollowing();
            throw;
        }
        if (outcome == WorkingTable::NewRecords::Appended) {
            place.followEnd();
        }
    }
    if (outcome == WorkingTable::NewRecords::NotAnAppend &&
        selection_.chosenSession() == selection_.sessionInView()) {
        // The file was replaced or cut short: read it whole, as F5 does.
        try {
            reload(selection_.sessionInView());
        } catch (...) {
            stopFollowing();
            throw;
        }
    }
}

QString LogSession::preparePrint() {
    WorkingTable& vtblPrint = tables().vtblPrint;
    vtblPrint.Clear();
    vtblPrint.Open();
    appendVisibleDataRows(engine_, vtblPrint);
    return engine_.filterDescription();
}

}  // namespace clavix
