// The fire window: what it opens with, the key menu and key capture, the checks of OK in
// their order with their messages, and its picture.
#include "ui/pages/fire/FirekeyDlg.h"

#include "platform/PlainBox.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/main/UserSteps.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/main/KeyCapture.h"
#include "ui/main/LanguageKeyTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace pexon::test {
namespace {

// The function code that FireEntry stamps and that an accepted dialog is expected to hand back.
constexpr FunctionCode kFire = 0x080000A4;

// The key goes in bits 16–23, speed in 8–15 and count in 0–7. For example, FireEntry(1, 5, 0x41)
// gives dwParam 0x00410501. nMatrixIndex 4 is a marker that must survive OK.
KeyEntry FireEntry(std::uint8_t count, std::uint8_t speed, std::uint8_t key) {
    KeyEntry entry;
    entry.funid = kFire;
    entry.dwParam = (std::uint32_t(key) << 16) | (std::uint32_t(speed) << 8) | count;
    entry.nMatrixIndex = 4;
    return entry;
}

// The fire window that is open now, or null.
class FirekeyDlgTest : public testing::Test {
protected:
    // Each test starts from the test program folder with an empty image cache, a loaded skin menu
    // and empty capture memory. Plain boxes are redirected into boxes, and the previous handler is
    // kept for TearDown.
    void SetUp() override {
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        CSkin::Instance().ClearImages();
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        KeyCaptureMemory() = {};
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
        });
    }
    void TearDown() override {
        CloseSkinmenu(kNoWindow);
        // Processing events after closing the skin menu lets any deferred closes and deletes run
        // before the next test.
        QCoreApplication::processEvents();
        SetPlainBoxHandler(m_savedBox);
        CSkin::Instance().ClearImages();
    }

    // Opens the window and runs steps in it once it shows; returns DoModal's result. Steps
    // that leave the window open end it with kLeftOpen a few seconds later (a failure, never
    // a hang).
    std::intptr_t Run(CFirekeyDlg& dlg, const std::function<void(CFirekeyDlg&)>& steps) {
        // WithModalSteps sets bRan once the steps ran inside the shown window. If they never run,
        // the result alone would not show it.
        bool bRan = false;
        const std::intptr_t nResult =
            WithModalSteps<CFirekeyDlg, std::intptr_t>([&] { return dlg.DoModal(nullptr); }, steps, &bRan);
        EXPECT_TRUE(bRan) << "the fire window never showed";
        return nResult;
    }

    // Presses OK; returns the text of the message window that came up (answered with its OK),
    // or nothing when none came.
    static std::optional<std::u16string> PressOk(CFirekeyDlg& open) {
        // This stays empty when OK brings up no message window, for example when OK accepts and
        // closes the dialog.
        std::optional<std::u16string> shown;
        WithUserSteps<int>(
            [&] {
                Click(open.GetButton(kFireOkId));
                return 0;
            },
            [&](CMsgDlg& msg) {
                shown = msg.GetMessage();
                Click(msg.GetButton(kMsgFirstButtonId));
            });
        return shown;
    }

    static void SetBoxes(CFirekeyDlg& open, const char16_t* szSpeed, const char16_t* szCount) {
        // setText bypasses the boxes' typing filter, so values such as "12a" or "256" reach OK's
        // checks unchanged.
        open.GetSpeedEdit()->setText(QString::fromUtf16(szSpeed));
        open.GetCountEdit()->setText(QString::fromUtf16(szCount));
    }

    CProductLook look;
    CLanguageKeyTexts texts;
    std::vector<std::u16string> boxes;

private:
    PlainBoxHandler m_savedBox;
};

