#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "TempFolder.h"

namespace clavix::testing {

// A head office with what sets of sessions meet in the field, made the working directory (as
// the viewer is started in it); its folder texts in ESTBCNFG.DBF are relative to it.
//   "North"  north\  BTN00101 29 Nov, BTN00102 30 Nov running past midnight into 1 Dec,
//                    BTN00103 1 Dec damaged in its second record, BTN00104 2 Dec,
//                    BTN00105 3 Dec
//   "South"  south\  BTN00007 30 Nov, BTN00008 1 Dec, BTN00009 2 Dec; employee 5 is another
//                    person here than at North
//   "East"   east\   no sessions
//   "Closed" closed\ a folder that does not exist
//   "North"  south\  listed a second time, with South's folder
// Every press is by employee 5 in POS mode 2; each session's TRANIDs are its number times
// 1000 plus the record's position.
class HeadOffice {
public:
    HeadOffice();

    const TempFolder& root() const { return root_; }
    std::string folderText() const { return root_.folderText(); }

    static constexpr const char* kNorthEmployee5 = "Ann Lee";
    static constexpr const char* kSouthEmployee5 = "Sam Roe";

private:
    TempFolder root_;
};

}  // namespace clavix::testing
