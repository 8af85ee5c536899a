// Closing a handle while other threads are inside calls on it: the calls end, nothing crashes
// (the sanitizer build runs these too), and the handle value is dead afterwards.
#include <atomic>
#include <cerrno>
#include <thread>

#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

// Adds nothing to SimFolderTest; each case works on the virtual devices through its Open and
// Report helpers.
class HandleLifetimeTest : public SimFolderTest {};

TEST_F(HandleLifetimeTest, CloseEndsAReadWaitingWithoutLimit) {
    HIDPORT_HANDLE notify = Open(1, 5, true);
    ASSERT_NE(notify, nullptr);
    Forget(notify);
    std::atomic<int> result{0};
    std::atomic<int> error{0};
    std::atomic<bool> started{false};
    std::thread reader([&] {
        uint8_t buffer[5];
        // started is set just before the call, so the close below may come before the read begins
        // to wait. Both EBADF and ECANCELED are therefore accepted as the reason the read ended.
        started = true;
        result = ReadInputReport(notify, buffer, 5, -1);
        error = HidGetLastError();
    });
    while (!started) std::this_thread::yield();
    // Close returns 1 on success, and the read that was waiting without limit must then wake and
    // return -1.
    ASSERT_EQ(CloseHidDevice(notify), 1);
    reader.join();
    EXPECT_EQ(result.load(), -1);
    EXPECT_TRUE(error == EBADF || error == ECANCELED) << error;

    // Once closed, the same handle value fails with EBADF, and closing it a second time returns 0.
    uint8_t buffer[5] = {7};
    EXPECT_EQ(GetInputReport(notify, buffer, 5), 0);
    EXPECT_EQ(HidGetLastError(), EBADF);
    EXPECT_EQ(CloseHidDevice(notify), 0);
}

TEST_F(HandleLifetimeTest, CancelEndsTheReadAndIsKeptUntilTheNextOne) {
    HIDPORT_HANDLE notify = Open(1, 5, true);
    ASSERT_NE(notify, nullptr);
    std::atomic<int> result{0};
    std::atomic<bool> started{false};
    std::thread reader([&] {
        uint8_t buffer[5];
        started = true;
        result = ReadInputReport(notify, buffer, 5, -1);
    });
    while (!started) std::this_thread::yield();
    // The cancel returns 1 and wakes the read that was waiting with timeout -1.
    ASSERT_EQ(CancelInputRead(notify), 1);
    reader.join();
    EXPECT_EQ(result.load(), -1);

    // A cancel with no read waiting ends the next read at once, then is used up.
    ASSERT_EQ(CancelInputRead(notify), 1);
    uint8_t buffer[5];
    EXPECT_EQ(ReadInputReport(notify, buffer, 5, -1), -1);
    EXPECT_EQ(HidGetLastError(), ECANCELED);
    // A zero timeout only polls: with nothing waiting it returns 0 rather than -1. This shows that
    // the earlier read used up the stored cancel.
    EXPECT_EQ(ReadInputReport(notify, buffer, 5, 0), 0);
}

TEST_F(HandleLifetimeTest, CloseWhileOtherThreadsExchange) {
    HIDPORT_HANDLE pad = Open(3, 27);
    ASSERT_NE(pad, nullptr);
    Forget(pad);
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    // Four threads repeat GetFeature on report 0x30 while the main thread closes the handle. Each
    // thread stops at its first failure.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            ++running;
            auto r = Report(0x30, 26);
            for (int i = 0; i < 200; ++i) {
                if (GetFeature(pad, r.data(), 27) == 0) {
                    EXPECT_EQ(HidGetLastError(), EBADF);  // only a closed handle may fail here
                    break;
                }
            }
        });
    while (running < 4) std::this_thread::yield();
    ASSERT_EQ(CloseHidDevice(pad), 1);
    for (auto& t : threads) t.join();
    auto r = Report(0x30, 26);
    EXPECT_EQ(GetFeature(pad, r.data(), 27), 0);
}

TEST_F(HandleLifetimeTest, BadArgumentsFailCleanly) {
    // A null device text gives no handle and EINVAL, and so does a text without a VID_ and PID_
    // pair.
    EXPECT_EQ(OpenHidDevice(0xFF00, 1, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(HidGetLastError(), EINVAL);
    EXPECT_EQ(OpenHidDevice(0xFF00, 1, u"no ids here", nullptr, 0, 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(HidGetLastError(), EINVAL);
    HIDPORT_HANDLE pad = Open(3, 27);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(SetFeature(pad, nullptr, 27), 0);
    EXPECT_EQ(HidGetLastError(), EINVAL);
    EXPECT_EQ(GetProductString(pad, nullptr, 260), 0);
    char16_t tiny[5];
    // With room for only five units, the product string is cut to four characters plus the
    // terminator, and the call still reports success.
    ASSERT_EQ(GetProductString(pad, tiny, 5), 1);
    EXPECT_EQ(std::u16string(tiny), u"Vexa");  // cut to fit, terminated
    const uint8_t report[1] = {0x30};
    // An integer that OpenHidDevice never returned is refused with EBADF.
    EXPECT_EQ(SetFeature(reinterpret_cast<HIDPORT_HANDLE>(0x1234), report, 1), 0);
    EXPECT_EQ(HidGetLastError(), EBADF);

    // count starts at 99 so the check below shows that OpenHidDevice wrote it.
    uint32_t count = 99;
    HIDPORT_HANDLE first = OpenHidDevice(0xFF00, 1, u"VID_1209&PID_0001", nullptr, 0, 0, 0, 0, 0, &count);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(count, 4u);  // the mouse's four vendor collections; the pointer has another usage
    CloseHidDevice(first);
}

}  // namespace
}  // namespace pexon::sim::test
