// Timers by the window's own ids.
#include "RecordingWnd.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

namespace pexon::test {
namespace {

// Counts the WM_TIMER messages the window recorded whose wParam is nId, so each timer id is
// counted on its own even when several run on one window.
std::size_t Ticks(const CRecordingWnd& window, std::uintptr_t nId) {
    const auto timers = window.Messages(WM_TIMER);
    return std::size_t(std::count_if(timers.begin(), timers.end(),
                                     [&](const Received& r) { return r.wParam == nId; }));
}

// Both timers run at 10 ms on one window and are told apart only by wParam; once 1204 is killed,
// its count must freeze while 1205 keeps ticking.
TEST(Timers, EachTimerTicksWithItsOwnIdUntilKilled) {
    CRecordingWnd window;
    ASSERT_TRUE(window.SetTimer(1204, 10));
    ASSERT_TRUE(window.SetTimer(1205, 10));
    // qWaitFor keeps the event loop running until both ids have ticked twice or 10 s pass, so a
    // slow machine only delays the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks(window, 1204) >= 2 && Ticks(window, 1205) >= 2; }, 10000));
    for (const Received& tick : window.Messages(WM_TIMER)) {
        EXPECT_TRUE(tick.wParam == 1204 || tick.wParam == 1205) << tick.wParam;
        EXPECT_EQ(tick.lParam, 0);
    }

    // KillTimer is true only for a running id, so the repeated call must find nothing to kill.
    EXPECT_TRUE(window.KillTimer(1204));
    EXPECT_FALSE(window.KillTimer(1204)) << "a timer is killed once";
    // Both counts are taken right after the kill; waiting for three more 1205 ticks then gives any
    // 1204 tick still pending time to show up and break the equality.
    const std::size_t nKilledTicks = Ticks(window, 1204);
    const std::size_t nOtherTicks = Ticks(window, 1205);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks(window, 1205) >= nOtherTicks + 3; }, 10000));
    EXPECT_EQ(Ticks(window, 1204), nKilledTicks);
}

TEST(Timers, SettingARunningIdReplacesItsTimer) {
    CRecordingWnd window;
    // A stop from inside the tick, as the notice's fade timer does: exactly one tick.
    window.onMessage = [&](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) -> std::optional<std::intptr_t> {
        // The timer kills itself inside its tick: if the second SetTimer(7) had started a timer of
        // its own, that one would tick later and the count would reach 2.
        if (msg == WM_TIMER && wParam == 7) window.KillTimer(7);
        return std::nullopt;
    };
    ASSERT_TRUE(window.SetTimer(7, 10));
    ASSERT_TRUE(window.SetTimer(7, 10));  // the same timer again, not a second one
    ASSERT_TRUE(window.SetTimer(8, 10));
    // Five ticks of timer 8 take about 50 ms, enough for a second timer 7, had there been one, to
    // tick too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks(window, 8) >= 5; }, 10000));
    EXPECT_EQ(Ticks(window, 7), 1u);
}

TEST(Timers, ADestroyedWindowsTimersStopAndItTakesNoNewOnes) {
    CRecordingWnd window;
    CRecordingWnd witness;
    ASSERT_TRUE(window.SetTimer(3, 10));
    ASSERT_TRUE(witness.SetTimer(3, 10));
    // Destroying the window must stop its timer 3 and make SetTimer fail; the witness, with the
    // same id, proves the loop ran long enough for three ticks.
    window.DestroyWindow();
    EXPECT_FALSE(window.SetTimer(4, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks(witness, 3) >= 3; }, 10000));
    EXPECT_EQ(Ticks(window, 3), 0u);
    EXPECT_EQ(Ticks(window, 4), 0u);
}

}  // namespace
}  // namespace pexon::test
