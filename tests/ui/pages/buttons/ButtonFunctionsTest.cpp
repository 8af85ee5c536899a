// The function menu, the entries its commands make, and how an entry is stored for a button:
// the left-click guard over every key mode a change touches and the key-mode switch rule, on
// the reference mouse (10 buttons, three key modes, button 8 the locked key-mode switch).
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/pages/buttons/ButtonFunctions.h"

#include <algorithm>
#include <cstring>

namespace pexon::test {
namespace {

class ButtonFunctionsTest : public ButtonsTest {
protected:
    static std::vector<std::u16string> Texts(const std::vector<MenuItem>& items, std::uint32_t nParent) {
        std::vector<std::u16string> texts;
        for (const MenuItem& m : items) {
            if (m.nParent == nParent) texts.push_back(m.text);
        }
        return texts;
    }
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
        return kMenuTopLevel;
    }
    bool SameKeys(const Profile& a, const Profile& b) {
        return std::memcmp(&a.ms.keys, &b.ms.keys, sizeof(a.ms.keys)) == 0;
    }
};

TEST_F(ButtonFunctionsTest, TheMenuOffersTheFunctionsInItsOrder) {
    const std::vector<MenuItem> items = BuildFunctionMenu(CurrentMenuOptions(), host.Names());
    EXPECT_EQ(Commands(items, kMenuTopLevel),
              (std::vector<std::uint32_t>{0x01000011, 0x01000013, 0x01000012, 0x01000014, 0x01000015, 0x08000000,
                                          0x01000017, 0x04000000, 0x080000A4, 0x020000A1, 0x05000000, 0x080000A6,
                                          0x080000AE, 0x080000A2}));
    const std::vector<std::u16string> top = Texts(items, kMenuTopLevel);
    EXPECT_EQ(top.front(), Text("tc_click"));
    EXPECT_EQ(top[11], Text("tc_snipe"));
    EXPECT_EQ(top.back(), Text("tc_key_off"));
    EXPECT_EQ(TopLevelCount(items), 14);

    EXPECT_EQ(Commands(items, IndexOf(items, 0x08000000)),
              (std::vector<std::uint32_t>{0x080000A8, 0x080000A9, 0x080000AA}));
    EXPECT_EQ(Commands(items, IndexOf(items, 0x04000000)),
              (std::vector<std::uint32_t>{0x04000021, 0x04000022, 0x04000025, 0x04000024, 0x04000023, 0x04000028,
                                          0x04000026, 0x04000027, 0x03000030, 0x03000031, 0x03000032, 0x03000034}));
    EXPECT_EQ(Texts(items, IndexOf(items, 0x04000000)).back(), Text("tc_kbmedia_main"));
    // SnipMenu=1,5,0,1,2,3,4 on the 0x3360 sensor: its first five steps.
    const std::uint32_t nLock = IndexOf(items, 0x080000A6);
    EXPECT_EQ(Texts(items, nLock), (std::vector<std::u16string>{u"500", u"800", u"1000", u"1200", u"1600"}));
    EXPECT_EQ(Commands(items, nLock),
              (std::vector<std::uint32_t>{0x080000A6, 0x080001A6, 0x080002A6, 0x080003A6, 0x080004A6}));
}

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
        EXPECT_EQ(IndexOf(items, 0x080000A6) != kMenuTopLevel, c.bLock);
        EXPECT_EQ(IndexOf(items, 0x080000AE) != kMenuTopLevel, c.bRgb);
        EXPECT_EQ(items[std::size_t(TopLevelCount(items) - 1)].nValue, 0x080000A2u) << "tc_key_off stays last";
        // No item is left that would store the first DPI-lock step on its own.
        const bool bLevelZero = std::any_of(items.begin(), items.end(), [](const MenuItem& m) { return m.nValue == 0x080000A6; });
        EXPECT_EQ(bLevelZero, c.bLock);
    }

    // A sensor without a DPI table offers no steps, so no DPI-lock item.
    gVar.pSensorCfg->sensorId = 0x1234;
    EXPECT_TRUE(CurrentMenuOptions().lockSteps.empty());
}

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
        SCOPED_TRACE(testing::Message() << std::hex << c.nCommand);
        EXPECT_EQ(NeedsOf(c.nCommand), c.needs);
        if (c.needs != CommandNeeds::Nothing) continue;
        const KeyEntry e = EntryOfCommand(c.nCommand);
        EXPECT_EQ(e.funid, c.funid);
        EXPECT_EQ(e.dwParam, c.dwParam);
    }

    // Captured combinations: byte 0 modifiers, byte 1 and 2 the keys.
    const KeyEntry withCtrl = EntryOfCombination(0x00004301);  // left Ctrl + C
    EXPECT_EQ(withCtrl.funid, 0x020000A1u);
    EXPECT_EQ(withCtrl.bModifier, 0x01);
    EXPECT_EQ(withCtrl.key1, 0x43);
    EXPECT_EQ(withCtrl.key2, 0);
    const KeyEntry plain = EntryOfCombination(0x00424100);  // A then B
    EXPECT_EQ(plain.funid, 0x020000A0u);
    EXPECT_EQ(plain.bModifier, 0);
    EXPECT_EQ(plain.key1, 0x41);
    EXPECT_EQ(plain.key2, 0x42);
    const KeyEntry ctrlAlone = EntryOfCombination(0x00000010);  // right Ctrl alone
    EXPECT_EQ(ctrlAlone.funid, 0x020000A1u);

    const KeyEntry macro = EntryOfMacro(0x00ABCDEF);
    EXPECT_EQ(macro.funid, 0x05000000u);
    EXPECT_EQ(macro.dwMacroId, 0x00ABCDEFu);

    KeyEntry fire;
    fire.funid = 0x01000011;
    fire.dwParam = 0xFF413205;  // byte 35 is not the fire window's
    fire.key1 = 9;
    const KeyEntry fired = EntryOfFire(fire);
    EXPECT_EQ(fired.funid, 0x080000A4u);
    EXPECT_EQ(fired.dwParam, 0x00413205u);
    EXPECT_EQ(fired.key1, 0);
}

