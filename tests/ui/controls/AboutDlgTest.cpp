// CAboutDlg: where it opens, how it looks, and that only its close button closes it.
#include "ControlsTest.h"

#include "ui/controls/AboutDlg.h"

#include <QCoreApplication>
#include <QTimer>

#include <ostream>

namespace pexon::test {
namespace {

struct PlaceCase {
    const char* szName;
    QRect parentFrame;
    QRect screen;
    QPoint at;
};
void PrintTo(const PlaceCase& row, std::ostream* pOut) { *pOut << row.szName; }

class AboutPlaceTest : public testing::TestWithParam<PlaceCase> {};

// PlaceFor gets only the two rectangles and returns the dialog's top-left corner. This lets
// placement be checked without opening a window.
TEST_P(AboutPlaceTest, CentredOnParentElseScreenElseCorner) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(CAboutDlg::PlaceFor(c.parentFrame, c.screen), c.at);
}

// The rows trace three cases. On_parent: the parent's centre is (100 + 400, 100 + 300) = (500,
// 400), and taking off (175, 150) gives (325, 250). Parent_at_screen_edge: the same sum gives
// (1825, 900), but the dialog would then reach x = 2175, past 1920, so it falls back to the
// screen's centre: (960 − 175, 540 − 150) = (785, 390). Screen_too_small: the screen cannot hold
// 350 × 300, so the dialog goes to (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Places, AboutPlaceTest,
    testing::Values(
        // 350 × 300: half is (175, 150).
        PlaceCase{"on_parent", {100, 100, 800, 600}, {0, 0, 1920, 1080}, {325, 250}},
        PlaceCase{"parent_at_screen_edge", {1800, 900, 400, 300}, {0, 0, 1920, 1080}, {785, 390}},
        PlaceCase{"no_parent", {}, {0, 0, 1920, 1080}, {785, 390}},
        PlaceCase{"screen_too_small", {0, 0, 200, 100}, {0, 0, 300, 200}, {10, 10}}),
    [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.szName); });

class AboutDlgTest : public ControlsTest {};

TEST_F(AboutDlgTest, KeysAreSwallowedAndTheCloseButtonEndsIt) {
    CAboutDlg dlg;
    bool bOpenAfterKeys = false;
    QImage shot;
    // DoModal blocks until the dialog closes, so a zero-delay timer is how the keys and the click
    // reach the dialog while its modal loop runs.
    QTimer::singleShot(0, [&] {
        for (const auto key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1}) {
            QTest::keyClick(&dlg, key);
        }
        QCoreApplication::processEvents();
        // This is read inside the loop because once DoModal has returned the dialog is no longer
        // modal.
        bOpenAfterKeys = dlg.IsModalRunning() && dlg.isVisible();
        shot = Shot(dlg);
        // The close button at (width − 36, 10).
        QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(350 - 36 + 8, 16));
    });
    // Only the close-button click may end the loop, and it must end it with IDCANCEL. None of the
    // four keys before it did, as bOpenAfterKeys shows.
    EXPECT_EQ(dlg.DoModal(parent.get()), IDCANCEL);
    EXPECT_TRUE(bOpenAfterKeys);
    // This is an ASSERT so that the pixel reads below never index outside a grab of the wrong
    // size.
    ASSERT_EQ(shot.size(), QSize(350, 300));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0x50, 0x50, 0x50));
    EXPECT_EQ(shot.pixelColor(200, 260), QColor(0x14, 0x14, 0x14));
}

}  // namespace
}  // namespace pexon::test
