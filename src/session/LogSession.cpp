#include "LogSession.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string_view>

#include "Cp1252.h"
#include "DbError.h"
#include "DisplayText.h"
#include "FileAccess.h"
#include "GridColumns.h"
#include "HostPath.h"
#include "PrintCopy.h"
#include "SessionHeadline.h"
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

// An error's message as shown: texts from the POS tables reach messages in their stored
// Windows-1252 form, everything else is UTF-8.
QString messageText(std::string_view message) {
    return isValidUtf8(message)
               ? QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))
               : textFromStored(message);
}

}  // namespace

int gridColumnOfCaption(std::string_view caption) {
    // A set's columns are found too; the engine refuses them while the grid does not show them.
    for (int index = 0; index < kGridColumnLimit; ++index) {
        if (equalsIgnoringAsciiCase(gridColumn(index).caption, caption)) {
            return index;
        }
    }
    throw std::invalid_argument("There is no grid column with the caption \"" +
                                escapedControls(caption) + "\".");
}

LogSession::LogSession(QObject* parent)
    : QObject(parent), relay_(std::make_unique<Relay>(*this)), selection_(relay_.get()) {
    connect(&follower_, &SessionFollower::mayHaveGrown, this, &LogSession::followRound);
}

LogSession::~LogSession() {
    // The set's thread is joined with the members; let it stop at its next file.
    cancelSetLoad();
}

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
    const bool setInView = selection_.setInView().has_value();
    if (!followWanted_ ||
        !(setInView ? selection_.setHoldsNewest() : selection_.isNewestInView())) {
        follower_.stop();
        return;
    }
    const std::string fullName = setInView ? newestFileOfSet() : tables().tblBTN.fullFileName();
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

void LogSession::stopFollowing(const QString& message) {
    followWanted_ = false;
    follower_.stop();
    emit followStopped(message);
}

std::string LogSession::newestFileOfSet() const {
    if (!selection_.setHoldsNewest()) {
        return {};
    }
    return sessionFilePath(selection_.locationFolder(), selection_.sessions().back().fileName);
}

void LogSession::followRound() {
    if (follower_.isFollowing() && selection_.setInView()) {
        // A set's rows are in location and session order: what the newest session gains is
        // not an append of the set, so the set is read again once that file has grown.
        std::error_code error;
        const std::uintmax_t size =
            std::filesystem::file_size(toHostPath(newestFileOfSet()), error);
        if (!isSetLoading() && !error && size != followedSize_) {
            runSetLoad(*selection_.setChoiceInView(), true, true);
        }
        return;
    }
    if (!follower_.isFollowing() || selection_.sessionInView().empty()) {
        return;
    }
    // A round that reloads shows the splash, whose painting must not start another round.
    const QSignalBlocker oneRoundAtATime(&follower_);
    try {
        WorkingTable::NewRecords outcome = WorkingTable::NewRecords::None;
        {
            // The user's place is taken only when rows are about to change: a round runs
            // every second, and most find nothing new.
            PlaceScope place(*this);
            outcome = selection_.appendNewRecords([&place] { place.announce(); });
            if (outcome == WorkingTable::NewRecords::Appended) {
                place.followEnd();
            }
        }
        if (outcome == WorkingTable::NewRecords::NotAnAppend &&
            selection_.chosenSession() == selection_.sessionInView()) {
            // The file was replaced, cut short or written anew: read it whole, as F5 does.
            reload(selection_.sessionInView());
        }
    } catch (const std::bad_alloc&) {
        stopFollowing(QCoreApplication::translate(
            "clavix::ErrorBox",
            "The command could not be finished: there is not enough memory for it"));
    } catch (const std::exception& error) {
        // The round runs on the watch's signal: nothing above it is there to show the error.
        stopFollowing(messageText(error.what()));
    }
}

void LogSession::startSetLoad(const SetChoice& choice) {
    runSetLoad(choice, false, false);
}

void LogSession::reloadSet() {
    if (const std::optional<SetChoice>& choice = selection_.setChoiceInView()) {
        runSetLoad(SetChoice(*choice), true, false);
    }
}

void LogSession::cancelSetLoad() {
    if (setCancel_) {
        setCancel_->store(true);
    }
}

