// Where the message window opens: on its parent, or on the screen when that would put it
// off screen.
#include "ui/main/MsgDlgLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pexon::test {
namespace {

// One row: an optional parent rectangle in screen coordinates, the screen size, and the origin
// expected for the fixed 525 × 200 window. A missing parent means the window is placed on the
// screen.
struct PlaceCase {
    const char* szName;
    std::optional<QRect> parent;
    QSize screen;
    QPoint expected;
};

// Failures name the row, not its bytes.
void PrintTo(const PlaceCase& c, std::ostream* pOut) { *pOut << c.szName; }

class MsgPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(MsgPlacement, FollowsTheParentOrTheScreen) {
    const PlaceCase& c = GetParam();
    // Every row uses the same 525 × 200 window, so only the parent and the screen change from row
    // to row.
    EXPECT_EQ(MsgDlgOrigin(c.parent, c.screen, QSize(525, 200)), c.expected);
}

// Off-screen parents fall back to the screen: (1920 - 525) / 2 = 697 and (1080 - 200) / 2 = 440. A
// screen offset of 0 or less is expected as 10. A width of 526 gives 0, so 10, and 500 gives -12,
// so 10. A width of 527 gives 1, and a parent-centred 0 stays 0.
INSTANTIATE_TEST_SUITE_P(
    PlacementRows, MsgPlacement,
    testing::Values(
        // (1024 - 525) / 2 = 249, (700 - 200) / 2 = 250, from the parent's corner.
        PlaceCase{"CentredOnTheParent", QRect(100, 50, 1024, 700), QSize(1920, 1080), QPoint(349, 300)},
        PlaceCase{"LeftEdgeOnTheScreenEdgeStays", QRect(0, 0, 525, 200), QSize(1920, 1080), QPoint(0, 0)},
        PlaceCase{"ParentLeftOfTheScreen", QRect(-900, 100, 1000, 600), QSize(1920, 1080), QPoint(697, 440)},
        PlaceCase{"ParentBelowTheScreen", QRect(100, 1000, 1000, 600), QSize(1920, 1080), QPoint(697, 440)},
        PlaceCase{"ParentRightOfTheScreen", QRect(2400, 100, 400, 300), QSize(1920, 1080), QPoint(697, 440)},
        PlaceCase{"NoParent", std::nullopt, QSize(1920, 1080), QPoint(697, 440)},
        PlaceCase{"ScreenNarrowerThanTheWindow", std::nullopt, QSize(500, 1080), QPoint(10, 440)},
        PlaceCase{"ScreenOnePixelWider", std::nullopt, QSize(526, 201), QPoint(10, 10)},
        PlaceCase{"ScreenTwoPixelsWider", std::nullopt, QSize(527, 202), QPoint(1, 1)}),
    [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.szName); });

}  // namespace
}  // namespace pexon::test
