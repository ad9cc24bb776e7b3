/*
 * Tests PickList, a selector whose entries pair a shown text with a value. The tests cover setting
 * and reading the value, clearing, picking by typed prefix, Delete and Backspace, arrow keys, a
 * mouse choice from the popup, and the exited signal. The fixture puts the list and a line edit
 * into one window, so there is a second control that can take the focus. It also adds four
 * entries, one of them without a value. Tests that send keys call showFocused first, because the
 * keys go to the focused list inside the active window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "AppFixture.h"
#include "PickList.h"

namespace clavix {
namespace {

using testing::entryTexts;

// A window with the selector and one more control to move the focus to.
class PickListTest : public ::testing::Test {
protected:
    PickListTest() {
        auto* layout = new QVBoxLayout(&window);
        list = new PickList(&window);
        other = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->addEntry("Northcote", "NORTHCOTE\\");
        list->addEntry("Fitzroy", "FITZROY\\");
        // This entry has no value, so it is found, and its value read, by its text.
        list->addEntry("fitzroy north", "");
        list->addEntry("Carlton", "CARLTON\\");
    }

    void showFocused() {
        window.show();
        window.activateWindow();
        // Focus only holds inside the active window, so each key test stops here if the window
        // never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
    }

    void type(const QString& keys) { QTest::keyClicks(list, keys); }

    QWidget window;
    PickList* list;
    QLineEdit* other;
};

TEST_F(PickListTest, addsEntriesAtTheEndWithoutSelectingAny) {
    EXPECT_EQ(entryTexts(*list), QStringList({"Northcote", "Fitzroy", "fitzroy north", "Carlton"}));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->text(), "");
    EXPECT_EQ(list->value(), "");

    // Adding an entry keeps the current choice: Fitzroy is still shown after Brunswick is
    // appended.
    list->setValue("FITZROY\\");
    list->addEntry("Brunswick", "BRUNSWICK\\");
    EXPECT_EQ(list->text(), "Fitzroy");
}

TEST_F(PickListTest, setsTheValueExactlyWithoutRunningTheSelectHandler) {
    QSignalSpy spy(list, &PickList::selected);
    struct Case {
        QString value;
        QString text;
    };
    const std::vector<Case> cases = {
        {"FITZROY\\", "Fitzroy"},
        {"fitzroy\\", ""},                   // letter case counts
        {"fitzroy north", "fitzroy north"},  // an entry without value is found by its text
        {"Carlton", ""},                     // a shown text is no value
        {"", ""},
    };
    for (const Case& c : cases) {
        // Every case starts from Carlton being chosen, so an empty text shows that the value
        // cleared the choice rather than leaving the old one.
        list->setValue("CARLTON\\");
        list->setValue(c.value);
        EXPECT_EQ(list->text(), c.text) << c.value.toStdString();
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PickListTest, readsTheValueOfTheFirstEntryWithTheTextIgnoringCase) {
    // Two texts are now equal ignoring case. value() returns the value of the first entry with the
    // shown text, so choosing the second entry still reads "FITZROY\\".
    list->addEntry("FITZROY", "SECOND FITZROY\\");
    list->setValue("SECOND FITZROY\\");
    EXPECT_EQ(list->text(), "FITZROY");
    EXPECT_EQ(list->value(), "FITZROY\\");

    // An entry without a value reads as its text.
    list->setValue("fitzroy north");
    EXPECT_EQ(list->value(), "fitzroy north");
}

TEST_F(PickListTest, clearingRemovesEntriesAndText) {
    list->setValue("CARLTON\\");
    list->clearEntries();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->text(), "");
    EXPECT_EQ(list->value(), "");
}

TEST_F(PickListTest, typingPicksByPrefixHighlightsTheRestAndRunsNoHandler) {
    showFocused();
    QSignalSpy spy(list, &PickList::selected);

    type("f");
    EXPECT_EQ(list->text(), "Fitzroy");
    EXPECT_EQ(list->typedLength(), 1);

    // The typed text is now "fITZROY ", eight characters. Ignoring case, the first entry that
    // begins with it is "fitzroy north"; typedLength counts only the typed part, and the rest is
    // highlighted.
    type("ITZROY ");
    EXPECT_EQ(list->text(), "fitzroy north");
    EXPECT_EQ(list->typedLength(), 8);

    // No entry begins with "fitzroy nx": refused, nothing changes.
    type("x");
    EXPECT_EQ(list->text(), "fitzroy north");
    EXPECT_EQ(list->typedLength(), 8);

    // Backspace drops one typed character, leaving "fitzroy" (7). The first entry that begins with
    // that is Fitzroy, whose value is then read.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->text(), "Fitzroy");
    EXPECT_EQ(list->typedLength(), 7);

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list->value(), "FITZROY\\");
}

TEST_F(PickListTest, deleteEmptiesTheTextOnlyWhenAllOfItIsHighlighted) {
    showFocused();
    list->setValue("CARLTON\\");

    // After "c" only "arlton" is highlighted, so Delete leaves the text alone. Backspace takes the
    // typed length to zero, which highlights the whole text, and only then does Delete empty it
    // and drop the choice.
    type("c");
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->text(), "Carlton");

    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->text(), "");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->value(), "");
}

TEST_F(PickListTest, arrowKeysStepAndRunTheSelectHandler) {
    showFocused();
    QSignalSpy spy(list, &PickList::selected);

    // With nothing chosen, Down steps to the first entry. Each of the three steps emits selected
    // once.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->text(), "Northcote");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->text(), "Fitzroy");
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->text(), "Northcote");
    EXPECT_EQ(spy.count(), 3);

    // Nothing above the first entry: no step, no handler.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(PickListTest, aMouseChoiceInTheListRunsTheSelectHandler) {
    showFocused();
    QSignalSpy spy(list, &PickList::selected);
    list->showPopup();
    QAbstractItemView* popup = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    // Row 3 is Carlton, the fourth entry the fixture added.
    const QRect entry = popup->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, entry.center());

    EXPECT_EQ(list->text(), "Carlton");
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(PickListTest, exitsWhenTheFocusMovesToAnotherControlOfItsWindowOnly) {
    showFocused();
    QSignalSpy spy(list, &PickList::exited);

    // Activating another window takes the focus away without exited. Returning does not emit it
    // either. Only a focus move to the line edit in the same window emits it, once.
    QWidget otherWindow;
    otherWindow.show();
    otherWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
    EXPECT_EQ(spy.count(), 0);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(spy.count(), 0);

    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace clavix
