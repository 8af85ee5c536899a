// Posting and sending between threads and windows.
#include "RecordingWnd.h"

#include "platform/WindowMessages.h"
#include "ui/framework/MessageParams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace pexon::test {
namespace {

// A message id above WM_USER that the tests post and read back from CRecordingWnd's record.
constexpr std::uint32_t kMsgStep = WM_USER + 1;

TEST(Messaging, PostsFromAnotherThreadArriveOnTheWindowThreadInOrder) {
    CRecordingWnd window;
    const HWND hWnd = window.GetSafeHwnd();
    ASSERT_TRUE(hWnd);
    constexpr int kCount = 500;
    std::atomic<int> nAccepted{0};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) {
            // lParam -i differs from wParam i, so a swap of the two shows; each accepted post is
            // counted atomically while the worker runs beside the main thread.
            if (PostMessage(hWnd, kMsgStep, std::uintptr_t(i), -i)) ++nAccepted;
        }
    });
    // qWaitFor runs the main thread's event loop, which is what delivers the posts; it gives up
    // after 10000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Messages(kMsgStep).size() == kCount; }, 10000));
    worker.join();
    // Read after join, so the worker has finished all 500 posts.
    EXPECT_EQ(nAccepted.load(), kCount);
    const auto steps = window.Messages(kMsgStep);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(steps[std::size_t(i)].wParam, std::uintptr_t(i));
        EXPECT_EQ(steps[std::size_t(i)].lParam, -i);
        // Each message was handled on the application thread, not the worker that posted it.
        EXPECT_EQ(steps[std::size_t(i)].pThread, qApp->thread());
    }
}

TEST(Messaging, AWindowThatIsGoneTakesNoMessages) {
    auto pWindow = std::make_unique<CRecordingWnd>();
    const HWND hWnd = pWindow->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hWnd));
    pWindow.reset();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(PostMessage(hWnd, kMsgStep, 1, 0));
    // A send to a gone handle returns 0 at once instead of blocking.
    EXPECT_EQ(SendMessage(hWnd, kMsgStep, 1, 0), 0);
    EXPECT_EQ(CVxWnd::FromHandle(hWnd), nullptr);
    QCoreApplication::processEvents();  // nothing queued may run against freed memory
}

TEST(Messaging, MessagesStillQueuedWhenAWindowIsDestroyedAreDropped) {
    CRecordingWnd window;
    const HWND hWnd = window.GetSafeHwnd();
    ASSERT_TRUE(window.PostMessage(kMsgStep, 1));
    // Destroyed before the event loop runs, so message 1 is still queued and must be dropped; the
    // handle is cleared and a later post fails.
    window.DestroyWindow();
    EXPECT_FALSE(window.GetSafeHwnd());
    EXPECT_FALSE(window.PostMessage(kMsgStep, 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Messages(kMsgStep).empty());
    ASSERT_EQ(window.Messages(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(Messaging, SendFromAnotherThreadWaitsForTheWindowThreadsAnswer) {
    CRecordingWnd window;
    window.onMessage = [](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) -> std::optional<std::intptr_t> {
        // Answers the step message with wParam times ten, so 4 gives 40 and 7 gives 70.
        if (msg == kMsgStep) return std::intptr_t(wParam) * 10;
        return std::nullopt;
    };
    const HWND hWnd = window.GetSafeHwnd();
    // Same thread: at once, no event loop needed.
    EXPECT_EQ(window.SendMessage(kMsgStep, 4), 40);

    std::atomic<std::intptr_t> nResult{-1};
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        // Blocks the worker until the main thread, spinning in qWaitFor below, handles the message
        // and returns its answer.
        nResult = SendMessage(hWnd, kMsgStep, 7, 0);
        bDone = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bDone.load(); }, 10000));
    worker.join();
    EXPECT_EQ(nResult.load(), 70);
    const auto steps = window.Messages(kMsgStep);
    // One record from the same-thread send with 4 and one from the worker's with 7.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].pThread, qApp->thread());
}

TEST(Messaging, ASendToAWindowThatGoesMeanwhileReturnsZeroInsteadOfWaitingForEver) {
    auto pWindow = std::make_unique<CRecordingWnd>();
    const HWND hWnd = pWindow->GetSafeHwnd();
    std::atomic<bool> bStarted{false};
    std::atomic<std::intptr_t> nResult{-1};
    std::thread worker([&] {
        bStarted = true;
        nResult = SendMessage(hWnd, kMsgStep, 7, 0);
    });
    while (!bStarted.load()) std::this_thread::yield();
    // Whether the message is queued already or not, the window goes without handling it.
    pWindow.reset();
    // The join returns only because the send gives up with 0 once the window is destroyed.
    worker.join();
    EXPECT_EQ(nResult.load(), 0);
}

TEST(Messaging, AControlTellsItsParentWithACommandCarryingItsIdAndHandle) {
    CRecordingWnd parent;
    auto* pButton = new CVxWnd(&parent);  // the parent owns its controls
    pButton->SetDlgCtrlID(1234);
    EXPECT_EQ(parent.GetDlgItem(1234), pButton);
    EXPECT_EQ(parent.GetDlgItem(1235), nullptr);
    EXPECT_EQ(pButton->GetParentWnd(), &parent);

    // Sends WM_COMMAND to the parent: the control id in the low word of wParam, the notification
    // code 5 in the high word, and its own handle in lParam.
    pButton->SendCommandToParent(5);
    const auto commands = parent.Messages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LoWord(commands[0].wParam), 1234);
    EXPECT_EQ(HiWord(commands[0].wParam), 5);
    EXPECT_EQ(HandleFromLParam(commands[0].lParam), pButton->GetSafeHwnd());
    EXPECT_EQ(CVxWnd::FromHandle(pButton->GetSafeHwnd()), pButton);
}

TEST(Messaging, DestroyingAWindowEndsItsChildWindowsToo) {
    CRecordingWnd parent;
    auto* pChild = new CRecordingWnd(&parent);
    const HWND hChild = pChild->GetSafeHwnd();
    parent.DestroyWindow();
    EXPECT_FALSE(IsWindow(hChild));
    // The child object still exists and keeps its record, which shows exactly one WM_DESTROY for
    // it.
    EXPECT_EQ(pChild->Messages(WM_DESTROY).size(), 1u);
}

}  // namespace
}  // namespace pexon::test
