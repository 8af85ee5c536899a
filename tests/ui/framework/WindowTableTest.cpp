// The handle table on its own: handles that go stale, title look-up, and messages from
// many threads while windows come and go.
#include "ui/framework/WindowTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pexon {
namespace {

// A window stand-in that counts what reaches it and notices messages after its end.
class CFakeSink final : public CMessageSink {
public:
    // Each message is stored under the mutex, because poster threads and the test thread both
    // touch these lists; one that arrives after bAlive is cleared is counted first, and the last
    // test needs that count to stay 0.
    void QueueMessage(HWND, std::uint32_t msg, std::uintptr_t, std::intptr_t,
                      std::shared_ptr<CSendReply> pReply) override {
        if (!bAlive.load()) {
            ++nAfterEnd;
        }
        std::lock_guard lock(mutex);
        queued.push_back(msg);
        // A post brings no reply, while a send from another thread brings one, which is kept so
        // the test can answer it as the window's thread would.
        if (pReply) {
            replies.push_back(std::move(pReply));
        }
    }
    // Returns twice wParam so a test can tell that the answer came from this dispatch: 21 gives
    // 42.
    std::intptr_t DispatchMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) override {
        dispatched.push_back(msg);
        return std::intptr_t(wParam) * 2;
    }

    std::atomic<bool> bAlive{true};
    std::atomic<int> nAfterEnd{0};
    std::mutex mutex;
    std::vector<std::uint32_t> queued;
    std::vector<std::shared_ptr<CSendReply>> replies;
    std::vector<std::uint32_t> dispatched;
};

// The second window is registered right after the first ends, so if the table reused slots it
// would take the first one's slot; hFirst must still differ and reach neither sink.
TEST(WindowTable, AGoneWindowsHandleReachesNothingNotEvenItsSlotsNextWindow) {
    CWindowTable table;
    CFakeSink first;
    CFakeSink second;
    const HWND hFirst = table.Register(&first, u"first", true);
    EXPECT_TRUE(table.IsWindow(hFirst));
    EXPECT_TRUE(table.PostMessage(hFirst, 0x400, 0, 0));

    table.Unregister(hFirst);
    const HWND hSecond = table.Register(&second, u"second", true);

    EXPECT_NE(hFirst, hSecond);
    EXPECT_FALSE(table.IsWindow(hFirst));
    EXPECT_FALSE(table.PostMessage(hFirst, 0x401, 0, 0));
    // A send to a dead handle returns 0 rather than 21 * 2, so no sink dispatched it.
    EXPECT_EQ(table.SendMessage(hFirst, 0x402, 21, 0), 0);
    EXPECT_EQ(table.SinkOf(hFirst), nullptr);
    EXPECT_TRUE(second.queued.empty());
    EXPECT_TRUE(second.dispatched.empty());
    EXPECT_EQ(first.queued, std::vector<std::uint32_t>{0x400});
    EXPECT_EQ(table.Count(), 1u);

    EXPECT_FALSE(table.IsWindow(kNoWindow));
    EXPECT_FALSE(table.PostMessage(kNoWindow, 0x400, 0, 0));
    // A repeated Unregister of the stale handle must leave the window now in that slot registered.
    table.Unregister(hFirst);  // twice: nothing happens to the slot's new window
    EXPECT_TRUE(table.IsWindow(hSecond));
}

// Windows 0, 3, 6 and so on stay registered while the rest are removed, so slots are freed and
// taken again over 1000 registrations; every h.value must still be new.
TEST(WindowTable, HandlesOfManyWindowsOverTheSameSlotsNeverRepeat) {
    CWindowTable table;
    CFakeSink sink;
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const HWND h = table.Register(&sink, u"", false);
        EXPECT_TRUE(seen.insert(h.value).second) << "handle repeated at window " << i;
        if (i % 3 != 0) {
            table.Unregister(h);
        }
    }
}

