// The function menu and the entries its commands make, on the reference mouse (10 buttons,
// three key modes, button 8 the locked key-mode switch).
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/pages/buttons/ButtonFunctions.h"

#include <algorithm>

namespace pexon::test {
namespace {

// Adds helpers over the flat menu list, where a child names its parent by that parent's index in
// the list and a top-level item has kMenuTopLevel as its parent.
class ButtonFunctionsTest : public ButtonsTest {
protected:
    // Collects, in list order, the text of each item whose parent is nParent: kMenuTopLevel gives
    // the top-level row, and an item's index gives its submenu.
    static std::vector<std::u16string> Texts(const std::vector<MenuItem>& items, std::uint32_t nParent) {
        std::vector<std::u16string> texts;
        for (const MenuItem& m : items) {
            if (m.nParent == nParent) texts.push_back(m.text);
        }
        return texts;
    }
    // Same walk as Texts but keeps each item's command, so a whole menu level can be compared
    // against one expected list.
    static std::vector<std::uint32_t> Commands(const std::vector<MenuItem>& items, std::uint32_t nParent) {
        std::vector<std::uint32_t> commands;
        for (const MenuItem& m : items) {
            if (m.nParent == nParent) commands.push_back(m.nValue);
        }
        return commands;
    }
    // Index of the top-level item with this command.
    static std::uint32_t IndexOf(const std::vector<MenuItem>& items, std::uint32_t nCommand) {
        for (std::size_t n = 0; n < items.size(); ++n) {
            if (items[n].nParent == kMenuTopLevel && items[n].nValue == nCommand) return std::uint32_t(n);
        }
        // kMenuTopLevel also serves as the not-found answer, so callers test presence with !=
        // kMenuTopLevel, and Commands on a missing item returns the top level, not an empty list.
        return kMenuTopLevel;
    }
};

TEST_F(ButtonFunctionsTest, TheMenuOffersTheFunctionsInItsOrder) {
    // The options come from the fixture's reference catalogue, and the names come from the host's
    // program name sources over its macro list.
    const std::vector<MenuItem> items = BuildFunctionMenu(CurrentMenuOptions(), host.Names());
    EXPECT_EQ(Commands(items, kMenuTopLevel),
              (std::vector<std::uint32_t>{0x01000011, 0x01000013, 0x01000012, 0x01000014, 0x01000015, 0x08000000,
                                          0x01000017, 0x04000000, 0x080000A4, 0x020000A1, 0x05000000, 0x080000A6,
                                          0x080000AE, 0x080000A2}));
    const std::vector<std::u16string> top = Texts(items, kMenuTopLevel);
    EXPECT_EQ(top.front(), Text("tc_click"));
    // Index 11 holds 0x080000A6 in the list above, the item whose step submenu is checked at the
    // end of this test.
    EXPECT_EQ(top[11], Text("tc_snipe"));
    EXPECT_EQ(top.back(), Text("tc_key_off"));
    // Later tests find the last top-level item through TopLevelCount, so it must agree with the
    // fourteen commands listed.
    EXPECT_EQ(TopLevelCount(items), 14);

    // A submenu is read as the items whose parent is the index IndexOf found for its top-level
    // command.
    EXPECT_EQ(Commands(items, IndexOf(items, 0x08000000)),
              (std::vector<std::uint32_t>{0x080000A8, 0x080000A9, 0x080000AA}));
    EXPECT_EQ(Commands(items, IndexOf(items, 0x04000000)),
              (std::vector<std::uint32_t>{0x04000021, 0x04000022, 0x04000025, 0x04000024, 0x04000023, 0x04000028,
                                          0x04000026, 0x04000027, 0x03000030, 0x03000031, 0x03000032, 0x03000034}));
    // This submenu holds both 0x04 and 0x03 commands and ends on the tc_kbmedia_main item.
    EXPECT_EQ(Texts(items, IndexOf(items, 0x04000000)).back(), Text("tc_kbmedia_main"));
    // SnipMenu=1,5,0,1,2,3,4 on the 0x3360 sensor: its first five steps.
    const std::uint32_t nLock = IndexOf(items, 0x080000A6);
    // The steps are labelled with their DPI values as plain numbers, not with text keys.
    EXPECT_EQ(Texts(items, nLock), (std::vector<std::u16string>{u"500", u"800", u"1000", u"1200", u"1600"}));
    // Each step keeps 0x080000A6 and adds its step index times 0x100: step 3 is 0x080003A6, and
    // step 0 equals the bare lock command.
    EXPECT_EQ(Commands(items, nLock),
              (std::vector<std::uint32_t>{0x080000A6, 0x080001A6, 0x080002A6, 0x080003A6, 0x080004A6}));
}

// The first option field says whether a DPI lock is offered, the second gives its steps, and the
// third decides whether 0x080000AE is offered, which bRgb expects.
TEST_F(ButtonFunctionsTest, TheDpiLockItemIsLeftOutWithoutSteps) {
    struct Case {
        const char* name;
        FunctionMenuOptions options;
        bool bLock, bRgb;
    };
    const Case cases[] = {
        {"steps", {true, {2}, false}, true, false},
        {"no steps", {true, {}, true}, false, true},
        {"no DPI lock", {false, {2}, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MenuItem> items = BuildFunctionMenu(c.options, host.Names());
        // The lock item appears only when the options allow a lock and give at least one step, and
        // steps without the lock, as in the third case, are not enough.
        EXPECT_EQ(IndexOf(items, 0x080000A6) != kMenuTopLevel, c.bLock);
        EXPECT_EQ(IndexOf(items, 0x080000AE) != kMenuTopLevel, c.bRgb);
        // Whichever items are dropped, 0x080000A2 must stay the last top-level item.
        EXPECT_EQ(items[std::size_t(TopLevelCount(items) - 1)].nValue, 0x080000A2u) << "tc_key_off stays last";
        // No item is left that would store the first DPI-lock step on its own.
        const bool bLevelZero = std::any_of(items.begin(), items.end(), [](const MenuItem& m) { return m.nValue == 0x080000A6; });
        EXPECT_EQ(bLevelZero, c.bLock);
    }

    // A sensor without a DPI table offers no steps, so no DPI-lock item.
    gVar.pSensorCfg->sensorId = 0x1234;
    // With the sensor id changed, the fixture's own option builder must give no lock steps.
    EXPECT_TRUE(CurrentMenuOptions().lockSteps.empty());
}

// Each command first maps to what it needs, and only commands that need Nothing become entries at
// once, so the others are checked for their need alone.
TEST_F(ButtonFunctionsTest, CommandsBecomeEntries) {
    struct Case {
        std::uint32_t nCommand;
        CommandNeeds needs;
        std::uint32_t funid;
        std::uint32_t dwParam;
    };
    const Case cases[] = {
        {0x01000013, CommandNeeds::Nothing, 0x01000013, 0},
        {0x04000026, CommandNeeds::Nothing, 0x04000026, 0},
        {0x03000031, CommandNeeds::Nothing, 0x03000031, 0},
        {0x080000A2, CommandNeeds::Nothing, 0x080000A2, 0},
        // DPI-lock steps count from 1 on the mouse: the first step is parameter 1, never 0.
        {DpiLockCommand(0), CommandNeeds::Nothing, 0x080000A6, 1},
        {DpiLockCommand(4), CommandNeeds::Nothing, 0x080000A6, 5},
        {0x080000A4, CommandNeeds::FireSettings, 0, 0},
        {0x05000000, CommandNeeds::Macro, 0, 0},
        {0x020000A1, CommandNeeds::KeyCapture, 0, 0},
        {0x08000000, CommandNeeds::Ignore, 0, 0},
        {0x04000000, CommandNeeds::Ignore, 0, 0},
    };
    for (const Case& c : cases) {
        // The failure trace prints the command in hex, the form the cases are written in.
        SCOPED_TRACE(testing::Message() << std::hex << c.nCommand);
        EXPECT_EQ(NeedsOf(c.nCommand), c.needs);
        if (c.needs != CommandNeeds::Nothing) continue;
        const KeyEntry e = EntryOfCommand(c.nCommand);
        EXPECT_EQ(e.funid, c.funid);
        EXPECT_EQ(e.dwParam, c.dwParam);
    }

    // Captured combinations: byte 0 modifiers, byte 1 and 2 the keys.
    const KeyEntry withCtrl = EntryOfCombination(0x00004301);  // left Ctrl + C
    // A non-zero modifier byte gives the 0x020000A1 function, and a zero one gives 0x020000A0, as
    // the next combination shows.
    EXPECT_EQ(withCtrl.funid, 0x020000A1u);
    EXPECT_EQ(withCtrl.bModifier, 0x01);
    EXPECT_EQ(withCtrl.key1, 0x43);
    EXPECT_EQ(withCtrl.key2, 0);
    const KeyEntry plain = EntryOfCombination(0x00424100);  // A then B
    EXPECT_EQ(plain.funid, 0x020000A0u);
    EXPECT_EQ(plain.bModifier, 0);
    EXPECT_EQ(plain.key1, 0x41);
    EXPECT_EQ(plain.key2, 0x42);
    // A modifier with both key bytes zero still counts as a combination with modifiers.
    const KeyEntry ctrlAlone = EntryOfCombination(0x00000010);  // right Ctrl alone
    EXPECT_EQ(ctrlAlone.funid, 0x020000A1u);

    // The macro id is carried whole in dwMacroId under the 0x05000000 function.
    const KeyEntry macro = EntryOfMacro(0x00ABCDEF);
    EXPECT_EQ(macro.funid, 0x05000000u);
    EXPECT_EQ(macro.dwMacroId, 0x00ABCDEFu);

    KeyEntry fire;
    fire.funid = 0x01000011;
    fire.dwParam = 0xFF413205;  // byte 35 is not the fire window's
    fire.key1 = 9;
    // EntryOfFire sets the function to 0x080000A4 whatever the entry held, keeps dwParam's lower
    // three bytes (0xFF413205 becomes 0x00413205) and clears key1.
    const KeyEntry fired = EntryOfFire(fire);
    EXPECT_EQ(fired.funid, 0x080000A4u);
    EXPECT_EQ(fired.dwParam, 0x00413205u);
    EXPECT_EQ(fired.key1, 0);
}

}  // namespace
}  // namespace pexon::test
