// The skinned-menu library as the program loads it: loading, the item records, and what the
// owner hears back when an item is chosen or the menu is dismissed.
#include "ControlsTest.h"

#include "ui/controls/SkinMenu.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>

namespace pexon::test {
namespace {

// Each test starts with the library loaded from PEXON_TEST_SKINMENU and stops at once if that load
// fails, so the menu tests never run against a missing library.
class SkinMenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
    }
    void TearDown() override {
        // Closing with kNoWindow clears any menu a test left open, and the event pass lets that
        // popup go away before the base fixture tears down the owner window.
        CloseSkinmenu(kNoWindow);
        QCoreApplication::processEvents();
        ControlsTest::TearDown();
    }

    // The menu counts as open only while it is the application's active popup widget; null means
    // none is shown.
    static QWidget* OpenMenu() { return QApplication::activePopupWidget(); }

    // Rows are 25 pixels high and the menu 150 wide, so three items give the 150 by 75 size
    // checked below. The menu opens at the owner's local point (10, 10) in screen coordinates, and
    // nTag comes back with each chosen command. Here 1 means shown; the load test below gets 0
    // without a library.
    int Show(const std::vector<MenuItem>& items, int nTag = 5) {
        return ShowSkinmenu(parent->GetSafeHwnd(), 25, 150, parent->mapToGlobal(QPoint(10, 10)),
                            0xC8C8C8, 0xFFFFFF, 0x00A5FF, nTag, items);
    }