// Titles match exactly and by case, only top-level windows count, and among equal titles the
// newest registration wins until it is unregistered.
TEST(WindowTable, FindsTheNewestTopLevelWindowWithExactlyThatTitle) {
    CWindowTable table;
    CFakeSink a, b, c, child;
    const HWND hA = table.Register(&a, u"MyProgressDlg..", true);
    table.Register(&child, u"VXTopWindow", false);
    EXPECT_EQ(table.FindWindowByTitle(u"MyProgressDlg.."), hA);
    EXPECT_EQ(table.FindWindowByTitle(u"MyProgressDlg."), kNoWindow);
    EXPECT_EQ(table.FindWindowByTitle(u"myprogressdlg.."), kNoWindow);
    EXPECT_EQ(table.FindWindowByTitle(u"VXTopWindow"), kNoWindow) << "a child window is not top-level";
    EXPECT_EQ(table.FindWindowByTitle(u""), kNoWindow);

    const HWND hB = table.Register(&b, u"MyProgressDlg..", true);
    EXPECT_EQ(table.FindWindowByTitle(u"MyProgressDlg.."), hB);
    table.Unregister(hB);
    EXPECT_EQ(table.FindWindowByTitle(u"MyProgressDlg.."), hA);

    // Titles and top-level state follow the window.
    const HWND hC = table.Register(&c, u"", true);
    // SetTitle and SetTopLevel change how an existing handle is found without registering it
    // again.
    table.SetTitle(hC, u"VXTopWindow");
    EXPECT_EQ(table.FindWindowByTitle(u"VXTopWindow"), hC);
    table.SetTopLevel(hC, false);
    EXPECT_EQ(table.FindWindowByTitle(u"VXTopWindow"), kNoWindow);
    table.Unregister(hA);
    EXPECT_EQ(table.FindWindowByTitle(u"MyProgressDlg.."), kNoWindow);
}

// On the thread that registered the window, SendMessage dispatches at once; from another thread it
// queues the message with a reply and blocks until that reply is answered.
TEST(WindowTable, SendRunsAtOnceOnTheWindowsThreadAndWaitsForTheAnswerFromAnother) {
    CWindowTable table;
    CFakeSink sink;
    const HWND h = table.Register(&sink, u"", true);

    EXPECT_EQ(table.SendMessage(h, 0x400, 21, 0), 42);
    EXPECT_EQ(sink.dispatched, std::vector<std::uint32_t>{0x400});

    std::atomic<std::intptr_t> nResult{-1};
    // nResult stays -1 while the sender is blocked inside SendMessage.
    std::thread sender([&] { nResult = table.SendMessage(h, 0x401, 5, 0); });
    // The window thread answers once the message is queued.
    while (true) {
        std::lock_guard lock(sink.mutex);
        if (!sink.replies.empty()) break;
    }
    EXPECT_EQ(nResult.load(), -1) << "the sender must wait for the answer";
    // Only the first Answer counts; the second is ignored, so the sender returns 77.
    sink.replies.front()->Answer(77);
    sink.replies.front()->Answer(78);  // a second answer changes nothing
    sender.join();
    EXPECT_EQ(nResult.load(), 77);
}

// Four threads post to 200 windows while this thread unregisters them; a post must never reach a
// sink after Unregister for it has returned.
TEST(WindowTable, PostsFromManyThreadsNeverReachAWindowAfterItsEnd) {
    CWindowTable table;
    constexpr int kWindows = 200;
    std::vector<std::unique_ptr<CFakeSink>> sinks;
    std::vector<HWND> handles;
    for (int i = 0; i < kWindows; ++i) {
        sinks.push_back(std::make_unique<CFakeSink>());
        handles.push_back(table.Register(sinks.back().get(), u"", true));
    }
    std::atomic<bool> bStop{false};
    std::atomic<int> nDelivered{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int round = 0; !bStop.load() && round < 2000; ++round) {
                // Thread t posts to windows t, t + 4, t + 8 and so on, so the four threads share
                // the 200 windows, 50 each.
                for (int i = t; i < kWindows; i += 4) {
                    if (table.PostMessage(handles[std::size_t(i)], 0x400, 0, 0)) ++nDelivered;
                }
            }
        });
    }
    // The window thread ends the windows one by one while the posts go on.
    for (int i = 0; i < kWindows; ++i) {
        table.Unregister(handles[std::size_t(i)]);
        // bAlive is cleared only after Unregister returns, so any post counted in nAfterEnd was
        // handed to a window the table had already let go.
        sinks[std::size_t(i)]->bAlive = false;
    }
    bStop = true;
    for (std::thread& poster : posters) poster.join();

    for (const auto& pSink : sinks) {
        EXPECT_EQ(pSink->nAfterEnd.load(), 0);
    }
    std::size_t nQueued = 0;
    for (const auto& pSink : sinks) nQueued += pSink->queued.size();
    // Each true PostMessage must match one queued message, so no accepted post is lost and no
    // refused post is reported as delivered.
    EXPECT_EQ(nQueued, std::size_t(nDelivered.load()));
    EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
}  // namespace pexon
