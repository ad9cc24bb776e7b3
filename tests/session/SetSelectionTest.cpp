// The set API of SessionSelection on the fixture head office: a set loads into vtblBTN as
// one load, a session chosen afterwards replaces it, and F5 chooses the set again.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadOfficeFixture.h"
#include "SessionSelection.h"

namespace clavix {
namespace {

using testing::HeadOffice;

// Records each observer call in order as one string, so a test can compare the whole sequence of
// notifications at once.
class Events : public SessionSelection::Observer {
public:
    void loadStarted() override { seen += "started "; }
    void loadEnded() override { seen += "ended "; }
    void loaded() override { seen += "loaded "; }
    void rowsInViewChanged() override { seen += "rows "; }
    std::string seen;
};

// Every session of every location.
const SetChoice kEverything{{LocationChoice::Kind::All, {}}, SessionChoice::all()};

TEST(SetSelectionTest, ASetLoadsAsOneLoadAndASessionChosenAfterReplacesIt) {
    const HeadOffice office;
    Events events;
    SessionSelection selection(&events);
    selection.start();
    // Before any set is loaded, start shows the newest session, BTN00105, on its own with twelve
    // fields.
    ASSERT_EQ(selection.sessionInView(), "BTN00105.DBF");
    ASSERT_EQ(selection.tables().vtblBTN.fieldCount(), 12);

    events.seen.clear();
    const auto result = selection.loadSet(kEverything, selection.chooseSet(kEverything));
    // A whole set gives one start, one end, one loaded and one rows notification, not one of each
    // per session.
    EXPECT_EQ(events.seen, "started ended loaded rows ");
    ASSERT_EQ(result.skipped.size(), 1U);
    EXPECT_NE(result.skipped[0].file.find("BTN00103.DBF"), std::string::npos);
    // 16 is North's 3+4+2+1 with BTN00103 skipped, plus South's 2+1+3. South's folder is counted
    // once, even though it is listed twice.
    EXPECT_EQ(selection.recordCount(), 16U);
    EXPECT_EQ(selection.tables().vtblBTN.fieldCount(), 14);
    ASSERT_TRUE(selection.setInView());
    EXPECT_TRUE(selection.setHoldsNewest());
    EXPECT_TRUE(selection.sessionInView().empty());

    // The session last loaded alone, chosen again: its rows replace the set's.
    selection.loadSession("BTN00105.DBF");
    EXPECT_FALSE(selection.setInView());
    EXPECT_EQ(selection.sessionInView(), "BTN00105.DBF");
    EXPECT_EQ(selection.recordCount(), 1U);
    EXPECT_EQ(selection.tables().vtblBTN.fieldCount(), 12);
}

TEST(SetSelectionTest, ReloadChoosesTheSetAgainAndACancelledLoadKeepsTheRows) {
    const HeadOffice office;
    SessionSelection selection;
    selection.start();
    const SetChoice south{{LocationChoice::Kind::Named, {"South"}}, SessionChoice::all()};
    selection.loadSet(south, selection.chooseSet(south));
    // South's three sessions hold 2+1+3 = 6 records.
    EXPECT_EQ(selection.recordCount(), 6U);
    EXPECT_FALSE(selection.setHoldsNewest());

    testing::writeSession(office.root() / "south" / "BTN00010.DBF", testing::presses(4));
    // reloadSet chooses the set again, so the new fourth session is picked up: 6+4 = 10 records
    // and 4 members.
    EXPECT_TRUE(selection.reloadSet().skipped.empty());
    EXPECT_EQ(selection.recordCount(), 10U);
    EXPECT_EQ(selection.setInView()->members.size(), 4U);

    // The cancel flag is already set, so the reload reports that it was cancelled and the set's
    // rows and members stay as they were.
    std::atomic<bool> cancel{true};
    SetLoadOptions options;
    options.cancel = &cancel;
    EXPECT_TRUE(selection.reloadSet(options).cancelled);
    EXPECT_EQ(selection.recordCount(), 10U);
    EXPECT_EQ(selection.setInView()->members.size(), 4U);
}

}  // namespace
}  // namespace clavix
