// Borderless windows follow the pointer when pressed on their background.
#include "RecordingWnd.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QTest>
#include <QWindow>

namespace pexon::test {
namespace {

enum class PressOn { Background, Control, Page };

struct DragCase {
    const char* szName;
    PressOn where;
    bool bDragByBackground;
    bool bMoves;
};

// Test output names the row.
void PrintTo(const DragCase& row, std::ostream* pOut) { *pOut << row.szName; }

class DragTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragTest, PressMoveRelease) {
    const DragCase& c = GetParam();
    CRecordingDialog dialog;
    dialog.SetDragByBackground(c.bDragByBackground);
    dialog.setGeometry(100, 100, 300, 200);
    auto* pControl = new CRecordingWnd(&dialog);
    pControl->setGeometry(200, 20, 60, 30);
    // A page inside the window lets the main window be dragged through its parent.
    auto* pPage = new CRecordingWnd(&dialog);
    pPage->setGeometry(0, 100, 150, 100);
    pPage->onMessage = [pPage](std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) -> std::optional<std::intptr_t> {
        if (msg == WM_LBUTTONDOWN) {
            pPage->GetParentWnd()->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            return 0;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();

    const QPoint press = c.where == PressOn::Background ? QPoint(20, 20)
                         : c.where == PressOn::Control  ? QPoint(210, 30)
                                                        : QPoint(20, 150);
    const QPoint delta(50, 30);
    // Through the native window, as the window system delivers them: to the widget under
    // the pointer, which keeps the pointer until the release.
    QWindow* pNative = dialog.windowHandle();
    QTest::mousePress(pNative, Qt::LeftButton, {}, press);
    QCoreApplication::processEvents();  // the page's posted caption press
    QTest::mouseMove(pNative, press + delta);
    const QPoint afterMove = dialog.pos();
    // The same screen point, wherever the window is now.
    QTest::mouseRelease(pNative, Qt::LeftButton, {}, start + press + delta - dialog.pos());
    QCoreApplication::processEvents();

    EXPECT_EQ(afterMove, c.bMoves ? start + delta : start);
    EXPECT_EQ(dialog.pos(), afterMove) << "the release ends the move where it is";
    if (c.where == PressOn::Control) {
        EXPECT_EQ(pControl->Messages(WM_LBUTTONDOWN).size(), 1u);
        EXPECT_TRUE(dialog.Messages(WM_LBUTTONDOWN).empty());
    }

    // After the move the window takes presses as before.
    dialog.received.clear();
    QTest::mouseClick(pNative, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dialog.Messages(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(dialog.Messages(WM_LBUTTONUP).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Drag, DragTest,
    testing::Values(DragCase{"Background", PressOn::Background, true, true},
                    DragCase{"Control", PressOn::Control, true, false},
                    DragCase{"PagePostsCaptionPress", PressOn::Page, true, true},
                    DragCase{"BackgroundOfAFixedWindow", PressOn::Background, false, false},
                    DragCase{"PageOfAFixedWindow", PressOn::Page, false, true}),
    [](const testing::TestParamInfo<DragCase>& row) { return row.param.szName; });

}  // namespace
}  // namespace pexon::test