void LogSession::runSetLoad(const SetChoice& choice, bool keepPlace, bool followEnd) {
    cancelSetLoad();
    if (setLoader_.joinable()) {
        setLoader_.join();
    }
    const int generation = ++setGeneration_;
    setCancel_ = std::make_shared<std::atomic<bool>>(false);
    SetSource source;
    if (selection_.isMarrowby()) {
        for (const Location& location : selection_.locations()) {
            source.locations.push_back({location.name, location.folder});
        }
    }
    source.currentFolder = selection_.locationFolder();
    source.chosenFile = selection_.chosenSession();
    {
        std::error_code error;
        const std::string newest =
            selection_.sessions().empty()
                ? std::string()
                : sessionFilePath(source.currentFolder, selection_.sessions().back().fileName);
        followedSize_ = std::filesystem::file_size(toHostPath(newest), error);
    }
    setLoading_ = true;
    emit setLoadStarted();

    setLoader_ = std::jthread([this, generation, choice, source = std::move(source),
                               cancel = setCancel_, keepPlace, followEnd] {
        // What the thread finds goes to the window's thread, unless a later load took over.
        const auto post = [this, generation](auto action) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, action] {
                    if (generation == setGeneration_) {
                        action();
                    }
                },
                Qt::QueuedConnection);
        };
        try {
            auto set = std::make_shared<SessionSet>(chooseSessionSet(source, choice));
            if (set->members.empty()) {
                // An empty grid would read as "nothing was pressed"; the rows in view stay.
                throw DbError(
                    "No session of the chosen locations lies in the chosen range; "
                    "the grid keeps the rows it shows");
            }
            SetLoadOptions options;
            options.cancel = cancel.get();
            options.progress = [this, &post](const SetLoadProgress& progress) {
                post([this, progress] {
                    emit setLoadProgressed(progress.sessionsRead, progress.sessionCount,
                                           progress.pressesRead);
                });
            };
            auto load = std::make_shared<SessionSetLoad>(loadSessionSet(*set, options));
            post([this, choice, set, load, keepPlace, followEnd] {
                finishSetLoad(choice, *set, std::move(*load), keepPlace, followEnd);
            });
        } catch (const std::bad_alloc&) {
            post([this] {
                setLoading_ = false;
                emit setLoadFailed(QCoreApplication::translate(
                    "clavix::ErrorBox",
                    "The command could not be finished: there is not enough memory for it"));
                emit setLoadEnded();
            });
        } catch (const std::exception& error) {
            post([this, message = messageText(error.what())] {
                setLoading_ = false;
                emit setLoadFailed(message);
                emit setLoadEnded();
            });
        }
    });
}

void LogSession::finishSetLoad(const SetChoice& choice, const SessionSet& set, SessionSetLoad load,
                               bool keepPlace, bool followEnd) {
    setLoading_ = false;
    try {
        SessionSelection::SetLoadResult result;
        {
            PlaceScope place(*this);
            if (keepPlace && !load.cancelled && selection_.setInView()) {
                place.announce();
                if (followEnd) {
                    place.followEnd();
                }
            }
            result = selection_.showSet(choice, set, std::move(load));
        }
        if (!result.cancelled) {
            QStringList files;
            QStringList messages;
            for (const SkippedFile& skipped : result.skipped) {
                files << messageText(skipped.file);
                messages << messageText(skipped.message);
            }
            emit setSkipped(files, messages);
        }
    } catch (const std::bad_alloc&) {
        emit setLoadFailed(QCoreApplication::translate(
            "clavix::ErrorBox",
            "The command could not be finished: there is not enough memory for it"));
    } catch (const std::exception& error) {
        emit setLoadFailed(messageText(error.what()));
    }
    emit setLoadEnded();
}

void LogSession::prepareReport(LogReport& report, ReportSubject subject) {
    WorkingTable& vtblPrint = tables().vtblPrint;
    shapePrintTable(vtblPrint, engine_.columnCount());
    vtblPrint.Clear();
    vtblPrint.Open();
    appendVisibleDataRows(engine_, vtblPrint);
    report.setFilterLine(engine_.filterDescription());
    // A set has no one location and session: its description names what the rows come from.
    const std::optional<SessionSet>& set = selection_.setInView();
    report.setSubject(set && set->isMultiSession()
                          ? subjectOfSet(messageText(describeSessionSet(*set)))
                          : std::move(subject));
    report.setNothingToPrint(nothingToPrintReason(
        tables().vtblBTN.RecordCount(), engine_.passingRecordCount(), vtblPrint.RecordCount()));
}

}  // namespace clavix
