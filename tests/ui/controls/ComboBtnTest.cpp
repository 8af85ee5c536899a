// CComboBtn: item lists, selection, the drop-down's placement, and a choice made in the real
// drop-down reaching the page.
#include "ControlsTest.h"

#include "ui/controls/ComboBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/framework/MessageParams.h"

#include <QApplication>
#include <QCoreApplication>

#include <ostream>

namespace pexon::test {
namespace {

// Each test starts from combo 55 at (20, 20). List 0 holds four rates valued 8, 4, 2 and 1, and
// list 1 holds one item valued 77. Nothing is selected yet.
class ComboBtnTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Without the skin menu library no drop-down can open, so the test stops here.
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        combo = std::make_unique<CComboBtn>(parent.get());
        combo->Create({.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                       .nId = 55, .rc = QRect(20, 20, 0, 0)});
        ASSERT_TRUE(combo->IsCreated());
        combo->AddItem(0, u"125 Hz", 8);
        combo->AddItem(0, u"250 Hz", 4);
        combo->AddItem(0, u"500 Hz", 2);
        combo->AddItem(0, u"1000 Hz", 1);
        combo->AddItem(1, u"Other list", 77);
        // The messages sent while creating and filling the combo are dropped, so the checks count
        // only what the test itself causes.
        parent->received.clear();
    }
    void TearDown() override {
        // Any open drop-down is closed and its events are run before combo.reset(), so the closing
        // is handled while the combo still exists.
        CloseSkinmenu(kNoWindow);
        QCoreApplication::processEvents();
        combo.reset();
        ControlsTest::TearDown();
    }

    // The centre is in parent coordinates, which matches how Click delivers it through the
    // parent's native window. The processEvents that follows lets a drop-down finish opening.
    void ClickCombo() {
        Click(combo->geometry().center());
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CComboBtn> combo;
};

// AddItem returns 0 when it refuses and 1 when it accepts. List ids 4 and −1 are refused. A long
// name is cut to its first 19 characters. List 3 takes the long item plus the fourteen items of
// the loop, 15 in all, so a 16th is refused.
TEST_F(ComboBtnTest, ListsTakeAtMost15ItemsOf19Characters) {
    EXPECT_EQ(combo->AddItem(4, u"no such list", 1), 0);
    EXPECT_EQ(combo->AddItem(-1, u"no such list", 1), 0);
    EXPECT_EQ(combo->AddItem(3, u"An item name far longer than nineteen", 1), 1);
    EXPECT_EQ(combo->Items(3).back().name, u"An item name far lo");
    for (int i = 1; i < 15; ++i) {
        EXPECT_EQ(combo->AddItem(3, u"x", std::uint32_t(i)), 1);
    }
    EXPECT_EQ(combo->AddItem(3, u"16th", 99), 0);
    EXPECT_EQ(combo->Items(3).size(), 15u);
}

// Value 77 lives in list 1, so it is not found while list 0 is current. SelectByIndex(-1) clears
// the selection: the index becomes −1, the value 0xFFFFFFFF and the text empty.
TEST_F(ComboBtnTest, SelectionByIndexAndValue) {
    EXPECT_EQ(combo->SelectByValue(2), 1);
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(combo->GetText(), u"500 Hz");
    // A value that is not in the list leaves the selection as it was.
    EXPECT_EQ(combo->SelectByValue(77), 0);
    EXPECT_EQ(combo->GetSelectedValue(), 2u);
    EXPECT_EQ(combo->SelectByIndex(9), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(combo->SelectByIndex(-1), 1);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetSelectedValue(), 0xFFFFFFFFu);
    EXPECT_EQ(combo->GetText(), u"");
    combo->SetCurList(1);
    EXPECT_EQ(combo->SelectByValue(77), 1);
    EXPECT_EQ(combo->GetText(), u"Other list");
}

// 12345 is no value of list 0, so nothing reaches the parent and the value 8 stays selected. Value
// 1 does exist, so it selects "1000 Hz" and sends WM_COMMAND. Its wParam carries id 55 with a zero
// high word, and its lParam carries the combo's handle.
TEST_F(ComboBtnTest, MenuCommandSelectsAndTellsTheParentOnlyForKnownValues) {
    combo->SelectByValue(8);
    combo->SendMessage(WM_MENU_COMMAND, 12345, 0);
    EXPECT_TRUE(parent->Messages(WM_COMMAND).empty());
    EXPECT_EQ(combo->GetSelectedValue(), 8u);

    combo->SendMessage(WM_MENU_COMMAND, 1, 0);
    const auto commands = parent->Messages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MakeWParam(55, 0));
    EXPECT_EQ(commands[0].lParam, HandleToLParam(combo->GetSafeHwnd()));
    EXPECT_EQ(combo->GetSelectedValue(), 1u);
    EXPECT_EQ(combo->GetText(), u"1000 Hz");
}

