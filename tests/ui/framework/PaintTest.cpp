// Windows paint once per paint request, children over their parents, with alpha.
#include "ui/framework/VxDialog.h"
#include "ui/framework/VxWnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace pexon::test {
namespace {

// Counts each OnPaint call and hands the painter to draw, so a test can set what each window
// paints.
class CPaintingWnd : public CVxWnd {
public:
    using CVxWnd::CVxWnd;

    std::function<void(QPainter&)> draw;
    int nPaints = 0;

protected:
    void OnPaint(QPainter& dc) override {
        ++nPaints;
        if (draw) draw(dc);
    }
};

TEST(Painting, AChildPaintsOverItsParentOncePerPaint) {
    CPaintingWnd window;
    window.resize(120, 80);
    window.draw = [](QPainter& dc) {
        dc.fillRect(0, 0, 120, 80, QColor(255, 0, 0));
        dc.fillRect(10, 10, 20, 20, QColor(0, 0, 255, 128));
    };
    auto* pChild = new CPaintingWnd(&window);
    pChild->setGeometry(50, 50, 20, 20);
    pChild->draw = [](QPainter& dc) { dc.fillRect(0, 0, 5, 5, QColor(0, 255, 0)); };

    // grab paints the window and its child off screen without showing them; the ARGB32 conversion
    // gives the pixel reads below a fixed format.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    EXPECT_EQ(window.nPaints, 1);
    EXPECT_EQ(pChild->nPaints, 1);

    EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 0, 0));
    // Half-transparent blue over red, blended once.
    const QColor blend = shot.pixelColor(15, 15);
    // Alpha 128 of 255 over red: red 255 × 127/255 = 127, blue 128, green 0.
    EXPECT_NEAR(blend.red(), 127, 2);
    EXPECT_EQ(blend.green(), 0);
    EXPECT_NEAR(blend.blue(), 128, 2);
    // The child sits at 50,50, so window pixel 52,52 is child pixel 2,2 inside its 5 by 5 green
    // square.
    EXPECT_EQ(shot.pixelColor(52, 52), QColor(0, 255, 0));
    // Where the child draws nothing, its parent shows through.
    EXPECT_EQ(shot.pixelColor(65, 65), QColor(255, 0, 0));
}

TEST(Painting, NothingOfAChildsEarlierPaintRemains) {
    CPaintingWnd window;
    window.resize(40, 40);
    window.draw = [](QPainter& dc) { dc.fillRect(0, 0, 40, 40, QColor(255, 0, 0)); };
    auto* pChild = new CPaintingWnd(&window);
    pChild->setGeometry(10, 10, 20, 20);
    pChild->draw = [](QPainter& dc) { dc.fillRect(0, 0, 20, 20, QColor(0, 0, 255)); };
    EXPECT_EQ(window.grab().toImage().pixelColor(15, 15), QColor(0, 0, 255));

    pChild->draw = nullptr;  // the second paint draws nothing: nothing of the first remains
    EXPECT_EQ(window.grab().toImage().pixelColor(15, 15), QColor(255, 0, 0));
    // Two grabs, two paints of the child.
    EXPECT_EQ(pChild->nPaints, 2);
}

TEST(Painting, AShownWindowPaintsWhenInvalidated) {
    CPaintingWnd window;
    window.resize(30, 30);
    window.show();
    // The window must be on screen before counting; later counts start from whatever paints the
    // show caused.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.nPaints >= 1; }, 5000));
    const int nBefore = window.nPaints;
    // Invalidate only queues a paint, which arrives through the event loop that qWaitFor runs.
    window.Invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.nPaints > nBefore; }, 5000));
    const int nQueued = window.nPaints;
    window.UpdateWindow();  // at once
    // Exactly one more paint, with no wait needed.
    EXPECT_EQ(window.nPaints, nQueued + 1);
}

}  // namespace
}  // namespace pexon::test
