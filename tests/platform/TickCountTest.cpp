// The tick count: a steady clock that tests replace with a fake one, and the time between the
// events of a series (the picker's one-second rule, the editor's recorded pauses) on it.
#include "platform/TickCount.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/FakeTickClock.h"

namespace pexon::test {
namespace {

constexpr uint64_t kFarFuture = uint64_t(1) << 50;  // no steady clock gets there

TEST(TickCount, SteadyClockNeverGoesBack) {
    const uint64_t first = GetTickCount64();
    const uint64_t second = GetTickCount64();
    EXPECT_LE(first, second);
    EXPECT_LT(second, kFarFuture);
}

TEST(TickCount, FakeClockRulesWhileItLivesAndTheOneBeforeComesBack) {
    {
        CFakeTickClock outer(kFarFuture);
        EXPECT_EQ(GetTickCount64(), kFarFuture);
        {
            CFakeTickClock inner(500);
            inner.Advance(250);
            EXPECT_EQ(GetTickCount64(), 750u);
        }
        outer.Advance(1);
        EXPECT_EQ(GetTickCount64(), kFarFuture + 1);
        outer.Set(42);
        EXPECT_EQ(GetTickCount64(), 42u);
    }
    EXPECT_LT(GetTickCount64(), kFarFuture);
}

// Key presses of the function picker: a press a second or more after the one before starts
// a new combination; the first press ever has nothing before it.
bool StartsNewCombination(CTickMark& lastPress) {
    const std::optional<uint64_t> gap = lastPress.Mark();
    return !gap || *gap >= 1000;
}

TEST(TickCount, OneSecondBetweenPressesStartsANewCombination) {
    CFakeTickClock clock;
    CTickMark lastPress;
    struct Press {
        uint64_t afterMs;
        bool startsNew;
    };
    const Press presses[] = {
        {0, true},      // the first press
        {0, false},     // at the same instant
        {999, false},   // just under a second
        {1000, true},   // a second to the millisecond
        {1, false},
        {65000, true},  // a long wait
    };
    for (const Press& press : presses) {
        clock.Advance(press.afterMs);
        EXPECT_EQ(StartsNewCombination(lastPress), press.startsNew) << "after " << press.afterMs << " ms";
    }
}

TEST(TickCount, MarkGivesThePauseSinceThePreviousEvent) {
    CFakeTickClock clock;
    CTickMark lastKey;
    EXPECT_EQ(lastKey.SinceLast(), std::nullopt);
    EXPECT_EQ(lastKey.Mark(), std::nullopt);
    clock.Advance(300);
    EXPECT_EQ(lastKey.SinceLast(), 300u);  // asking does not move the mark
    clock.Advance(20);
    EXPECT_EQ(lastKey.Mark(), 320u);
    clock.Advance(7);
    EXPECT_EQ(lastKey.Mark(), 7u);
    lastKey.Reset();
    EXPECT_EQ(lastKey.Mark(), std::nullopt);

    // A clock that jumped back (another source installed) gives no pause rather than a huge one.
    clock.Set(100);
    EXPECT_EQ(lastKey.Mark(), 0u);
}

}  // namespace
}  // namespace pexon::test
