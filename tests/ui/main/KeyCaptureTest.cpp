// Key capture: real key events from the keyboard, left and right modifiers by their key
// codes, turned into the combination the window returns and the name it shows.
#include "TestSkin.h"
#include "UserSteps.h"

#include "ui/controls/PngBtn.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/main/KeyCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QLineEdit>


namespace pexon::test {
namespace {

// Packs a combination as the window returns it: the modifier bits in the low byte, the first key
// in bits 8 to 15, the second in bits 16 to 23. Combo(0x01, 'A', 'B') is 0x01 | 0x41 << 8 | 0x42
// << 16 = 0x424101. The rows expect L-Ctrl 0x01, L-Shift 0x02, L-Alt 0x04, L-Win 0x08 and their
// right-hand keys at 0x10, 0x20, 0x40 and 0x80.
constexpr std::uint32_t Combo(std::uint8_t bModifier, std::uint8_t key1 = 0, std::uint8_t key2 = 0) {
    return std::uint32_t(bModifier) | (std::uint32_t(key1) << 8) | (std::uint32_t(key2) << 16);
}

// One row: szScript is played into the edit box, where "+" presses a key, "-" releases it and "*"
// repeats a held key. nCombination and shown are what the window must hold afterwards.
struct CaptureCase {
    const char* szName;
    bool bSingleKey;
    const char* szScript;
    std::uint32_t nCombination;
    std::u16string shown;  // what the edit box shows afterwards
};

// Failures name the row, not its bytes.
void PrintTo(const CaptureCase& c, std::ostream* pOut) { *pOut << c.szName; }

class KeyCapture : public testing::TestWithParam<CaptureCase> {
protected:
    // Clears the key remembered from an earlier window, because a remembered press makes the next
    // window ignore a repeat of that key (see TheLastKeyEventIsRememberedAcrossWindows).
    void SetUp() override { KeyCaptureMemory() = {}; }
    CTestSkin m_skin;
};

// Plays the row's keys into the open key-capture window, then closes it with the first button. The
// result must be IDOK with the row's combination and text.
TEST_P(KeyCapture, KeysBecomeTheCombinationTheWindowReturns) {
    const CaptureCase& c = GetParam();
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeKey);
    dlg.SetMessage(u"Press a key or a key combination");
    dlg.SetSingleKey(c.bSingleKey);
    std::u16string shown;
    bool bOpenAfterKeys = false;
    const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
        [&] { return dlg.DoModal(nullptr); },
        [&](CMsgDlg& open) {
            // The capture edit box must be read-only, so typed keys are not also written into it
            // as text.
            QLineEdit* pEdit = open.GetEditBox();
            ASSERT_NE(pEdit, nullptr);
            EXPECT_TRUE(pEdit->isReadOnly());
            PlayKeys(pEdit, c.szScript);
            // The text and visibility are read before the click, because the click ends the modal
            // loop.
            shown = pEdit->text().toStdU16String();
            bOpenAfterKeys = open.isVisible();
            Click(open.GetButton(kMsgFirstButtonId));
        });
    EXPECT_TRUE(bOpenAfterKeys) << "no key closes a key-capture window";
    EXPECT_EQ(nResult, IDOK);
    // Printed in hex, so each byte of a mismatch reads as one part of the combination.
    EXPECT_EQ(dlg.GetCombination(), c.nCombination) << std::hex << dlg.GetCombination();
    EXPECT_EQ(shown, c.shown);
}

