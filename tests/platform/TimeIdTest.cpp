/*
 * Checks the 24-bit time ids of TimeId.h. TimeIdOf packs a time, and NewTimeId takes a clock
 * function and a wait function, waits before each reading and reads again while the id would be 0.
 */
#include "platform/TimeId.h"

#include <gtest/gtest.h>

#include <vector>

namespace pexon {
namespace {

TEST(TimeId, PacksHourMinuteSecondAndMillisecondByte) {
    // 17:45:30.300 -> hour 1, minute 45, second 30, millisecond byte 300 - 256 = 44.
    const LocalTime t{2026, 12, 14, 17, 45, 30, 300};
    // The hour sits in bits 20 to 23, so 17 is kept as 1. The millisecond byte keeps 300 mod 256 =
    // 44, which gives 0x100000 + 0xB4000 + 0x1E00 + 0x2C = 0x1B5E2C.
    EXPECT_EQ(TimeIdOf(t), (1u << 20) | (45u << 14) | (30u << 8) | 44u);
    EXPECT_EQ(TimeIdOf(t), 0x1B5E2Cu);
    EXPECT_LT(TimeIdOf(LocalTime{0, 0, 0, 23, 59, 59, 999}), 1u << 24);
}

TEST(TimeId, WaitsBeforeEveryIdAndNeverHandsOutZero) {
    // 16:00:00.000 and 16:00:00.256 both give 0; the id is made again after another wait.
    std::vector<LocalTime> times{{2026, 1, 1, 16, 0, 0, 0}, {2026, 1, 1, 16, 0, 0, 256}, {2026, 1, 1, 16, 0, 0, 276}};
    size_t next = 0;
    std::vector<unsigned> waits;
    const uint32_t id = NewTimeId([&] { return times.at(next++); }, [&](unsigned ms) { waits.push_back(ms); });
    EXPECT_EQ(id, 276u % 256u);
    // The first two readings both pack to 0, so three 20 ms waits come before the three readings,
    // and the third gives 276 mod 256 = 20.
    EXPECT_EQ(waits, (std::vector<unsigned>{20, 20, 20}));
}

TEST(TimeId, TwoIdsInARowDiffer) {
    EXPECT_NE(NewTimeId(), NewTimeId());
}

}  // namespace
}  // namespace pexon
