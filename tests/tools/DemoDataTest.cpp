/*
 * Tests writeDemoData end to end. The callback notes each file written with its record count. Then
 * the head office's location list and every store's staff and sessions are loaded through
 * LogTables and compared with what was reported. A second test checks that writing throws when the
 * target path is taken by a plain file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoData.h"
#include "LogTables.h"
#include "SessionFiles.h"
#include "TempFolder.h"

namespace clavix::tools {
namespace {

using testing::TempFolder;

TEST(DemoData, headOfficeFolderLoadsEveryStoreAndSession) {
    TempFolder folder;
    std::map<std::filesystem::path, std::size_t> written;
    writeDemoData(folder.path(), [&](const std::filesystem::path& path, std::size_t records) {
        written[path] = records;
    });
    // One location file, then one employee file and seven sessions for each of three stores: 25
    // files.
    EXPECT_EQ(written.size(), 1u + 3u * (1u + 7u));

    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    {
        // After this block only the working copy vtblESTBCNFG is used.
        const ClosesOnExit closer(tables.tblESTBCNFG);
        tables.tblESTBCNFG.Open();
        tables.vtblESTBCNFG.Open();
        tables.vtblESTBCNFG.Assign(tables.tblESTBCNFG);
    }
    const std::vector<std::string> names = {"Northcote", "Fitzroy", "Carlton"};
    std::set<int> sessionNumbers;
    WorkingTable& locations = tables.vtblESTBCNFG;
    ASSERT_EQ(locations.RecordCount(), names.size());
    for (const std::string& name : names) {
        ASSERT_FALSE(locations.Eof());
        EXPECT_EQ(locations.FieldByName("EST_NAME").AsString(), name);
        const std::string storeFolder = locations.FieldByName("EST_DIR").AsString();
        // Store folders are stored with a trailing backslash and appended to the head office's
        // folder text.
        ASSERT_EQ(storeFolder.back(), '\\');
        tables.dbTovan.setDataPath(folder.folderText() + storeFolder);

        const std::vector<std::string> sessions =
            findSessionFiles(folder.folderText() + storeFolder);
        ASSERT_EQ(sessions.size(), 7u) << name;
        tables.copyEmployees();
        EXPECT_EQ(tables.vtblEMP.RecordCount(), 40u + 2u);
        for (const std::string& session : sessions) {
            sessionNumbers.insert(sessionNumber(session));
            tables.copySession(session);
            const std::size_t records = tables.vtblBTN.RecordCount();
            EXPECT_GE(records, 5'000u) << session;
            EXPECT_LE(records, 50'000u) << session;
            // The written map is keyed by disk path, so the trailing backslash is dropped to
            // rebuild it.
            EXPECT_EQ(
                records,
                written[folder.path() / storeFolder.substr(0, storeFolder.size() - 1) / session]);
        }
        locations.Next();
    }
    // Session numbers are distinct across all 21 sessions of the three stores.
    EXPECT_EQ(sessionNumbers.size(), 3u * 7u);
}

TEST(DemoData, failsWhenTheFolderCannotBeMade) {
    TempFolder folder;
    folder.writeBytes("TAKEN", "not a folder");
    EXPECT_THROW(writeDemoData(folder / "TAKEN", [](const std::filesystem::path&, std::size_t) {}),
                 std::exception);
}

}  // namespace
}  // namespace clavix::tools
