#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbError.h"
#include "SessionFiles.h"
#include "SessionFixture.h"
#include "TempFolder.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

namespace clavix {
namespace {

using testing::TempFolder;

TEST(SessionFiles, listsMatchingNamesByUpperCasedName) {
    TempFolder folder;
    for (const char* name :
         {"BTN00002.DBF", "btn00001.dbf", "BTN00000.DBF", "BTN.DBF", "BTN 0012.DBF", "BTN12.DBF",
          "BTN123456.DBF", "XBTN00003.DBF", "BTN00.4.DBF", "BTN00005.DBX", "EMPLOYEE.DBF"}) {
        folder.writeBytes(name, "");
    }
    std::filesystem::create_directory(folder / "BTN00009.DBF");

    // Upper-cased, a space sorts before a dot and a dot before a digit, hence this order.
    // BTN123456, XBTN00003, BTN00.4, the .DBX file and EMPLOYEE do not match. The reserved names
    // are still listed.
    const std::vector<std::string> expected = {"BTN 0012.DBF", "BTN.DBF",      "BTN00000.DBF",
                                               "btn00001.dbf", "BTN00002.DBF", "BTN00009.DBF",
                                               "BTN12.DBF"};
    EXPECT_EQ(findSessionFiles(folder.folderText()), expected);
    // A trailing backslash ends the folder as well.
    EXPECT_EQ(findSessionFiles(folder.path().string() + "\\"), expected);

    // Without a trailing separator the pattern names files of the parent folder.
    EXPECT_TRUE(findSessionFiles(folder.path().string()).empty());
    EXPECT_TRUE(findSessionFiles(folder.folderText() + "missing/").empty());

    std::filesystem::current_path(folder.path());
    EXPECT_EQ(findSessionFiles(""), expected);
    EXPECT_EQ(findSessionFiles(".\\"), expected);
}

#ifndef _WIN32
// Permission bits and symbolic link loops: POSIX systems only.
// A folder that cannot be listed is a failure, never a folder without sessions; a folder that
// is not there holds none.
TEST(SessionFiles, aFolderThatCannotBeListedFails) {
    TempFolder folder;
    testing::writeSession(folder / "BTN00001.DBF", {testing::PressRecord{}});
    std::filesystem::create_directory(folder / "LOCKED");
    folder.writeBytes("LOCKED/BTN00001.DBF", "");
    std::filesystem::create_directory(folder / "OUTER");
    std::filesystem::create_directory(folder / "OUTER/INNER");
    // The link points to itself, so any lookup through it loops.
    std::filesystem::create_symlink("LOOP", folder / "LOOP");
    const auto noAccess = std::filesystem::perms::none;
    std::filesystem::permissions(folder / "LOCKED", noAccess);
    // Without rights on OUTER, INNER below it cannot be reached.
    std::filesystem::permissions(folder / "OUTER", noAccess);

    const std::string root = folder.folderText();
    // A missing folder or a path through a regular file yields no sessions rather than an error.
    // The root holds exactly one session file.
    const std::pair<std::string, std::string> cases[] = {
        {root + "LOCKED\\", "Cannot list the folder " + root + "LOCKED\\: Permission denied"},
        {root + "OUTER\\INNER\\",
         "Cannot list the folder " + root + "OUTER\\INNER\\: Permission denied"},
        {root + "LOOP\\",
         "Cannot list the folder " + root + "LOOP\\: Too many levels of symbolic links"},
        {root + "MISSING\\", "0"},
        {root + "BTN00001.DBF\\", "0"},
        {root, "1"},
    };
    for (const auto& [folderText, outcome] : cases) {
        SCOPED_TRACE(folderText);
        // Run without root's right to read any folder.
        const std::string result = testing::runUnprivileged([&folderText = folderText] {
            try {
                return std::to_string(findSessionFiles(folderText).size());
            } catch (const DbError& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(result, outcome);
    }
    // Rights are restored so the temporary folder can be removed.
    std::filesystem::permissions(folder / "LOCKED", std::filesystem::perms::owner_all);
    std::filesystem::permissions(folder / "OUTER", std::filesystem::perms::owner_all);
}
#endif

TEST(SessionFiles, skipsOnlyTheTwoReservedNamesExactly) {
    EXPECT_TRUE(isSkippedSessionFile("BTN.DBF"));
    EXPECT_TRUE(isSkippedSessionFile("BTN00000.DBF"));
    // The match is exact, letter case included.
    EXPECT_FALSE(isSkippedSessionFile("btn00000.dbf"));
    EXPECT_FALSE(isSkippedSessionFile("BTN00001.DBF"));
}

TEST(SessionFiles, sessionNumberReadsTheFiveCharactersAfterBtn) {
    // The five characters after BTN are read as an integer. A leading space is allowed, a minus
    // makes it negative, and $, 0x or x mark hex, so 1F gives 31.
    const std::pair<const char*, int> numbers[] = {
        {"BTN00012.DBF", 12}, {"BTN 0012.DBF", 12}, {"BTN-0012.DBF", -12},   {"BTN$001F.DBF", 31},
        {"BTN0x01F.DBF", 31}, {"BTNx001f.DBF", 31}, {"BTN99999.DBF", 99999},
    };
    for (const auto& [name, number] : numbers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sessionNumber(name), number);
    }
    // Exactly five characters are taken even when they run into the extension, as in 12.DB. A
    // trailing space fails where a leading one does not.
    const std::pair<const char*, const char*> errors[] = {
        {"BTN12.DBF", "'12.DB' is not a valid integer value"},
        {"BTN0012 .DBF", "'0012 ' is not a valid integer value"},
        {"BTN.DBF", "'.DBF' is not a valid integer value"},
        {"BTNABCDE.DBF", "'ABCDE' is not a valid integer value"},
    };
    for (const auto& [name, message] : errors) {
        SCOPED_TRACE(name);
        try {
            (void)sessionNumber(name);
            FAIL() << "converted";
        } catch (const DbError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(SessionFiles, wildcardQuestionMarksMayStandForNothingBeforeTheDot) {
    // Each ? may stand for nothing before the dot, but never for a dot and never for more than one
    // character.
    EXPECT_TRUE(matchesWildcard("BTN?????.DBF", "btn1.dbf"));
    EXPECT_TRUE(matchesWildcard("BTN?????.DBF", "BTN.DBF"));
    EXPECT_FALSE(matchesWildcard("BTN?????.DBF", "BTN1.2.DBF"));
    EXPECT_FALSE(matchesWildcard("BTN?????.DBF", "BTN123456.DBF"));
    EXPECT_TRUE(matchesWildcard("*.DBF", "a.b.DBF"));
}

}  // namespace
}  // namespace clavix