TEST_F(FirekeyDlgTest, OpensOnAFireButtonWithItsValuesAndOnAnyOtherWithTheDefaults) {
    // A fire entry opens with its own speed, count and key; 0xF0 shows as tc_click. The boxes
    // carry object names 131 and 132.
    CFirekeyDlg fire(FireEntry(3, 20, 0xF0), texts);
    Run(fire, [&](CFirekeyDlg& open) {
        EXPECT_EQ(open.GetSpeedEdit()->text(), "20");
        EXPECT_EQ(open.GetCountEdit()->text(), "3");
        EXPECT_EQ(open.GetKeyButton()->GetText(), texts.Text("tc_click"));
        EXPECT_EQ(open.GetSpeedEdit()->objectName(), "131");
        EXPECT_EQ(open.GetCountEdit()->objectName(), "132");
        Click(open.GetButton(kFireExitId));
    });

    KeyEntry other;
    other.funid = MakeFunid(kKindMouseButton, kMouseLeftClick);
    // As fire values this would be key 0xF0, speed 20, count 5. The dialog must instead open with
    // the defaults 5, 1 and 0x41.
    other.dwParam = 0x00F01405;  // a parameter of another function means nothing here
    CFirekeyDlg fresh(other, texts);
    Run(fresh, [&](CFirekeyDlg& open) {
        EXPECT_EQ(open.GetSpeedEdit()->text(), "5");
        EXPECT_EQ(open.GetCountEdit()->text(), "1");
        EXPECT_EQ(open.GetKeyButton()->GetText(), FireKeyText(0x41, texts));
        EXPECT_EQ(open.GetKey(), 0x41);
        Click(open.GetButton(kFireExitId));
    });
}

