// How an entry is stored for a mouse button: the left-click guard over every key mode a change
// touches and the key-mode switch rule, on the reference mouse (10 buttons, three key modes,
// button 8 the locked key-mode switch).
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/TextTable.h"
#include "catalogue/MouseMatrix.h"
#include "profiles/edits/ButtonEdits.h"
#include "tests/profiles/edits/ReferenceProfile.h"

namespace pexon::test {
namespace {

class ButtonEdits : public ReferenceProfileTest {
protected:
    static bool SameKeys(const Profile& a, const Profile& b) {
        return std::memcmp(&a.ms.keys, &b.ms.keys, sizeof(a.ms.keys)) == 0;
    }
};

TEST_F(ButtonEdits, EveryKeyModeAChangeTouchesKeepsAShownLeftClick) {
    const ButtonLayout layout = CurrentButtonLayout();
    ASSERT_EQ(layout.nButtons, 10);
    ASSERT_EQ(layout.nModes, 3);
    const KeyEntry right = Entry(0x01000013);
    const KeyEntry left = Entry(0x01000011);
    const KeyEntry modeSwitch = Entry(0x080000AB);
    const std::u16string noLeftClick = Text("tc_ms12");
    struct Case {
        const char* name;
        std::function<void(Profile&)> prepare;
        int nMode, nButton;
        KeyEntry entry;
        std::u16string refusal;  // empty: stored
    };
    const Case cases[] = {
        {"the only left click", [](Profile&) {}, 0, 0, right, noLeftClick},
        {"another button", [](Profile&) {}, 0, 1, right, {}},
        {"a second left click frees the first", [](Profile& p) { p.ms.keys[0][2] = p.ms.keys[0][0]; }, 0, 0, right, {}},
        {"a mode without a left click takes only a left click",
         [&](Profile& p) { p.ms.keys[1][0] = right; }, 1, 3, right, noLeftClick},
        {"... which it takes", [&](Profile& p) { p.ms.keys[1][0] = right; }, 1, 3, left, {}},
        {"a left click on a hidden button does not count",
         [&](Profile& p) { p.ms.keys[0][12] = left; }, 0, 0, right, noLeftClick},
        // Mode 2 has a second left click, but the switch goes to button 1 in all three modes.
        {"the key-mode switch checks every mode", [&](Profile& p) { p.ms.keys[1][3] = left; }, 1, 0, modeSwitch,
         noLeftClick},
        {"... and is stored where every mode keeps one",
         [&](Profile& p) { for (auto& mode : p.ms.keys) mode[3] = left; }, 1, 0, modeSwitch, {}},
        {"a locked button", [](Profile&) {}, 0, 7, right, u"button 8 of this mouse cannot be given another function"},
        {"a hidden button", [](Profile&) {}, 0, 12, right, u"invalid button '13': the mouse has buttons 1 to 10"},
        {"no profile yet", [](Profile& p) { p.profileId = 0; }, 0, 1, right, u"there is no profile to change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile& p = *profile;
        LoadDefaults(p, ProfileBlock::Mouse);
        p.profileId = 0x123456;
        c.prepare(p);
        const auto before = std::make_unique<Profile>(p);
        const EditResult result = AssignToButton(p, layout, c.nMode, c.nButton, c.entry);
        EXPECT_EQ(Utf16ToUtf8(result.refusal), Utf16ToUtf8(c.refusal));
        if (result) {
            EXPECT_EQ(p.ms.keys[c.nMode][c.nButton].funid, c.entry.funid);
            EXPECT_EQ(result.applyFlags, APPLY_KEYS);
            EXPECT_EQ(result.block, ProfileBlock::Mouse);
        } else {
            EXPECT_TRUE(SameKeys(p, *before)) << "a refusal changes nothing";
        }
    }
}

TEST_F(ButtonEdits, TheKeyModeSwitchGoesToAllModesAndLeavesThemAllAgain) {
    const ButtonLayout layout = CurrentButtonLayout();
    Profile& p = *profile;
    // Button 6 (DPI up in modes 1 and 2, volume up in mode 3) becomes a key-mode switch.
    ASSERT_TRUE(AssignToButton(p, layout, 0, 5, Entry(0x080000AB)));
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(p.ms.keys[m][5].funid, 0x080000ABu) << "mode " << m;
        EXPECT_EQ(p.ms.keys[m][5].nMatrixIndex, 6) << "the button's slot";
    }
    // Replacing it in mode 2 gives modes 1 and 3 back their defaults; mode 2 gets the new one
    // (a DPI lock on the sensor's third step).
    ASSERT_TRUE(AssignToButton(p, layout, 1, 5, Entry(0x080000A6, 0, 3)));
    EXPECT_EQ(p.ms.keys[0][5].funid, gVar.ms.keyTable[0][5].funid);
    EXPECT_EQ(p.ms.keys[0][5].funid, 0x080000A8u);
    EXPECT_EQ(p.ms.keys[2][5].funid, 0x04000026u);
    EXPECT_EQ(p.ms.keys[1][5].funid, 0x080000A6u);
    EXPECT_EQ(p.ms.keys[1][5].dwParam, 3u);
    EXPECT_EQ(p.ms.keys[1][5].nMatrixIndex, 6);

    // Another function on a plain button changes its mode only.
    ASSERT_TRUE(AssignToButton(p, layout, 2, 4, Entry(0x04000028)));
    EXPECT_EQ(p.ms.keys[2][4].funid, 0x04000028u);
    EXPECT_EQ(p.ms.keys[0][4].funid, 0x01000015u);
    EXPECT_EQ(p.ms.keys[1][4].funid, gVar.ms.keyTable[1][4].funid);

    // The same function again is no change.
    const EditResult again = AssignToButton(p, layout, 2, 4, Entry(0x04000028));
    EXPECT_TRUE(again);
    EXPECT_FALSE(again.bChanged);
}

// The key-matrix report ends with a copy of the mouse's identity: where the slot codes reach
// the report's end, those last slots can hold no function. Slot k of key mode m takes bytes
// 1024 + (10m + k - 1) * 4 .. + 3; the identity takes the report's last six bytes.
TEST_F(ButtonEdits, SlotsTheIdentityCopyOverwritesTakeNoFunction) {
    struct Case {
        int nMsFw;
        std::vector<std::pair<int, int>> covered;  // (key mode from 0, slot 1..10)
    };
    const Case cases[] = {
        {3, {{0, 9}, {0, 10}}},  // 1064 bytes, one key mode: 1024 + 40 reaches the end
        {8, {}},                 // 1144 bytes, one key mode: 80 bytes to spare
        {7, {{2, 9}, {2, 10}}},  // 1144 bytes, three key modes: the last mode's last two slots
        {9, {{2, 9}, {2, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMsFw);
        const std::optional<MouseMatrixShape> shape = MouseMatrixShapeOf(c.nMsFw);
        ASSERT_TRUE(shape);
        std::vector<std::pair<int, int>> covered;
        for (int m = 0; m < 3; ++m) {
            for (int slot = 1; slot <= 10; ++slot) {
                if (SlotHoldsIdentity(*shape, m, slot)) covered.emplace_back(m, slot);
            }
        }
        EXPECT_EQ(covered, c.covered);
    }
    EXPECT_FALSE(MouseMatrixShapeOf(4));

    // On the reference mouse (firmware 7) buttons 9 and 10 sit in slots 9 and 10.
    const ButtonLayout layout = CurrentButtonLayout();
    EXPECT_TRUE(layout.HoldsIdentity(2, 8));
    EXPECT_TRUE(layout.HoldsIdentity(2, 9));
    EXPECT_FALSE(layout.HoldsIdentity(1, 8));
    EXPECT_FALSE(layout.HoldsIdentity(2, 7));
    Profile& p = *profile;
    const Profile before = p;
    const EditResult refused = AssignToButton(p, layout, 2, 8, Entry(0x01000013));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refusal, IdentitySlotReason(2, 8));
    // The key-mode switch would reach mode 3 too.
    EXPECT_FALSE(AssignToButton(p, layout, 0, 9, Entry(0x080000AB)));
    EXPECT_TRUE(SameKeys(p, before));
    // The same button in another mode takes a function.
    EXPECT_TRUE(AssignToButton(p, layout, 1, 8, Entry(0x01000013)));
}

}  // namespace
}  // namespace pexon::test
