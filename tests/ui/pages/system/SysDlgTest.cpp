// The system page: the profile's desktop mouse settings shown on its sliders and boxes, every
// committed change stored (and applied with ApplyNow), nothing stored while a thumb is
// dragged, and a slider that cannot show the profile's value never writing its own.
#include "ui/pages/system/SysDlg.h"

#include "PopPageFixture.h"
#include "tests/ui/main/UserSteps.h"
#include "ui/controls/PngBtn.h"
#include "platform/Text.h"
#include "ui/controls/PngSlider.h"

namespace pexon::test {
namespace {

// Every test starts from a page loaded with sysParams {3, 550, 10, 1, 0}. The tests below show
// these to be wheel lines, double-click time, pointer speed, precision and trails. The request
// list is then cleared, so each test counts only its own requests.
class SysDlgTest : public PopPageTest {
protected:
    void SetUp() override {
        PopPageTest::SetUp();
        host.profile.ms.sysParams = {3, 550, 10, 1, 0};
        page = MakePage<CSysDlg>();
        page->LoadProfile();
        host.requests.clear();
    }
    void TearDown() override {
        // The page is destroyed first, while main, the window it was made on, still exists.
        page.reset();
        PopPageTest::TearDown();
    }

    SysMouseParams& Params() { return host.profile.ms.sysParams; }
    // A click on the slider's track where position nPos lies (the slider commits it).
    void ClickPosition(int nSliderId, int nPos) {
        CPngSliderBar* pBar = page->Slider(nSliderId);
        // PixelOf gives the track x of position nPos, and the click lands at half the bar's
        // height.
        ClickAt(pBar, QPoint(pBar->Thumb().PixelOf(nPos), pBar->height() / 2));
    }
    void ClickBox(int nId) {
        CPngBtn* pBox = page->CheckBox(nId);
        ClickAt(pBox, QPoint(5, 5));
    }