TEST_F(FirekeyDlgTest, OkHandsBackTheEntryWithTheFireFunctionAndNothingElseChanged) {
    KeyEntry given = FireEntry(1, 5, 0x41);
    given.dwMacroId = 77;
    CFirekeyDlg fire(given, texts);
    const std::intptr_t nResult = Run(fire, [&](CFirekeyDlg& open) {
        SetBoxes(open, u"200", u"0");
        // The key menu's item 5 sets key 0xF4, whose text is tc_back.
        open.SendMessage(WM_MENU_COMMAND, 5, 0);  // the menu's tc_back item
        EXPECT_EQ(open.GetKeyButton()->GetText(), texts.Text("tc_back"));
        EXPECT_EQ(PressOk(open), std::nullopt);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(fire.GetSpeed(), 200);
    EXPECT_EQ(fire.GetCount(), 0);
    EXPECT_EQ(fire.GetKey(), 0xF4);
    const KeyEntry result = fire.GetEntry();
    EXPECT_EQ(result.funid, kFire);
    // Worked value: 0xF4 << 16 | 200 (0xC8) << 8 | 0 = 0x00F4C800. funid is set to fire, while
    // dwMacroId and nMatrixIndex pass through unchanged.
    EXPECT_EQ(result.dwParam, 0x00F4C800u);
    EXPECT_EQ(result.dwMacroId, 77u);
    EXPECT_EQ(result.nMatrixIndex, 4);
}

TEST_F(FirekeyDlgTest, TheExitButtonCancelsAndTheEntryKeepsItsValues) {
    CFirekeyDlg fire(FireEntry(3, 20, 0xF0), texts);
    const std::intptr_t nResult = Run(fire, [&](CFirekeyDlg& open) {
        SetBoxes(open, u"99", u"9");
        Click(open.GetButton(kFireExitId));
    });
    EXPECT_EQ(nResult, IDCANCEL);
    // Exit returns IDCANCEL, and the entry keeps its packed value even though the boxes were
    // edited.
    EXPECT_EQ(fire.GetEntry().dwParam, FireEntry(3, 20, 0xF0).dwParam);
}

struct CheckCase {
    const char* szName;
    const char16_t* szSpeed;
    const char16_t* szCount;
    std::uint8_t key;
    // A null message means the row is accepted and OK closes the window.
    const char16_t* szMessage;  // null: accepted
};
// Gives gtest the row's name instead of a byte dump in failure output.
void PrintTo(const CheckCase& c, std::ostream* pOut) { *pOut << c.szName; }

class FireChecks : public FirekeyDlgTest, public testing::WithParamInterface<CheckCase> {};

// Each row through the real OK button: a refused one shows its message and keeps the
// window open, an accepted one closes it.
TEST_P(FireChecks, OkChecksSpeedThenCountThenKey) {
    const CheckCase& c = GetParam();
    // The check function is tried directly first. The same row then goes through the real OK
    // button, and both must agree.
    EXPECT_EQ(CheckFireValues(c.szSpeed, c.szCount, c.key),
              c.szMessage ? std::optional<std::u16string>(c.szMessage) : std::nullopt);

    CFirekeyDlg fire(FireEntry(1, 5, c.key), texts);
    const std::intptr_t nResult = Run(fire, [&](CFirekeyDlg& open) {
        SetBoxes(open, c.szSpeed, c.szCount);
        const std::optional<std::u16string> shown = PressOk(open);
        EXPECT_EQ(shown, c.szMessage ? std::optional<std::u16string>(c.szMessage) : std::nullopt);
        // A refused row leaves the window open, so Exit closes it, and the result is then
        // IDCANCEL.
        if (c.szMessage) {
            Click(open.GetButton(kFireExitId));  // still open after the message
        }
    });
    EXPECT_EQ(nResult, c.szMessage ? IDCANCEL : IDOK);
}

constexpr const char16_t* kBadSpeed = u"The value of speed is invalid";
constexpr const char16_t* kBadCount = u"The value of count is invalid";
constexpr const char16_t* kBadKey = u"The value of key is invalid";

// Speed must be 5 to 255 and count 0 to 255, given as digits only, and the key must be nonzero.
// The last two rows show that with several bad values, speed is reported before count and count
// before key.
INSTANTIATE_TEST_SUITE_P(
    Values, FireChecks,
    testing::Values(CheckCase{"speed_4", u"4", u"1", 0x41, kBadSpeed},
                    CheckCase{"speed_5", u"5", u"1", 0x41, nullptr},
                    CheckCase{"speed_255", u"255", u"1", 0x41, nullptr},
                    CheckCase{"speed_256", u"256", u"1", 0x41, kBadSpeed},
                    CheckCase{"speed_12a", u"12a", u"1", 0x41, kBadSpeed},
                    CheckCase{"speed_empty", u"", u"1", 0x41, kBadSpeed},
                    CheckCase{"count_0", u"20", u"0", 0x41, nullptr},
                    CheckCase{"count_255", u"20", u"255", 0x41, nullptr},
                    CheckCase{"count_256", u"20", u"256", 0x41, kBadCount},
                    CheckCase{"count_empty", u"20", u"", 0x41, kBadCount},
                    CheckCase{"key_0", u"20", u"3", 0, kBadKey},
                    CheckCase{"speed_before_count", u"4", u"256", 0, kBadSpeed},
                    CheckCase{"count_before_key", u"20", u"256", 0, kBadCount}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.szName); });

TEST_F(FirekeyDlgTest, TheBoxesTakeDigitsOnlyAsTheyAreTyped) {
    CFirekeyDlg fire(FireEntry(1, 5, 0x41), texts);
    Run(fire, [&](CFirekeyDlg& open) {
        CNumberEdit* pSpeed = open.GetSpeedEdit();
        pSpeed->clear();
        pSpeed->setFocus();
        // The filter drops the letter as it is typed and stops at three digits, so "12" plus "34"
        // gives "123".
        QTest::keyClicks(pSpeed, "12a");
        EXPECT_EQ(pSpeed->text(), "12");
        QTest::keyClicks(pSpeed, "34");
        EXPECT_EQ(pSpeed->text(), "123") << "three digits at most";
        Click(open.GetButton(kFireExitId));
    });
}

struct CaptureCase {
    const char* szName;
    // Key presses and releases, each written with a leading + or -.
    const char* szKeys;  // as PlayKeys plays them
    std::uint8_t key;    // the key afterwards (the window opened with 0xF0)
};
void PrintTo(const CaptureCase& c, std::ostream* pOut) { *pOut << c.szName; }

class FireCapture : public FirekeyDlgTest, public testing::WithParamInterface<CaptureCase> {};

// The key menu's Keystroke item opens key capture; one modifier held alone wins over the
// key, several modifiers change nothing.
TEST_P(FireCapture, CapturedKeysBecomeTheKeyToRepeat) {
    // The window opens with key 0xF0. The capture window from kFireMenuCapture must show tc_msg10,
    // take the played keys in its edit box and be closed with its first button.
    const CaptureCase& c = GetParam();
    CFirekeyDlg fire(FireEntry(1, 5, 0xF0), texts);
    Run(fire, [&](CFirekeyDlg& open) {
        bool bCaptureShown = false;
        WithUserSteps<int>(
            [&] {
                open.SendMessage(WM_MENU_COMMAND, kFireMenuCapture, 0);
                return 0;
            },
            [&](CMsgDlg& capture) {
                bCaptureShown = true;
                EXPECT_EQ(capture.GetMessage(), texts.Text("tc_msg10"));
                PlayKeys(capture.GetEditBox(), c.szKeys);
                Click(capture.GetButton(kMsgFirstButtonId));
            });
        EXPECT_TRUE(bCaptureShown);
        EXPECT_EQ(open.GetKeyButton()->GetText(), FireKeyText(c.key, texts));
        Click(open.GetButton(kFireExitId));
    });
    EXPECT_EQ(fire.GetKey(), c.key);
}

// A single held modifier wins over the key (Ctrl+A gives 0xA2). Two modifiers, or no keys at all,
// leave 0xF0 in place.
INSTANTIATE_TEST_SUITE_P(
    Keys, FireCapture,
    testing::Values(CaptureCase{"ctrl_a", "+LCtrl +A -A -LCtrl", 0xA2},
                    CaptureCase{"a", "+A -A", 0x41},
                    CaptureCase{"right_windows", "+RWin -RWin", 0x5C},
                    CaptureCase{"ctrl_shift", "+LCtrl +LShift -LShift -LCtrl", 0xF0},
                    CaptureCase{"right_alt_b", "+RAlt +B -B -RAlt", 0xA5},
                    CaptureCase{"nothing", "", 0xF0}),
    [](const testing::TestParamInfo<CaptureCase>& row) { return std::string(row.param.szName); });

TEST(FireKeyOfCaptureTest, EveryModifierAloneGivesItsOwnKey) {
    // Each row is one modifier bit in the low byte and the key it must give. The pressed key goes
    // in bits 8–15.
    const std::pair<std::uint8_t, std::uint8_t> rows[] = {{0x01, 0xA2}, {0x02, 0xA0}, {0x04, 0xA4}, {0x08, 0x5B},
                                                         {0x10, 0xA3}, {0x20, 0xA1}, {0x40, 0xA5}, {0x80, 0x5C}};
    for (const auto& [nBit, nKey] : rows) {
        EXPECT_EQ(FireKeyOfCapture(nBit | (0x41u << 8)), nKey) << int(nBit);
    }
    // With no modifier bit the key itself is taken. Two bits (0x11), or nothing at all, give no
    // key.
    EXPECT_EQ(FireKeyOfCapture(0x43u << 8), 0x43);
    EXPECT_EQ(FireKeyOfCapture(0x11u | (0x41u << 8)), std::nullopt);
    EXPECT_EQ(FireKeyOfCapture(0), std::nullopt);
}

TEST_F(FirekeyDlgTest, TheKeyMenuOffersKeystrokeThenTheMouseButtonsAndSetsTheChosenOne) {
    CFirekeyDlg fire(FireEntry(1, 5, 0x41), texts);
    Run(fire, [&](CFirekeyDlg& open) {
        CPngBtn* pKey = open.GetKeyButton();
        Click(pKey);
        QCoreApplication::processEvents();
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        // The menu opens at the key button's bottom-left corner. Its eight items share its height
        // equally, so the middle of the third item is 2.5 item heights down.
        EXPECT_EQ(pMenu->pos(), pKey->mapToGlobal(QPoint(0, pKey->height())));
        const int nItemHeight = pMenu->height() / 8;
        ASSERT_GT(nItemHeight, 0);
        // The third item: tc_menu, the right button.
        const QPoint third(20, nItemHeight * 2 + nItemHeight / 2);
        QTest::mouseMove(pMenu->windowHandle(), third);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, third);
        QCoreApplication::processEvents();
        EXPECT_EQ(open.GetKey(), 0xF1);
        EXPECT_EQ(pKey->GetText(), texts.Text("tc_menu"));
        Click(open.GetButton(kFireExitId));
    });
}

