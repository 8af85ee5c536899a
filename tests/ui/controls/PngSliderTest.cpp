// CPngSliderBar / CPngSlider: value tables, scale positions, clicks on the track, dragging
// the thumb, and laying positions evenly.
#include "ControlsTest.h"

#include "ui/controls/PngSlider.h"
#include "platform/Text.h"
#include "ui/controls/Skin.h"

#include <QCoreApplication>

#include <ostream>

namespace pexon::test {
namespace {

constexpr int kSliderId = 7;
// The track: 200 pixels long at (20, 100) of the parent, 18 high (the thumb's height).
const QRect kTrack(20, 100, 200, 18);

class PngSliderTest : public ControlsTest {
protected:
    // A horizontal slider on the general track with the skin's 18 × 18 thumb.
    void Make(CPngSliderBar& bar, int nMin, int nMax) {
        const QImage bkg = Solid({400, 300}, QColor(20, 20, 20));
        ASSERT_EQ(bar.CreateBar(CSkin::Instance().Image(u"slider2.png"), &bkg, nMin, nMax, kSliderId,
                                QPoint(0, 6), false, kTrack, kTrack),
                  1);
        Drain();
        parent->received.clear();
    }

    // The thumb posts to the track, which posts on to its parent: two rounds of the queue.
    static void Drain() {
        for (int nRound = 0; nRound < 3; ++nRound) {
            QCoreApplication::processEvents();
        }
    }
    std::vector<Received> Changed() {
        Drain();
        return parent->Messages(WM_SLIDER_CHANGED);
    }
    std::vector<Received> Tracking() {
        Drain();
        return parent->Messages(WM_SLIDER_TRACKING);
    }
    static std::vector<int> Values(const std::vector<Received>& messages) {
        std::vector<int> values;
        for (const Received& r : messages) {
            EXPECT_EQ(r.lParam, kSliderId);
            values.push_back(int(std::uint32_t(r.wParam)));
        }
        return values;
    }
};

TEST_F(PngSliderTest, ValueTableMapsValuesToPositions) {
    CPngSliderBar bar(parent.get());
    Make(bar, 1, 3);
    bar.SetValueTable({400, 800, 1600});

    bar.SetPos(800, true);
    EXPECT_EQ(bar.Thumb().GetPos(), 2);
    EXPECT_EQ(bar.GetValue(), 800);
    // Linear: 100 pixels a step; position 2 is one step in, the 18-pixel thumb centred on it.
    EXPECT_EQ(bar.Thumb().x(), 100 - 9);
    EXPECT_EQ(Values(Changed()), std::vector<int>{800});

    parent->received.clear();
    bar.SetPos(1000, true);  // not in the table
    EXPECT_EQ(bar.Thumb().GetPos(), 2);
    EXPECT_EQ(bar.Thumb().x(), 91);
    EXPECT_TRUE(Changed().empty());
}

TEST_F(PngSliderTest, OutOfRangePositionBecomesMin) {
    CPngSliderBar bar(parent.get());
    Make(bar, 0, 10);
    bar.SetPos(5, false);
    bar.SetPos(11, true);
    EXPECT_EQ(bar.Thumb().GetPos(), 0);
    EXPECT_EQ(Values(Changed()), std::vector<int>{0});
    EXPECT_TRUE(bar.Thumb().ScalePos().empty());
}

struct ClickCase {
    const char* szName;
    int nMin, nMax;
    std::vector<int> scale;
    int nClickX;  // along the track
    bool bNotifyOnClick;
    int nPos;
};
void PrintTo(const ClickCase& row, std::ostream* pOut) { *pOut << row.szName; }

class PngSliderClickTest : public PngSliderTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(PngSliderClickTest, ClickSelectsTheNearestPositionAndReportsItOnce) {
    const ClickCase& c = GetParam();
    CPngSliderBar bar(parent.get());
    Make(bar, c.nMin, c.nMax);
    bar.SetNotifyOnClick(c.bNotifyOnClick);
    if (!c.scale.empty()) {
        bar.SetScalePos(c.scale);
        bar.SetPos(c.nMin, false);  // onto its scale pixel, clear of the clicks
    }
    Click(kTrack.topLeft() + QPoint(c.nClickX, 9));
    EXPECT_EQ(bar.Thumb().GetPos(), c.nPos);
    EXPECT_EQ(Values(Changed()), std::vector<int>{c.nPos});
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, PngSliderClickTest,
    testing::Values(
        // Scale positions: the nearest centre, the higher one on a tie.
        ClickCase{"scale_tie_low", 1, 3, {15, 85, 155}, 50, false, 2},
        ClickCase{"scale_nearer_first", 1, 3, {15, 85, 155}, 49, false, 1},
        ClickCase{"scale_tie_high", 1, 3, {15, 85, 155}, 120, false, 3},
        ClickCase{"scale_nearer_second", 1, 3, {15, 85, 155}, 119, true, 2},
        ClickCase{"scale_before_first", 1, 3, {15, 85, 155}, 2, false, 1},
        ClickCase{"scale_end", 1, 3, {15, 85, 155}, 199, true, 3},
        // Linear, 0..10 on 200 pixels: 20 a step, the lower one on a tie.
        ClickCase{"linear_nearer_lower", 0, 10, {}, 29, false, 1},
        ClickCase{"linear_tie", 0, 10, {}, 30, false, 1},
        ClickCase{"linear_nearer_upper", 0, 10, {}, 31, true, 2},
        ClickCase{"linear_end", 0, 10, {}, 199, false, 10},
        // 0..3: steps of 200 div 3 = 66 pixels, so 100 lies nearer to 132 than to 66.
        ClickCase{"linear_rounded_step", 0, 3, {}, 100, false, 2}),
    [](const testing::TestParamInfo<ClickCase>& row) { return std::string(row.param.szName); });

TEST_F(PngSliderTest, LockedTrackIgnoresClicks) {
    CPngSliderBar bar(parent.get());
    Make(bar, 0, 10);
    bar.SetLocked(true);
    Click(kTrack.topLeft() + QPoint(150, 9));
    EXPECT_EQ(bar.Thumb().GetPos(), 0);
    EXPECT_TRUE(Changed().empty());
}

struct DragCase {
    const char* szName;
    int nDx;
    std::vector<int> tracking;
    int nCommitted;
    int nThumbX;
};
void PrintTo(const DragCase& row, std::ostream* pOut) { *pOut << row.szName; }

class PngSliderDragTest : public PngSliderTest, public testing::WithParamInterface<DragCase> {};

TEST_P(PngSliderDragTest, DragReportsCrossedPositionsAndCommitsOnRelease) {
    const DragCase& c = GetParam();
    CPngSliderBar bar(parent.get());
    Make(bar, 0, 10);  // 20 pixels a step; the thumb's centre starts at 0
    const QPoint grip = kTrack.topLeft() + QPoint(2, 9);  // on the thumb's visible half
    Press(grip);
    EXPECT_TRUE(bar.Thumb().IsDragging());
    for (int nStep = 1; nStep <= 5; ++nStep) {
        Move(grip + QPoint(c.nDx * nStep / 5, 0));
    }
    Release(grip + QPoint(c.nDx, 0));
    EXPECT_FALSE(bar.Thumb().IsDragging());
    EXPECT_EQ(Values(Tracking()), c.tracking);
    EXPECT_EQ(Values(Changed()), std::vector<int>{c.nCommitted});
    EXPECT_EQ(bar.Thumb().GetPos(), c.nCommitted);
    EXPECT_EQ(bar.Thumb().x(), c.nThumbX);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PngSliderDragTest,
    testing::Values(
        // The thumb starts at x = −9 and cannot leave the track: it first lands on 0.
        DragCase{"within_one_step", 5, {}, 0, -9},
        // The centre moves from 9 to 54 in steps of 9: over 10 (position 1 from there) and
        // 30 (position 2), and the release snaps it onto 40.
        DragCase{"across_two_steps", 45, {1, 2}, 2, 31},
        // Stopped at the track's end (thumb at 182, centre 191, nearer to 200 than to 180).
        DragCase{"past_the_end", 500, {5, 10}, 10, 191}),
    [](const testing::TestParamInfo<DragCase>& row) { return std::string(row.param.szName); });

// The DPI slider: dragging reports the DPI steps the positions stand for, not the positions.
TEST_F(PngSliderTest, DragWithAValueTableReportsTheTableValues) {
    CPngSliderBar bar(parent.get());
    Make(bar, 0, 10);
    bar.SetValueTable({100, 200, 400, 800, 1200, 1600, 2000, 2400, 3200, 4800, 6400});
    const QPoint grip = kTrack.topLeft() + QPoint(2, 9);
    Press(grip);
    for (int nStep = 1; nStep <= 5; ++nStep) {
        Move(grip + QPoint(45 * nStep / 5, 0));
    }
    Release(grip + QPoint(45, 0));
    // As in across_two_steps: positions 1 and 2 crossed, 2 committed.
    EXPECT_EQ(Values(Tracking()), (std::vector<int>{200, 400}));
    EXPECT_EQ(Values(Changed()), std::vector<int>{400});
    EXPECT_EQ(bar.GetValue(), 400);
}

TEST_F(PngSliderTest, ScaleCountNotMatchingTheRangeWarnsAndIsUsedAnyway) {
    CPngSliderBar bar(parent.get());
    Make(bar, 1, 3);
    bar.SetScalePos({30, 120});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].text, u"CPngSlider::SetScalePos  dwScale and Range unmatch!");
    EXPECT_EQ(bar.Thumb().ScalePos(), (std::vector<int>{30, 120}));

