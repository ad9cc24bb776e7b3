/*
 * Holds which location folder, session list and chosen session are current, and which single
 * session or set is in view. Every change is reported to an observer, or to a silent one when none
 * is given. Reading the location list decides the path. With a non-empty list (IsMarrowby), the
 * first location is chosen and its sessions listed; otherwise the sessions of the data path are
 * listed. Listing empties the view and then loads the chosen session. Session and set loads are
 * each framed by loadStarted and loadEnded, then followed by loaded and rowsInViewChanged.
 * AtScopeEnd keeps these closing notifications going out when a step throws.
 */
#include "SessionSelection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "DbError.h"
#include "HostPath.h"

namespace clavix {

namespace {

// Anything of that name counts: a folder, a FIFO or a device there is an error to show, not a
// store folder without sessions.
bool locationListExists() {
    return resolveIgnoringCase(toHostPath("ESTBCNFG.DBF")).has_value();
}

// Runs its action when the scope ends, also when an error leaves it: an observer sees what
// was listed or loaded so far.
template <typename Action>
class AtScopeEnd {
public:
    explicit AtScopeEnd(Action action) : action_(std::move(action)) {}
    ~AtScopeEnd() { action_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    Action action_;
};

}  // namespace

// Falling back to silent_ lets every observer_ call below go without a null check.
SessionSelection::SessionSelection(Observer* observer)
    : observer_(observer != nullptr ? observer : &silent_) {}

std::string SessionSelection::chosenSessionNumber() const {
    const auto entry = std::find_if(
        sessions_.begin(), sessions_.end(),
        [this](const SessionEntry& session) { return session.fileName == chosenSession_; });
    return entry != sessions_.end() ? entry->shownText : std::string();
}

bool SessionSelection::isNewestInView() const {
    // A set in view clears sessionInView_, so this is false while a set is shown, even one that
    // holds the newest session.
    return !sessionInView_.empty() && !sessions_.empty() &&
           sessionInView_ == sessions_.back().fileName && tables_.vtblBTN.isActive();
}

void SessionSelection::start(const std::optional<std::string>& sessionFile) {
    reset();
    LoadLocations(sessionFile);
}

void SessionSelection::startOver(const std::optional<std::string>& sessionFile) {
    // Open data sets are closed while the data path still names the old folder, before reset
    // points it elsewhere.
    tables_.dbTovan.CloseDataSets();
    reset();
    IsDifferentLocation = true;
    // Nothing of the previous folder stays in view, also when the new one fails to list.
    tables_.vtblBTN.Close();
    tables_.vtblEMP.Close();
    sessionInView_.clear();
    sessions_.clear();
    chosenSession_.clear();
    observer_->locationChanged();
    observer_->rowsInViewChanged();
    observer_->sessionsListed();
    LoadLocations(sessionFile);
}

void SessionSelection::reset() {
    tables_.dbTovan.setDataPath(".\\");
    LocationFolder.clear();
    IsMarrowby = false;
    IsDifferentLocation = false;
    locations_.clear();
}

void SessionSelection::LoadLocations(const std::optional<std::string>& sessionFile) {
    readLocationList();
    if (IsMarrowby) {
        // reset() has just cleared LocationFolder, so an empty first folder makes selectLocation
        // return at once without listing sessions.
        const std::string first = locations_.empty() ? std::string() : locations_.front().folder;
        observer_->locationChosen(first);
        selectLocation(first);
    } else {
        LoadSessionList(sessionFile);
    }
}

void SessionSelection::openHeadOffice() {
    reset();
    readLocationList();
    if (!IsMarrowby) {
        throw DbError("There is no location list here to choose locations from");
    }
}

void SessionSelection::readLocationList() {
    if (locationListExists()) {
        DiskTable& table = tables_.tblESTBCNFG;
        const ClosesOnExit closer(table);
        table.Open();
        if (!table.IsEmpty()) {
            IsMarrowby = true;
            // Placed inside the branch: locationsListed goes out only when the table has rows, and
            // still goes out if copying them fails midway.
            const AtScopeEnd listed([this] { observer_->locationsListed(); });
            WorkingTable& locations = tables_.vtblESTBCNFG;
            locations.Open();
            locations.Assign(table);
            for (locations.First(); !locations.Eof(); locations.Next()) {
                locations_.push_back(
                    {locations.Fields(0).AsString(), locations.Fields(1).AsString()});
            }
        }
    }
}

void SessionSelection::selectLocation(const std::string& folder) {
    // Choosing the folder already current does nothing; its list and view stay as they are.
    if (folder == LocationFolder) {
        return;
    }
    changeLocation(folder);
    LoadSessionList(std::nullopt);
}

void SessionSelection::openFolder(const std::string& folder,
                                  const std::optional<std::string>& sessionFile) {
    // A missing trailing separator is added, so "C:/Shop" becomes "C:/Shop/", and an empty folder
    // becomes "/".
    const bool separated = !folder.empty() && isPathSeparator(folder.back());
    changeLocation(separated ? folder : folder + "/");
    LoadSessionList(sessionFile);
}

void SessionSelection::changeLocation(const std::string& folder) {
    tables_.dbTovan.CloseDataSets();
    LocationFolder = folder;
    tables_.dbTovan.setDataPath(LocationFolder);
    // Forces the next loadSession to read the file, even one with the same name as the last.
    IsDifferentLocation = true;
    observer_->locationChanged();
}

void SessionSelection::LoadSessionList(const std::optional<std::string>& sessionFile) {
    // The observer hears that the view is empty before listing starts, so it acts on no stale rows
    // if listing throws.
    tables_.vtblBTN.Close();
    sessionInView_.clear();
    observer_->rowsInViewChanged();
    tables_.vtblEMP.Close();
    sessions_.clear();
    chosenSession_.clear();
    bool anyName = false;
    {
        const AtScopeEnd listed([this] { observer_->sessionsListed(); });
        anyName = listSessions(LocationFolder,
                               [this](const SessionEntry& entry) { sessions_.push_back(entry); });
        // A named session that is not listed throws after sessionsListed has gone out, leaving the
        // view empty and no session chosen.
        if (sessionFile) {
            if (std::none_of(sessions_.begin(), sessions_.end(), [&](const SessionEntry& entry) {
                    return entry.fileName == *sessionFile;
                })) {
                throw DbError(*sessionFile + " is not a session file listed in " + LocationFolder);
            }
            chosenSession_ = *sessionFile;
        } else if (!sessions_.empty()) {
            // With no session named, the last listed one is chosen, the one isNewestInView treats
            // as newest.
            chosenSession_ = sessions_.back().fileName;
        }
    }
    // When listSessions returns false, nothing is loaded and the view stays empty.
    if (!anyName) {
        return;
    }
    loadSession(chosenSession_);
}

void SessionSelection::loadSession(const std::string& fileName) {
    chosenSession_ = fileName;
    // Skips the copy only when tblBTN already names the file, the location is unchanged and no
    // set's rows fill vtblBTN.
    if (fileName == tables_.tblBTN.TableName() && !IsDifferentLocation && !setInView_) {
        return;
    }
    loadChosenSession();
}

SessionSelection::Reload SessionSelection::reloadTarget(const std::string& fileName) const {
    if (sessions_.empty()) {
        return Reload::Nothing;
    }
    // Record numbers name rows only within one session: another one chosen but not yet loaded
    // loads as it would on leaving the selector.
    return fileName == sessionInView_ ? Reload::SessionInView : Reload::Another;
}

void SessionSelection::reload(const std::string& fileName) {
    if (reloadTarget(fileName) == Reload::Nothing) {
        return;
    }
    chosenSession_ = fileName;
    loadChosenSession();
}

void SessionSelection::loadChosenSession() {
    // A single session replaces any set in view, so the set's choice and members go before
    // loading.
    IsDifferentLocation = false;
    setChoice_.reset();
    setInView_.reset();
    {
        observer_->loadStarted();
        const AtScopeEnd ended([this] { observer_->loadEnded(); });
        tables_.copyEmployees();
        // With no session listed, only employees are copied, and sessionInView_ stays empty.
        if (!sessions_.empty()) {
            tables_.copySession(chosenSession_);
            sessionInView_ = chosenSession_;
        }
    }
    // loaded and rowsInViewChanged come only after a load that did not throw; loadEnded comes in
    // every case.
    observer_->loaded();
    observer_->rowsInViewChanged();
}

WorkingTable::NewRecords SessionSelection::appendNewRecords(
    const std::function<void()>& beforeChange) {
    // Nothing is appended while no single session is in view, including while a set is shown.
    if (sessionInView_.empty()) {
        return WorkingTable::NewRecords::None;
    }
    return tables_.appendNewSessionRecords(sessionInView_, beforeChange);
}

SessionSet SessionSelection::chooseSet(const SetChoice& choice) const {
    SetSource source;
    if (IsMarrowby) {
        for (const Location& location : locations_) {
            source.locations.push_back({location.name, location.folder});
        }
    }
    source.currentFolder = LocationFolder;
    source.chosenFile = chosenSession_;
    return chooseSessionSet(source, choice);
}

SessionSelection::SetLoadResult SessionSelection::loadSet(const SetChoice& choice,
                                                          const SessionSet& set,
                                                          const SetLoadOptions& options) {
    observer_->loadStarted();
    SessionSetLoad load;
    try {
        load = loadSessionSet(set, options);
    } catch (...) {
        observer_->loadEnded();
        throw;
    }
    return showLoaded(choice, set, std::move(load));
}

SessionSelection::SetLoadResult SessionSelection::showSet(const SetChoice& choice,
                                                          const SessionSet& set,
                                                          SessionSetLoad load) {
    // A set read elsewhere is shown under the same loadStarted and loadEnded frame as one loaded
    // here.
    observer_->loadStarted();
    return showLoaded(choice, set, std::move(load));
}

SessionSelection::SetLoadResult SessionSelection::showLoaded(const SetChoice& choice,
                                                             const SessionSet& set,
                                                             SessionSetLoad load) {
    {
        const AtScopeEnd ended([this] { observer_->loadEnded(); });
        // A cancelled load leaves the view and the set state untouched, yet still ends with
        // loadEnded and returns what was skipped.
        if (load.cancelled) {
            return {std::move(load.skipped), true};
        }
        IsDifferentLocation = false;
        setChoice_ = choice;
        setInView_ = set;
        // With sessionInView_ empty, reloadTarget and isNewestInView see no single session in
        // view.
        sessionInView_.clear();
        // A later choice of one session loads it, whichever file tblBTN last named.
        tables_.vtblBTN.replaceWith(std::move(*load.table));
    }
    observer_->loaded();
    observer_->rowsInViewChanged();
    return {std::move(load.skipped), false};
}

SessionSelection::SetLoadResult SessionSelection::reloadSet(const SetLoadOptions& options) {
    if (!setChoice_) {
        return {};
    }
    // The choice is copied, since showLoaded assigns setChoice_ from the choice it is given.
    const SetChoice choice = *setChoice_;
    return loadSet(choice, chooseSet(choice), options);
}

bool SessionSelection::setHoldsNewest() const {
    if (!setInView_ || sessions_.empty()) {
        return false;
    }
    const std::string& newest = sessions_.back().fileName;
    return std::any_of(
        setInView_->members.begin(), setInView_->members.end(), [&](const SetMember& member) {
            // The newest file counts only from the current folder; a same-named file of another
            // location does not.
            return member.locationFolder == LocationFolder && member.fileName == newest;
        });
}

}  // namespace clavix