    // The pointer moves first so the row under it is lit before the click, all in menu-local
    // coordinates. The event pass then delivers what the menu posted to its owner.
    static void ClickMenu(QPoint at) {
        QWidget* pMenu = OpenMenu();
        ASSERT_NE(pMenu, nullptr);
        QTest::mouseMove(pMenu->windowHandle(), at);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // Three top-level items whose values, 100, 200 and 300, are what a chosen command carries in
    // wParam.
    const std::vector<MenuItem> kThree{{kMenuTopLevel, 100, u"First"},
                                       {kMenuTopLevel, 200, u"Second"},
                                       {kMenuTopLevel, 300, u"Third"}};
};

TEST_F(SkinMenuTest, ChoosingAnItemSendsOneCommandWithValueAndTag) {
    ASSERT_EQ(Show(kThree, 5), 1);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->size(), QSize(150, 75));
    parent->received.clear();
    // Row 1 spans y 25 to 49, so y 37 is the middle of "Second".
    ClickMenu(QPoint(40, 25 + 12));  // the second item
    const auto commands = parent->Messages(WM_MENU_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 200u);
    // lParam carries the tag 5 passed to Show.
    EXPECT_EQ(commands[0].lParam, 5);
    // Choosing an item also closes the menu.
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(SkinMenuTest, DismissingSendsNothing) {
    // Both ways out are checked in turn: Escape on the menu, and the owner closing it by its own
    // window handle.
    for (const bool bEscape : {true, false}) {
        ASSERT_EQ(Show(kThree), 1);
        QWidget* pMenu = OpenMenu();
        ASSERT_NE(pMenu, nullptr);
        parent->received.clear();
        if (bEscape) {
            QTest::keyClick(pMenu, Qt::Key_Escape);
        } else {
            CloseSkinmenu(parent->GetSafeHwnd());  // a click handler of the owner
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(OpenMenu(), nullptr);
        EXPECT_TRUE(parent->Messages(WM_MENU_COMMAND).empty());
    }
}

// A sub-item's first field is the index of its header in the list, so 1 points at "DPI", the
// second item.
TEST_F(SkinMenuTest, SubMenuOpensBesideItsHeaderItem) {
    const std::vector<MenuItem> items{{kMenuTopLevel, 1, u"Plain"},
                                      {kMenuTopLevel, 2, u"DPI"},
                                      {1, 10, u"DPI up"},
                                      {1, 11, u"DPI down"}};
    // The header is visited by pointing at it, or by pressing it (touch).
    for (const bool bPress : {false, true}) {
        ASSERT_EQ(Show(items), 1);
        QWidget* pMenu = OpenMenu();
        ASSERT_NE(pMenu, nullptr);
        // Room for the sub-items' column beside their header (row 1, two items).
        EXPECT_EQ(pMenu->size(), QSize(300, 75));
        parent->received.clear();
        if (bPress) {
            // Row 1 spans y 25 to 49; pressing there must open the sub-menu without posting a
            // command.
            ClickMenu(QPoint(40, 37));  // the header only opens its sub-menu
            EXPECT_TRUE(parent->Messages(WM_MENU_COMMAND).empty());
        } else {
            // From elsewhere first: a move to where the pointer already is is no move.
            QTest::mouseMove(pMenu->windowHandle(), QPoint(41, 5));
            // The pointer rests on the header, and that alone opens its sub-menu.
            QTest::mouseMove(pMenu->windowHandle(), QPoint(40, 37));
        }
        // The sub-column takes x 150 to 299 and starts level with its header at row 1. "DPI down"
        // is therefore row 2, y 50 to 74.
        ClickMenu(QPoint(190, 62));  // "DPI down", the second sub-item
        const auto commands = parent->Messages(WM_MENU_COMMAND);
        ASSERT_EQ(commands.size(), 1u) << "press " << bPress;
        EXPECT_EQ(commands[0].wParam, 11u);
    }
}

// From no selection, three Down presses walk First, Second, Third, and Return chooses Third (value
// 300).
TEST_F(SkinMenuTest, KeysChooseToo) {
    ASSERT_EQ(Show(kThree), 1);
    QWidget* pMenu = OpenMenu();
    ASSERT_NE(pMenu, nullptr);
    parent->received.clear();
    QTest::keyClick(pMenu, Qt::Key_Down);
    QTest::keyClick(pMenu, Qt::Key_Down);
    QTest::keyClick(pMenu, Qt::Key_Down);
    QTest::keyClick(pMenu, Qt::Key_Return);
    QCoreApplication::processEvents();
    const auto commands = parent->Messages(WM_MENU_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 300u);
}

// Needs no loaded library; BuildSkinmenuItems only turns items into fixed-size records.
TEST(SkinMenuRecords, TextsAreCutTo39AndItemsTo50) {
    const std::u16string longText(45, u'x');
    std::vector<MenuItem> items(60, MenuItem{kMenuTopLevel, 9, longText});
    items[1] = {0, 42, u"Sub"};
    const auto records = BuildSkinmenuItems(items);
    // The 60 items are cut to the first 50 records.
    ASSERT_EQ(records.size(), 50u);
    EXPECT_EQ(std::u16string(records[0].szText), std::u16string(39, u'x'));
    // 45 characters are cut to 39 and terminated at index 39.
    EXPECT_EQ(records[0].szText[39], u'\0');
    // kMenuTopLevel is stored in a record as 255, while a real parent index such as 0 is kept as
    // it is.
    EXPECT_EQ(records[0].nParent, 255u);
    EXPECT_EQ(records[1].nParent, 0u);
    EXPECT_EQ(records[1].nValue, 42u);
    EXPECT_EQ(std::u16string(records[1].szText), u"Sub");
}

// Nothing is loaded in SetUp. TearDown clears the variable and unloads, so each test starts with
// no library and no override.
class SkinMenuLoadTest : public ControlsTest {
protected:
    void TearDown() override {
        unsetenv("PEXON_SKINMENU");
        UnloadSkinmenu();
        ControlsTest::TearDown();
    }
};

TEST_F(SkinMenuLoadTest, AbsentOrIncompleteLibraryShowsNoMenus) {
    const std::vector<MenuItem> items{{kMenuTopLevel, 1, u"One"}};
    // One path that does not exist and one real library (the C math library) that lacks the menu's
    // functions; both must be refused.
    for (const char* szLibrary : {"/nonexistent/libskinmenu.so", "libm.so.6"}) {
        EXPECT_FALSE(LoadSkinmenu(szLibrary)) << szLibrary;
        EXPECT_FALSE(IsSkinmenuLoaded());
        // Without a library, showing returns 0 and opens no popup.
        EXPECT_EQ(ShowSkinmenu(parent->GetSafeHwnd(), 25, 100, QPoint(0, 0), 0, 0, 0, 0, items), 0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        CloseSkinmenu(parent->GetSafeHwnd());  // harmless without a library
    }
    // The ControlsTest record of message boxes stays empty: a failed load is silent.
    EXPECT_TRUE(boxes.empty()) << "nothing is reported to the user";
}

TEST_F(SkinMenuLoadTest, FoundThroughTheEnvironmentOrTheProgramFolder) {
    // The environment path wins even though the program folder does not exist.
    setenv("PEXON_SKINMENU", PEXON_TEST_SKINMENU, 1);
    gVar.ProgramFolder = "/nonexistent";
    EXPECT_TRUE(LoadSkinmenu());
    UnloadSkinmenu();
    EXPECT_FALSE(IsSkinmenuLoaded());
    unsetenv("PEXON_SKINMENU");
    // Without the variable, the library is looked up in the program folder, here the folder that
    // holds the test library.
    gVar.ProgramFolder = std::filesystem::path(PEXON_TEST_SKINMENU).parent_path();
    EXPECT_TRUE(LoadSkinmenu());
}

}  // namespace
}  // namespace pexon::test
