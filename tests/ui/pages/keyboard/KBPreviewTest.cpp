// The keyboard picture animating a lighting preview, with the reference keyboard on the offscreen
// platform: what a handed-over record lights at once, timer 122 and its pauses (key-assignment
// mode, a modal window, the picture hidden), the effects without a record, a keyboard too large
// for a preview, repaints of the changed keys only, and a few frames of the ring wave to look at.
#include "preview/KeyboardPreview.h"
#include "tests/preview/ReplayRandom.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/pages/keyboard/KBColorDlgFixture.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <memory>
#include <string>

namespace pexon::test {
namespace {

constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00;

KeyboardPreview Build(int e, int b, int s, ColorRef c = kRed, int d = 1) {
    const auto rec = BuildKeyboardPreview(KeyboardPreviewInputs{e, b, s, c, 0, d, 15});
    EXPECT_TRUE(rec.has_value());
    return rec.value_or(KeyboardPreview{});
}

// Collects the regions the picture is asked to paint.
class CPaintWatch final : public QObject {
public:
    explicit CPaintWatch(QWidget& w) { w.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(pEvent)->region();
        return false;
    }
};

using KBPreviewTest = KBColorDlgTest;

TEST_F(KBPreviewTest, ARecordLightsEveryKeyAtOnceAndRunsTimer122) {
    CKBColorDlg& kb = Open();
    QTest::mouseClick(&kb, Qt::LeftButton, {}, Centre(kb, kA));
    ASSERT_EQ(kb.Selected(), kA);
    kb.SetPreview(Build(0, 1, 1, 0x32C8FA));
    for (int n = 0; n < kb.KeyCount(); ++n) {
        ASSERT_EQ(kb.Cell(n).colour, 0x145064u) << n;
        ASSERT_EQ(kb.Cell(n).alpha, 200) << n;
    }
    EXPECT_EQ(kb.Cell(kb.KeyCount()).colour, 0u) << "cells past the layout stay out";
    EXPECT_TRUE(kb.PreviewRunning());
    EXPECT_EQ(kb.Selected(), -1);
    EXPECT_TRUE(kb.testAttribute(Qt::WA_OpaquePaintEvent)) << "the picture covers the main background";
}

TEST_F(KBPreviewTest, StepsWaitInKeyModeWithAModalWindowAndWhileHiddenAndGoOnWhereTheyStopped) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(2, 3, 1));  // the colour cycle, red to green in 40 steps
    EXPECT_EQ(kb.Cell(kEsc).colour, kRed);
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0x0006F8u);

    kb.SetModalOpen(true);
    EXPECT_FALSE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    kb.SetModalOpen(false);
    EXPECT_TRUE(kb.PreviewRunning());
    kb.SetMode(CKBColorDlg::kModeKeys);
    EXPECT_FALSE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    kb.SetMode(CKBColorDlg::kModeLighting);
    EXPECT_TRUE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0x000CF2u) << "step 2 of the cycle: the paused ticks made none";

    // The main window goes to the tray.
    stage.hide();
    EXPECT_FALSE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    EXPECT_TRUE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0x0013EBu) << "step 3";

    // Any other modal window of the program disables the main window, and the picture in it.
    stage.setEnabled(false);
    EXPECT_FALSE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0x0013EBu) << "a tick under the modal window makes no step";
    stage.setEnabled(true);
    EXPECT_TRUE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_NE(kb.Cell(kEsc).colour, 0x0013EBu) << "step 4 once the window is gone";
}

TEST_F(KBPreviewTest, TheTimerMovesTheAnimationOnItsOwn) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(4, 2, 1));
    const int nUp = kb.CellOfCode(38);
    ASSERT_GE(nUp, 0);
    EXPECT_EQ(kb.Cell(nUp).colour, kGreen);
    // Green holds for 50 ms, then blends towards blue on 10 ms ticks.
    QTRY_VERIFY_WITH_TIMEOUT(kb.Cell(nUp).colour != kGreen, 5000);
}