// The rows as they expect them: left and right of a kind are separate bits but one part. L-Ctrl +
// A + B fills a combination, so a further key starts a new one. Three modifier kinds plus a key
// also start anew with the key. Without modifiers a third key is dropped. In single-key mode only
// the last key or lone modifier stays. The last argument names each case by szName.
INSTANTIATE_TEST_SUITE_P(
    CaptureRows, KeyCapture,
    testing::Values(
        CaptureCase{"CtrlThenTwoKeys", false, "+LCtrl +A -A +B -B -LCtrl", Combo(0x01, 'A', 'B'), u"L-Ctrl + A + B"},
        CaptureCase{"AFourthPartStartsANewCombination", false, "+LCtrl +A -A +B -B +C -C -LCtrl",
                    Combo(0, 'C'), u"C"},
        CaptureCase{"ThreeModifiersFillACombination", false, "+LCtrl +LShift +LAlt +A", Combo(0, 'A'), u"A"},
        CaptureCase{"LeftAndRightOfAKindCountOnce", false, "+LShift +RShift +A -A +B",
                    Combo(0x22, 'A', 'B'), u"L-Shift + R-Shift + A + B"},
        CaptureCase{"RightCtrlByItsExtendedKey", false, "+RCtrl +A -A -RCtrl", Combo(0x10, 'A'), u"R-Ctrl + A"},
        CaptureCase{"LeftCtrl", false, "+LCtrl -LCtrl", Combo(0x01), u"L-Ctrl"},
        CaptureCase{"RightShiftByItsScanCode", false, "+RShift +F5 -F5 -RShift", Combo(0x20, VK_F1 + 4),
                    u"R-Shift + F5"},
        CaptureCase{"LeftAndRightAlt", false, "+LAlt +RAlt +X", Combo(0x44, 'X'), u"L-Alt + R-Alt + X"},
        CaptureCase{"WindowsKeys", false, "+LWin -LWin +RWin -RWin", Combo(0x88), u"L-Win + R-Win"},
        CaptureCase{"AHeldKeyCountsOnce", false, "+LCtrl +A -A +B *B *B", Combo(0x01, 'A', 'B'),
                    u"L-Ctrl + A + B"},
        CaptureCase{"TheSameKeyAgainStaysTheFirstKey", false, "+A -A +A -A +B", Combo(0, 'A', 'B'), u"A + B"},
        CaptureCase{"AThirdKeyWithoutModifiersIsDropped", false, "+A -A +B -B +C", Combo(0, 'A', 'B'),
                    u"A + B"},
        CaptureCase{"EnterEscapeAndSpaceAreKeysToo", false, "+Esc -Esc +Enter -Enter",
                    Combo(0, VK_ESCAPE, VK_RETURN), u"Esc + Enter"},
        CaptureCase{"SingleKeyKeepsTheLastKey", true, "+LShift +A -A -LShift", Combo(0, 'A'), u"A"},
        CaptureCase{"SingleKeyKeepsALoneModifier", true, "+A -A +RShift -RShift", Combo(0x20), u"R-Shift"},
        CaptureCase{"NothingPressed", false, "", 0, u""}),
    [](const testing::TestParamInfo<CaptureCase>& row) { return std::string(row.param.szName); });

// Sends the window's key message directly. wParam carries the key code, and lParam is 0 for a
// press and 128 for a release. The expected result drops the repeat, the 5 and the 0x1234 code.
// L-Win stays after its release, so the combination is 0x08 | 0x40 with Q.
TEST(KeyCaptureWindow, CapturedKeyMessagesFromOutsideCountLikeKeys) {
    CTestSkin skin;
    KeyCaptureMemory() = {};
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeKey);
    const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
        [&] { return dlg.DoModal(nullptr); },
        [&](CMsgDlg& open) {
            open.SendMessage(WM_CAPTURED_KEY, VK_LWIN, 0);
            open.SendMessage(WM_CAPTURED_KEY, VK_LWIN, 0);  // repeated press
            open.SendMessage(WM_CAPTURED_KEY, VK_LWIN, 128);
            open.SendMessage(WM_CAPTURED_KEY, VK_SNAPSHOT, 5);    // neither press nor release
            open.SendMessage(WM_CAPTURED_KEY, 0x1234, 0);         // no key code
            open.SendMessage(WM_CAPTURED_KEY, VK_RMENU, 0);
            open.SendMessage(WM_CAPTURED_KEY, 'Q', 0);
            EXPECT_EQ(open.GetEditBox()->text().toStdU16String(), u"L-Win + R-Alt + Q");
            Click(open.GetButton(kMsgFirstButtonId));
        });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.GetCombination(), Combo(0x48, 'Q'));
}

TEST(KeyCaptureWindow, TheLastKeyEventIsRememberedAcrossWindows) {
    CTestSkin skin;
    KeyCaptureMemory() = {};
    // Opens one capture window, plays the script, accepts with the first button and returns what
    // the window captured.
    const auto capture = [](const char* szScript) {
        CMsgDlg dlg;
        dlg.SetMode(kMsgModeKey);
        WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(nullptr); },
                                     [&](CMsgDlg& open) {
                                         PlayKeys(open.GetEditBox(), szScript);
                                         Click(open.GetButton(kMsgFirstButtonId));
                                     });
        return dlg.GetCombination();
    };
    // The first window closes while Q is still held; its press is what the next window
    // remembers, so a repeat of it there does not count.
    EXPECT_EQ(capture("+Q"), Combo(0, 'Q'));
    // The remembered press of Q makes this repeat count for nothing, so the combination stays 0.
    EXPECT_EQ(capture("*Q"), 0u);
    // A release clears the remembered press, so the next press of Q counts again.
    EXPECT_EQ(capture("-Q +Q"), Combo(0, 'Q'));
}

TEST(KeyCaptureWindow, CancelClosesWithoutAResult) {
    CTestSkin skin;
    KeyCaptureMemory() = {};
    // Both the second button and the exit button must cancel. Keys pressed before, here Esc,
    // neither close the window nor turn the result into IDOK.
    for (const int nId : {kMsgSecondButtonId, kMsgExitButtonId}) {
        CMsgDlg dlg;
        dlg.SetMode(kMsgModeKey);
        const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
            [&] { return dlg.DoModal(nullptr); },
            [&](CMsgDlg& open) {
                PlayKeys(open.GetEditBox(), "+Esc -Esc");
                Click(open.GetButton(nId));
            });
        EXPECT_EQ(nResult, IDCANCEL) << nId;
    }
}

}  // namespace
}  // namespace pexon::test