TEST_F(ComboBtnTest, ChoiceInTheDropDownReachesTheParent) {
    // Bit n of the mask hides item n. Bit 1 here hides the second item.
    combo->SetHiddenMask(0b0010);  // hides "250 Hz"
    ClickCombo();
    QWidget* pMenu = QApplication::activePopupWidget();
    ASSERT_NE(pMenu, nullptr);
    // The menu is three rows of 25 px, so 75 high, and 189 − 4 = 185 wide. That makes the skin's
    // button 189 px wide, whatever the 0 × 0 size given to Create.
    EXPECT_EQ(pMenu->size(), QSize(189 - 4, 3 * 25)) << "three visible items, button width − 4";
    EXPECT_EQ(pMenu->pos(), combo->mapToGlobal(QPoint(2, combo->height())));
    EXPECT_TRUE(parent->Messages(WM_COMMAND).empty()) << "opening is no choice";

    // Second visible item: "500 Hz".
    QTest::mouseMove(pMenu->windowHandle(), QPoint(30, 37));
    // y = 37 falls in the second 25-px row (25–49). With "250 Hz" hidden that row is "500 Hz",
    // value 2. The move before the click puts the pointer on the row first.
    QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, QPoint(30, 37));
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->GetSelectedValue(), 2u);
    EXPECT_EQ(combo->GetText(), u"500 Hz");
    EXPECT_EQ(parent->Messages(WM_COMMAND).size(), 1u);
}

// An all-ones mask hides every item, and an unloaded library gives no menu either. In both cases
// no command reaches the parent and the selection stays at −1, since setup never selected
// anything.
TEST_F(ComboBtnTest, NothingOpensWithAllItemsHiddenOrWithoutTheLibrary) {
    combo->SetHiddenMask(0xFFFFFFFF);
    ClickCombo();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    combo->SetHiddenMask(0);
    UnloadSkinmenu();
    ClickCombo();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(parent->Messages(WM_COMMAND).empty());
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
}

struct PlaceCase {
    const char* szName;
    int nCount;
    int nScreenBottom;
    QPoint at;
};
void PrintTo(const PlaceCase& row, std::ostream* pOut) { *pOut << row.szName; }

class DropDownPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(DropDownPlaceTest, BelowUnlessItRunsOffTheScreen) {
    const PlaceCase& c = GetParam();
    // A 189 × 25 button at (100, 500) of the screen.
    EXPECT_EQ(CComboBtn::DropDownPos(QRect(100, 500, 189, 25), c.nCount, c.nScreenBottom), c.at);
}

// The button's bottom is at 525 and three rows are 75 px. A list ending at 600 still fits a screen
// bottom of 600. At 599 it does not fit, so the list goes above the button: 500 − 75 = 425.
// Fifteen rows are 375 px and would end at 900, past 800, so that list also goes above: 500 − 375
// = 125. x is always the button's 100 plus 2.
INSTANTIATE_TEST_SUITE_P(
    Places, DropDownPlaceTest,
    testing::Values(PlaceCase{"room_below", 3, 1000, {102, 525}},
                    PlaceCase{"exactly_fits", 3, 600, {102, 525}},
                    PlaceCase{"near_the_bottom", 3, 599, {102, 425}},
                    PlaceCase{"long_list", 15, 800, {102, 125}}),
    [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.szName); });

}  // namespace
}  // namespace pexon::test