TEST_F(ButtonFunctionsTest, EveryKeyModeAChangeTouchesKeepsAShownLeftClick) {
    const ButtonLayout layout = CurrentButtonLayout();
    ASSERT_EQ(layout.nButtons, 10);
    ASSERT_EQ(layout.nModes, 3);
    const KeyEntry right = EntryOfCommand(0x01000013);
    const KeyEntry left = EntryOfCommand(0x01000011);
    const KeyEntry modeSwitch = EntryOfCommand(0x080000AB);
    struct Case {
        const char* name;
        std::function<void(Profile&)> prepare;
        int nMode, nButton;
        KeyEntry entry;
        AssignResult result;
    };
    const Case cases[] = {
        {"the only left click", [](Profile&) {}, 0, 0, right, AssignResult::NoLeftClick},
        {"another button", [](Profile&) {}, 0, 1, right, AssignResult::Stored},
        {"a second left click frees the first", [](Profile& p) { p.ms.keys[0][2] = p.ms.keys[0][0]; }, 0, 0, right,
         AssignResult::Stored},
        {"a mode without a left click takes only a left click",
         [&](Profile& p) { p.ms.keys[1][0] = right; }, 1, 3, right, AssignResult::NoLeftClick},
        {"... which it takes", [&](Profile& p) { p.ms.keys[1][0] = right; }, 1, 3, left, AssignResult::Stored},
        {"a left click on a hidden button does not count",
         [&](Profile& p) { p.ms.keys[0][12] = left; }, 0, 0, right, AssignResult::NoLeftClick},
        // Mode 2 has a second left click, but the switch goes to button 1 in all three modes.
        {"the key-mode switch checks every mode", [&](Profile& p) { p.ms.keys[1][3] = left; }, 1, 0, modeSwitch,
         AssignResult::NoLeftClick},
        {"... and is stored where every mode keeps one",
         [&](Profile& p) { for (auto& mode : p.ms.keys) mode[3] = left; }, 1, 0, modeSwitch, AssignResult::Stored},
        {"a locked button", [](Profile&) {}, 0, 7, right, AssignResult::Locked},
        {"no profile yet", [](Profile& p) { p.profileId = 0; }, 0, 1, right, AssignResult::NoProfile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile& profile = host.profile;
        LoadDefaults(profile, ProfileBlock::Mouse);
        profile.profileId = 0x123456;
        c.prepare(profile);
        const Profile before = profile;
        EXPECT_EQ(AssignToButton(profile, layout, c.nMode, c.nButton, c.entry), c.result);
        if (c.result == AssignResult::Stored) {
            EXPECT_EQ(profile.ms.keys[c.nMode][c.nButton].funid, c.entry.funid);
        } else {
            EXPECT_TRUE(SameKeys(profile, before)) << "a refusal changes nothing";
        }
    }
}

TEST_F(ButtonFunctionsTest, TheKeyModeSwitchGoesToAllModesAndLeavesThemAllAgain) {
    const ButtonLayout layout = CurrentButtonLayout();
    Profile& p = host.profile;
    // Button 6 (DPI up in modes 1 and 2, volume up in mode 3) becomes a key-mode switch.
    ASSERT_EQ(AssignToButton(p, layout, 0, 5, EntryOfCommand(0x080000AB)), AssignResult::Stored);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(p.ms.keys[m][5].funid, 0x080000ABu) << "mode " << m;
        EXPECT_EQ(p.ms.keys[m][5].nMatrixIndex, 6) << "the button's slot";
    }
    // Replacing it in mode 2 gives modes 1 and 3 back their defaults; mode 2 gets the new one.
    ASSERT_EQ(AssignToButton(p, layout, 1, 5, EntryOfCommand(DpiLockCommand(2))), AssignResult::Stored);
    EXPECT_EQ(p.ms.keys[0][5].funid, gVar.ms.keyTable[0][5].funid);
    EXPECT_EQ(p.ms.keys[0][5].funid, 0x080000A8u);
    EXPECT_EQ(p.ms.keys[2][5].funid, 0x04000026u);
    EXPECT_EQ(p.ms.keys[1][5].funid, 0x080000A6u);
    EXPECT_EQ(p.ms.keys[1][5].dwParam, 3u);
    EXPECT_EQ(p.ms.keys[1][5].nMatrixIndex, 6);

    // Another function on a plain button changes its mode only.
    ASSERT_EQ(AssignToButton(p, layout, 2, 4, EntryOfCommand(0x04000028)), AssignResult::Stored);
    EXPECT_EQ(p.ms.keys[2][4].funid, 0x04000028u);
    EXPECT_EQ(p.ms.keys[0][4].funid, 0x01000015u);
    EXPECT_EQ(p.ms.keys[1][4].funid, gVar.ms.keyTable[1][4].funid);
}

}  // namespace
}  // namespace pexon::test