TEST_F(KBPreviewTest, TheEmptyRecordStopsThePreviewAndPutsEveryKeyOut) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(0, 2, 1));
    ASSERT_TRUE(kb.PreviewRunning());
    kb.SetPreview(Build(3, 0, 1));  // brightness 0
    EXPECT_FALSE(kb.PreviewRunning());
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    for (int n = 0; n < kKeyboardKeys; ++n) ASSERT_EQ(kb.Cell(n).colour, 0u) << n;
}

TEST_F(KBPreviewTest, AnEffectWithoutARecordPutsTheKeysOutOnceAndTheRunningPreviewGoesOn) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(0, 2, 1, kGreen));
    const auto none = BuildKeyboardPreview(KeyboardPreviewInputs{16, 2, 1, kGreen, 0, 1, 15});
    ASSERT_FALSE(none.has_value());
    kb.SetPreview(none);
    for (int n = 0; n < kb.KeyCount(); ++n) ASSERT_EQ(kb.Cell(n).colour, 0u) << n;
    EXPECT_TRUE(kb.PreviewRunning());
    ASSERT_TRUE(kb.Preview().has_value());
    EXPECT_EQ(kb.Preview()->type, KbPreviewType::kStatic);
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0x009900u) << "the static preview lights its keys again";
}

TEST_F(KBPreviewTest, AKeyboardOfMoreThan140KeysGetsNoPreview) {
    gVar.kb.nLedCount = 141;
    CKBColorDlg& kb = Open();
    ASSERT_EQ(kb.KeyCount(), 141);
    kb.SetKeyColour(kA, kRed);
    kb.SetPreview(Build(0, 2, 1, kGreen));
    EXPECT_FALSE(kb.PreviewRunning());
    EXPECT_FALSE(kb.Preview().has_value());
    EXPECT_EQ(kb.Cell(kA).colour, kRed) << "the picture keeps its colours";
    EXPECT_EQ(kb.Cell(kEsc).colour, 0u);
}

TEST_F(KBPreviewTest, AStepRepaintsOnlyTheKeysItChanged) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(10, 2, 1));  // the trail: each step a new head and the old tail out
    for (int i = 0; i < 12; ++i) kb.SendMessage(WM_TIMER, kPreviewTimer);
    QCoreApplication::processEvents();
    CPaintWatch watch(kb);
    std::vector<KeyCell> before(std::size_t(kb.KeyCount()));
    for (int n = 0; n < kb.KeyCount(); ++n) before[std::size_t(n)] = kb.Cell(n);
    kb.SendMessage(WM_TIMER, kPreviewTimer);
    QCoreApplication::processEvents();

    QRegion changed;
    int nChanged = 0;
    for (int n = 0; n < kb.KeyCount(); ++n) {
        const Rect& r = kb.Cell(n).rc;
        const QRect rc(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        if (kb.Cell(n).colour != before[std::size_t(n)].colour) {
            changed += rc;
            ++nChanged;
        } else {
            EXPECT_FALSE(watch.painted.contains(rc.center())) << "unchanged key " << n << " repainted";
        }
    }
    EXPECT_EQ(nChanged, 2) << "the head and the tail's end";
    EXPECT_TRUE((changed - watch.painted).isEmpty()) << "every changed key is repainted";
}

TEST_F(KBPreviewTest, FramesOfTheRingWaveForAPersonToLookAt) {
    CKBColorDlg& kb = Open();
    kb.SetPreview(Build(4, 4, 2, kRed, 2));
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        QCoreApplication::processEvents();
        const QImage shot = ShotOf(kb);
        KeepScreenshot(shot, "keyboard-ring-wave-" + std::to_string(nFrame));
        // The wave lights every key of the reference keyboard with one of its colours.
        int nLit = 0;
        for (int n = 0; n < kb.KeyCount(); ++n) nLit += kb.Cell(n).colour != 0 ? 1 : 0;
        EXPECT_GE(nLit, 90) << nFrame;
        for (int i = 0; i < 60; ++i) kb.SendMessage(WM_TIMER, kPreviewTimer);
    }
}

}  // namespace
}  // namespace pexon::test