    std::vector<int> many(300);
    for (int i = 0; i < 300; ++i) many[std::size_t(i)] = i;
    bar.SetScalePos(many);
    EXPECT_EQ(bar.Thumb().ScalePos().size(), 250u);
}

TEST_F(PngSliderTest, MissingTrackImageFailsWithAMessage) {
    CPngSliderBar bar(parent.get());
    const auto missing = std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "no-such-bar.png";
    EXPECT_EQ(bar.Create(CSkin::Instance().Image(u"slider2.png"), nullptr, 0, 10, kSliderId, missing,
                         QPoint(0, 0), false, kTrack, kTrack),
              0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].text, u"File not exist: " + Utf8ToUtf16(missing.string()));
    EXPECT_FALSE(bar.isVisible());
}

struct SpreadCase {
    int nLength, nThumb, nCount;
    std::vector<int> scale;
};
void PrintTo(const SpreadCase& row, std::ostream* pOut) {
    *pOut << "L" << row.nLength << "_T" << row.nThumb << "_N" << row.nCount;
}

class AverageScaleTest : public testing::TestWithParam<SpreadCase> {};

TEST_P(AverageScaleTest, LaysPositionsEvenly) {
    const SpreadCase& c = GetParam();
    std::vector<int> scale;
    EXPECT_EQ(CPngSliderBar::average_scale_on_bar(scale, c.nLength, c.nThumb, c.nCount),
              int(c.scale.size()));
    EXPECT_EQ(scale, c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Spread, AverageScaleTest,
    testing::Values(
        SpreadCase{200, 20, 5, {10, 55, 100, 145, 190}},
        // 91 pixels over 3 gaps: 30 each and one left over, which goes to the first gap.
        SpreadCase{101, 10, 4, {5, 36, 66, 96}},
        SpreadCase{100, 30, 2, {15, 85}},
        // A thumb longer than the track: the second position would lie beyond the last.
        SpreadCase{10, 30, 3, {15}}));

}  // namespace
}  // namespace pexon::test
