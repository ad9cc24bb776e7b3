#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LogTables.h"
#include "SessionFiles.h"
#include "SessionSet.h"

namespace clavix {

// One row of the location list: the location's name and folder as the list stores them.
struct Location {
    std::string name;
    std::string folder;
};

// The rules of locations, sessions and loads, without a window or Qt: the one place that
// decides where the session logs come from, which session is loaded and when a load runs.
// The viewer's window and every command of clavix-dbf go through it, so they cannot disagree.
// It owns the tables. Errors are thrown with the message to show; the state left behind is
// the one a user sees after that error (what was listed or copied before it stays).
class SessionSelection {
public:
    // Told of every change a viewer shows. Calls come synchronously, in the order of the
    // changes, also while an error leaves (so they never throw).
    class Observer {
    public:
        virtual ~Observer() = default;
        // The location list was read (possibly only in part): the location controls show.
        virtual void locationsListed() {}
        // The location of this folder is chosen without the user: the first, at start.
        virtual void locationChosen(const std::string& folder) { static_cast<void>(folder); }
        // The data folder changed: the status texts are emptied.
        virtual void locationChanged() {}
        // sessions() and chosenSession() changed (a listing, possibly cut short by an error).
        virtual void sessionsListed() {}
        // A load runs from loadStarted to loadEnded, which comes also when it fails. Until it
        // succeeds the rows may be part of another file than the one in view.
        virtual void loadStarted() {}
        virtual void loadEnded() {}
        // A load ran to its end: the status texts show the session and its record count.
        virtual void loaded() {}
        // The rows in view and the file they come from may have changed.
        virtual void rowsInViewChanged() {}
    };

    explicit SessionSelection(Observer* observer = nullptr);
    SessionSelection(const SessionSelection&) = delete;
    SessionSelection& operator=(const SessionSelection&) = delete;

    LogTables& tables() { return tables_; }
    const LogTables& tables() const { return tables_; }

    bool isMarrowby() const { return IsMarrowby; }
    bool isDifferentLocation() const { return IsDifferentLocation; }
    // The current location's folder as the location list stores it; empty for the working
    // directory. It is the prefix of the session search pattern.
    const std::string& locationFolder() const { return LocationFolder; }
    const std::vector<Location>& locations() const { return locations_; }
    // The session selector's entries, in the selector's order.
    const std::vector<SessionEntry>& sessions() const { return sessions_; }
    // The session selector's value: the last listed after a listing, else the one last
    // chosen; empty for none.
    const std::string& chosenSession() const { return chosenSession_; }
    // The shown text of the chosen session's entry; empty when none is chosen.
    std::string chosenSessionNumber() const;
    // The file whose rows vtblBTN holds; empty when none does.
    const std::string& sessionInView() const { return sessionInView_; }
    // Whether the session in view is the newest, the last of the list.
    bool isNewestInView() const;
    std::size_t recordCount() const { return tables_.vtblBTN.RecordCount(); }

    // The window's first showing: the working directory as data folder, then the location
    // list; with locations the first one is chosen, otherwise the working directory's sessions
    // are listed and the last one is loaded. A sessionFile given is chosen in place of the
    // last one when the working directory's sessions are listed; one not listed fails with
    // "<file> is not a session file listed in <folder>" before anything is loaded.
    void start(const std::optional<std::string>& sessionFile = std::nullopt);
    // Another data folder made the working directory while the viewer runs: start's rules
    // again, as if the viewer had been started there. What the previous folder had open is
    // closed, and its session loads even when its file name is the one in view.
    void startOver(const std::optional<std::string>& sessionFile = std::nullopt);
    // A location chosen or left in the selector, by its folder: nothing when it is the current
    // one; otherwise its sessions are listed and the last one loaded.
    void selectLocation(const std::string& folder);
    // clavix-dbf's store folder, a missing trailing separator added: its sessions listed and
    // sessionFile loaded, or the last listed. A sessionFile that is not listed fails with
    // "<file> is not a session file listed in <folder>" before anything is loaded.
    void openFolder(const std::string& folder, const std::optional<std::string>& sessionFile);
    // A session chosen or left in the selector: loaded unless it is the file last loaded or
    // attempted and the location has not changed since.
    void loadSession(const std::string& fileName);
    // F5: loads the chosen session although it is the file already loaded. Returns whether
    // the rows read again are those in view (the user's place can stay). Nothing is loaded
    // when no session is listed.
    enum class Reload { Nothing, Another, SessionInView };
    Reload reloadTarget(const std::string& fileName) const;
    void reload(const std::string& fileName);
    // Follow mode's data side: appends what the file in view has gained since (see
    // WorkingTable::appendNewRecords; beforeChange runs before any row changes).
    WorkingTable::NewRecords appendNewRecords(const std::function<void()>& beforeChange);

    // Sets of sessions, for the window and clavix-dbf alike. Without a set loaded, everything
    // above behaves as it always has.

    // clavix-dbf's head office: the working directory's location list read, as start reads
    // it, and nothing loaded. Fails with "There is no location list here ..." without one.
    void openHeadOffice();
    // Chooses a set from the location list, the current location and the chosen session; see
    // chooseSessionSet.
    SessionSet chooseSet(const SetChoice& choice) const;
    struct SetLoadResult {
        std::vector<SkippedFile> skipped;
        bool cancelled = false;
    };
    // Loads the set's rows into vtblBTN (loadStarted to loadEnded as for a session); a
    // cancelled load leaves the rows in view as they were. The choice is kept for reloadSet.
    SetLoadResult loadSet(const SetChoice& choice, const SessionSet& set,
                          const SetLoadOptions& options = {});
    // loadSet's second half, for a set read elsewhere (loadSessionSet, on another thread):
    // its rows shown as loadSet shows them.
    SetLoadResult showSet(const SetChoice& choice, const SessionSet& set, SessionSetLoad load);
    // Chooses and loads again by the choice last loaded, so that sessions written since join;
    // nothing when no set is in view.
    SetLoadResult reloadSet(const SetLoadOptions& options = {});
    // The set whose rows vtblBTN holds; nothing after a session is loaded alone.
    const std::optional<SessionSet>& setInView() const { return setInView_; }
    const std::optional<SetChoice>& setChoiceInView() const { return setChoice_; }
    // Whether the set in view holds the current location's newest session.
    bool setHoldsNewest() const;

private:
    void reset();
    void LoadLocations(const std::optional<std::string>& sessionFile);
    void readLocationList();
    // Shows a set read after loadStarted was told; tells loadEnded.
    SetLoadResult showLoaded(const SetChoice& choice, const SessionSet& set, SessionSetLoad load);
    void changeLocation(const std::string& folder);
    void LoadSessionList(const std::optional<std::string>& sessionFile);
    void loadChosenSession();

    LogTables tables_;
    Observer* observer_;
    Observer silent_;
    bool IsMarrowby = false;
    bool IsDifferentLocation = false;
    std::string LocationFolder;
    std::vector<Location> locations_;
    std::vector<SessionEntry> sessions_;
    std::string chosenSession_;
    std::string sessionInView_;
    std::optional<SetChoice> setChoice_;
    std::optional<SessionSet> setInView_;
};

}  // namespace clavix