    std::unique_ptr<CSysDlg> page;
};

TEST_F(SysDlgTest, ShowsTheProfile) {
    // Speed 20 is position 11 and double-click time 340 is position 3; wheel -1 has no position,
    // so that slider keeps the 3 from SetUp while its label reads -1.
    Params() = {-1, 340, 20, 0, 0};
    page->LoadProfile();
    EXPECT_FALSE(page->CheckBox(kPrecisionCheckId)->IsTicked());
    EXPECT_TRUE(page->CheckBox(kOneScreenCheckId)->IsTicked());
    EXPECT_EQ(page->Slider(kSpeedSliderId)->Thumb().GetPos(), 11);
    EXPECT_EQ(page->Slider(kDoubleClickSliderId)->Thumb().GetPos(), 3);
    EXPECT_EQ(page->Slider(kWheelSliderId)->Thumb().GetPos(), 3) << "-1 leaves the wheel slider where it was";
    EXPECT_EQ(page->Label(kSpeedSliderId), u"20");
    EXPECT_EQ(page->Label(kWheelSliderId), u"-1");
    EXPECT_EQ(page->Label(kDoubleClickSliderId), u"340");

    // Speed 1 is position 1, double-click time 830 is position 10, and wheel lines map straight to
    // positions.
    Params() = {7, 830, 1, 1, 0};
    page->LoadProfile();
    EXPECT_TRUE(page->CheckBox(kPrecisionCheckId)->IsTicked());
    EXPECT_FALSE(page->CheckBox(kOneScreenCheckId)->IsTicked());
    EXPECT_EQ(page->Slider(kSpeedSliderId)->Thumb().GetPos(), 1);
    EXPECT_EQ(page->Slider(kWheelSliderId)->Thumb().GetPos(), 7);
    EXPECT_EQ(page->Slider(kDoubleClickSliderId)->Thumb().GetPos(), 10);
}

struct SliderCase {
    const char* szName;
    int nSliderId;
    int nPos;
    int nStored;  // what the profile then holds for that slider
};
// Lets gtest name a failing case by its szName.
void PrintTo(const SliderCase& c, std::ostream* pOut) { *pOut << c.szName; }

class SysSliders : public SysDlgTest, public testing::WithParamInterface<SliderCase> {};

// A click on a track commits the position's value: stored, labelled, applied.
TEST_P(SysSliders, ACommittedPositionStoresItsValue) {
    const SliderCase& c = GetParam();
    ClickPosition(c.nSliderId, c.nPos);
    // Picks the profile field that the given slider stores into.
    const int32_t nStored = c.nSliderId == kSpeedSliderId       ? Params().pointerSpeed
                            : c.nSliderId == kDoubleClickSliderId ? Params().doubleClickTime
                                                                  : Params().wheelLines;
    EXPECT_EQ(nStored, c.nStored);
    EXPECT_EQ(page->Label(c.nSliderId), FormatU16("%d", c.nStored));
    // Each click must give exactly one accepted request, for the mouse with APPLY_SYSTEM.
    ASSERT_EQ(host.Accepted().size(), 1u);
    EXPECT_EQ(host.Accepted()[0], std::pair(DeviceFamily::Mouse, APPLY_SYSTEM));
}

// Speed positions 1, 2, 3, 6, 8 and 11 give 1, 2, 4, 10, 14 and 20. Double-click time is 200 + 70
// * (position - 1), so position 10 gives 830. Wheel position n stores n lines.
INSTANTIATE_TEST_SUITE_P(
    Values, SysSliders,
    testing::Values(SliderCase{"speed_first", kSpeedSliderId, 1, 1},
                    SliderCase{"speed_second_is_2", kSpeedSliderId, 2, 2},
                    SliderCase{"speed_third_is_4", kSpeedSliderId, 3, 4},
                    SliderCase{"speed_end_is_20", kSpeedSliderId, 11, 20},
                    SliderCase{"double_click_first", kDoubleClickSliderId, 1, 200},
                    SliderCase{"double_click_end", kDoubleClickSliderId, 10, 830},
                    SliderCase{"wheel_lines", kWheelSliderId, 8, 8}),
    [](const testing::TestParamInfo<SliderCase>& row) { return std::string(row.param.szName); });

TEST_F(SysDlgTest, DraggingStoresNothingUntilTheThumbIsReleased) {
    CPngSliderBar* pBar = page->Slider(kSpeedSliderId);
    ASSERT_EQ(pBar->Thumb().GetPos(), 6);  // speed 10
    CPngSlider& thumb = pBar->Thumb();
    const QPoint grip = thumb.mapTo(main.get(), QPoint(thumb.width() / 2, thumb.height() / 2));
    // This is the pixel distance between two neighbouring thumb positions.
    const int nStep = thumb.PixelOf(7) - thumb.PixelOf(6);
    // The press, moves and release all go through main's native window, at the thumb's centre
    // mapped into main.
    Press(main.get(), grip);
    ASSERT_TRUE(thumb.IsDragging());
    for (int i = 1; i <= 4; ++i) {
        // Four half steps reach two positions to the right, and each move is processed before the
        // next.
        Move(main.get(), grip + QPoint(i * nStep / 2, 0));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Params().pointerSpeed, 10) << "nothing stored while dragging";
    EXPECT_TRUE(host.requests.empty());
    Release(main.get(), grip + QPoint(2 * nStep, 0));
    QCoreApplication::processEvents();
    // Released two steps to the right, the thumb is at position 8, which is speed 14.
    EXPECT_EQ(Params().pointerSpeed, 14);
    EXPECT_EQ(host.Accepted().size(), 1u);
}

TEST_F(SysDlgTest, OneScreenStoresMinusOneAndUntickingStoresTheSliderAgain) {
    ClickPosition(kWheelSliderId, 5);
    ASSERT_EQ(Params().wheelLines, 5);

    // Ticking one screen per notch stores -1 in place of the slider's 5.
    ClickBox(kOneScreenCheckId);
    EXPECT_TRUE(page->CheckBox(kOneScreenCheckId)->IsTicked());
    EXPECT_EQ(Params().wheelLines, -1);
    EXPECT_EQ(page->Label(kWheelSliderId), u"-1");
    // Moving the wheel slider meanwhile keeps one screen per notch.
    ClickPosition(kWheelSliderId, 9);
    EXPECT_EQ(Params().wheelLines, -1);

    // Unticking stores the slider's current 9, not the 5 stored before the box was ticked.
    ClickBox(kOneScreenCheckId);
    EXPECT_FALSE(page->CheckBox(kOneScreenCheckId)->IsTicked());
    EXPECT_EQ(Params().wheelLines, 9);
    EXPECT_EQ(page->Label(kWheelSliderId), u"9");
    // The four accepted requests are position 5, the tick, position 9 and the untick.
    EXPECT_EQ(host.Accepted().size(), 4u);

    // A profile that had one screen per notch: unticking stores what the slider shows.
    Params().wheelLines = -1;
    // Loading -1 leaves the wheel slider at 9, so unticking stores 9.
    page->LoadProfile();
    ClickBox(kOneScreenCheckId);
    EXPECT_EQ(Params().wheelLines, 9);
}

TEST_F(SysDlgTest, PrecisionFollowsItsBoxAndTrailsAreNeverTouched) {
    Params().pointerTrails = 7;
    // Precision is 1 from SetUp, so the first click unticks the box and stores 0.
    ClickBox(kPrecisionCheckId);
    EXPECT_EQ(Params().pointerPrecision, 0);
    ClickBox(kPrecisionCheckId);
    EXPECT_EQ(Params().pointerPrecision, 1);
    EXPECT_EQ(Params().pointerTrails, 7);
    EXPECT_EQ(host.Accepted().size(), 2u);

    // With ApplyNow off every change is still stored, but waits for the next Apply.
    host.applyNow = false;
    ClickBox(kPrecisionCheckId);
    EXPECT_EQ(Params().pointerPrecision, 0);
    // The request count stays at the 2 from the clicks above.
    EXPECT_EQ(host.requests.size(), 2u);
}

TEST_F(SysDlgTest, ValuesTheSlidersCannotShowStayInTheProfile) {
    // 300 is not 200 + 70k, and speed 3 falls between positions 2 and 3, whose values are 2 and 4;
    // the labels therefore show the raw numbers.
    Params() = {50, 300, 3, 1, 0};  // none of them on a slider
    page->LoadProfile();
    EXPECT_EQ(page->Label(kSpeedSliderId), u"3");
    EXPECT_EQ(page->Label(kWheelSliderId), u"50");

    // Another change on the page stores only what the user set.
    ClickBox(kPrecisionCheckId);
    // Only precision changes, and the values the sliders cannot show are not replaced by what the
    // sliders show.
    EXPECT_EQ(Params().pointerPrecision, 0);
    EXPECT_EQ(Params().pointerSpeed, 3);
    EXPECT_EQ(Params().doubleClickTime, 300);
    EXPECT_EQ(Params().wheelLines, 50);

    // The user's own choice on a slider replaces the profile's value.
    ClickPosition(kDoubleClickSliderId, 2);
    // Position 2 is 200 + 70 = 270, and speed stays at 3.
    EXPECT_EQ(Params().doubleClickTime, 270);
    EXPECT_EQ(Params().pointerSpeed, 3);
}

TEST_F(SysDlgTest, ARefusedChangeIsShownAndTheSliderShowsTheProfileAgain) {
    host.profile.profileId = 0;  // no profile is current: the host refuses every edit
    const SysMouseParams before = Params();
    std::u16string shown;
    bool bAsked = false;
    // WithUserSteps runs the click and answers the message dialog it raises through the second
    // function; bAsked reports whether that dialog appeared.
    WithUserSteps<int>(
        [&] {
            ClickPosition(kSpeedSliderId, 1);
            return 0;
        },
        [&](CMsgDlg& msg) {
            shown = msg.GetMessage();
            Click(msg.GetButton(kMsgFirstButtonId));
        },
        &bAsked);
    ASSERT_TRUE(bAsked) << "no message was shown";
    ASSERT_FALSE(host.edits.empty());
    // The message shown must be the host's refusal text for the last edit.
    EXPECT_EQ(Utf16ToUtf8(shown), Utf16ToUtf8(host.edits.back().refusal));
    // After the refusal the thumb is moved back to the profile's value.
    EXPECT_EQ(page->Slider(kSpeedSliderId)->Thumb().GetPos(), 6) << "back at speed 10";
    EXPECT_EQ(page->Label(kSpeedSliderId), u"10");
    EXPECT_EQ(Params().pointerSpeed, before.pointerSpeed);
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(SysDlgTest, LayoutAndScreenshot) {
    // The sliders stand 99 pixels apart (y = 50, 149 and 248), and each box sits 28 pixels below
    // the slider above it.
    EXPECT_EQ(page->geometry().size(), QSize(245, 300));
    EXPECT_EQ(page->Slider(kSpeedSliderId)->geometry(), QRect(20, 50, 185, 18));
    EXPECT_EQ(page->Slider(kWheelSliderId)->geometry(), QRect(20, 149, 185, 18));
    EXPECT_EQ(page->Slider(kDoubleClickSliderId)->geometry(), QRect(20, 248, 185, 18));
    EXPECT_EQ(page->CheckBox(kPrecisionCheckId)->geometry().topLeft(), QPoint(20, 78));
    EXPECT_EQ(page->CheckBox(kOneScreenCheckId)->geometry().topLeft(), QPoint(20, 177));
    const QImage picture = ShotOf(*page);
    EXPECT_GT(LightPixels(picture, QRect(20, 22, 200, 24)), 30) << "tc_sys_str1";
    // The speed label sits to the right of the speed slider: x = 215 is 20 + 185 + 10.
    EXPECT_GT(LightPixels(picture, QRect(215, 50, 30, 18)), 5) << "speed label";
    EXPECT_GT(LightPixels(picture, QRect(36, 175, 195, 13)), 20) << "tc_sys_str4";
    KeepScreenshot(picture, "system_page");
}

}  // namespace
}  // namespace pexon::test
