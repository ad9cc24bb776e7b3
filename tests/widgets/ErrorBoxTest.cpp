/*
 * Tests how failures reach the user. errorBoxText decides whether a full stop is added to a
 * message. errorMessageText decodes stored bytes that are not valid UTF-8. runHandler catches what
 * a handler throws and shows it in a message box. testing::ErrorBoxes records those boxes instead
 * of putting them on screen, so their caption, text, icon and buttons can be compared.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "AppFixture.h"
#include "DbError.h"
#include "ErrorBox.h"

namespace clavix {
namespace {

TEST(ErrorBoxText, appendsAFullStopOnlyAfterCharactersAboveIt) {
    // A full stop is added only when the last character's code is above the full stop's (46). "."
    // is 46, "!" is 33, ")" is 41 and a blank is 32, so those texts stay as they are. "/" (47), a
    // digit or a letter gets one, and empty text stays empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {"'12.DB' is not a valid integer value", "'12.DB' is not a valid integer value."},
        {"Already stopped.", "Already stopped."},
        {"", ""},
        {"Ends in a blank ", "Ends in a blank "},
        {"Exclaims!", "Exclaims!"},
        {"(bracketed)", "(bracketed)"},
        {"path/", "path/."},  // "/" is 47, just above the full stop
        {"ends in a digit 0", "ends in a digit 0."},
        {"File: .\\EMPLOYEE.DBF", "File: .\\EMPLOYEE.DBF."},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(errorBoxText(message), shown) << message.toStdString();
    }
}

TEST(ErrorBoxText, readsStoredFolderTextsAsWindows1252) {
    // The lone byte 0xE9 is not valid UTF-8, so it is read as the Windows-1252 é. Text that is
    // already valid UTF-8 is kept unchanged.
    EXPECT_EQ(errorMessageText("Unable to open table: Caf\xE9\\EMPLOYEE.DBF"),
              QString::fromUtf8("Unable to open table: Caf\xC3\xA9\\EMPLOYEE.DBF"));
    EXPECT_EQ(errorMessageText("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST(ErrorBox, showsTheErrorOfAHandlerWithTheTitleAnIconAndOneButton) {
    testing::ErrorBoxes boxes;
    bool after = false;
    runHandler([] { throw DbError("'12.DB' is not a valid integer value"); });
    // The second handler still runs, so a throw is caught inside runHandler and does not stop the
    // handlers after it.
    runHandler([&] { after = true; });

    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto& box = boxes.shown().front();
    EXPECT_EQ(box.caption, "Clavix for Tovan v16+");
    EXPECT_EQ(box.text, "'12.DB' is not a valid integer value.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(after);
}

TEST(ErrorBox, showsTheTableLayersLineBreakAsANewLine) {
    testing::ErrorBoxes boxes;
    runHandler(
        [] { throw DbError("Table, file or directory does not exist.\rFile: .\\EMPLOYEE.DBF"); });
    // The table layer's carriage return becomes a newline, and the full stop rule still applies to
    // the end of the whole text.
    EXPECT_EQ(boxes.texts(),
              QStringList{"Table, file or directory does not exist.\nFile: .\\EMPLOYEE.DBF."});
}

// The library's own text ("std::bad_alloc") means nothing to a user.
TEST(ErrorBox, saysInTheUsersWordsThatMemoryRanOut) {
    testing::ErrorBoxes boxes;
    // The sentence already ends in a full stop, so the box shows it unchanged.
    runHandler([] { throw std::bad_alloc(); });
    EXPECT_EQ(boxes.texts(),
              QStringList{"The command could not be finished: there is not enough memory for it."});
}

}  // namespace
}  // namespace clavix