TEST_F(FirekeyDlgTest, Screenshot) {
    CFirekeyDlg fire(FireEntry(3, 20, 0xF0), texts);
    Run(fire, [&](CFirekeyDlg& open) {
        const QImage picture = ShotOf(open);
        // The window is as large as its msg_nr.png background. The checks below pin the logo, the
        // three texts, the boxes, and OK at 122 and 42 pixels in from the right and bottom edges.
        EXPECT_EQ(picture.size(), CSkin::Instance().Image(u"msg_nr.png").size());
        // The logo at its place, the texts over the boxes in light pixels.
        EXPECT_GT(ShownFraction(picture, CSkin::Instance().Image(u"firekeylogo.png"), QPoint(35, 60)), 0.8);
        EXPECT_GT(LightPixels(picture, QRect(291, 60, 114, 30)), 20) << "tc_fire2";
        EXPECT_GT(LightPixels(picture, QRect(411, 60, 114, 30)), 20) << "tc_fire1";
        EXPECT_GT(LightPixels(picture, QRect(47, 125, 450, 20)), 40) << "tc_fire3";
        EXPECT_EQ(open.GetKeyButton()->geometry().topLeft(), QPoint(47, 90));
        EXPECT_EQ(open.GetSpeedEdit()->geometry(), QRect(290, 90, 70, 24));
        EXPECT_EQ(open.GetCountEdit()->geometry(), QRect(410, 90, 70, 24));
        EXPECT_EQ(open.GetButton(kFireOkId)->geometry().topLeft(),
                  QPoint(open.width() - 122, open.height() - 42));
        KeepScreenshot(picture, "firekey_dlg");
        Click(open.GetButton(kFireExitId));
    });
}

TEST_F(FirekeyDlgTest, WithoutItsBackgroundItSaysSoAndStillWorks) {
    // The temp-dir folder has no skin, so loading the background fails. That failure must raise
    // exactly one plain box naming msg_nr.png, while OK still accepts the unchanged entry.
    gVar.ProgramFolder = ::testing::TempDir() + "no-skin";
    CSkin::Instance().ClearImages();
    CFirekeyDlg fire(FireEntry(3, 20, 0xF0), texts);
    const std::intptr_t nResult = Run(fire, [&](CFirekeyDlg& open) { open.SendMessage(WM_COMMAND, kFireOkId, 0); });
    EXPECT_EQ(boxes.size(), 1u);
    // The empty check keeps a missing box from indexing an empty vector, so the expectation fails
    // instead.
    EXPECT_NE(boxes.empty() ? std::u16string::npos : boxes[0].find(u"msg_nr.png missed"), std::u16string::npos);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(fire.GetEntry().dwParam, FireEntry(3, 20, 0xF0).dwParam);
}

}  // namespace
}  // namespace pexon::test
