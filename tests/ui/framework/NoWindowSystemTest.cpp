// Code below the windows (apply workers, the service thread) posts, sends and looks up
// windows through platform/WindowMessages.h. In a program without windows (pexonctl, core
// tests) nothing is installed there and every call is a harmless no-op. This binary links
// no window library at all.
#include "platform/WindowMessageIds.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace pexon {
namespace {

TEST(NoWindowSystem, EveryCallIsANoOp) {
    ASSERT_EQ(SetWindowSystem(nullptr), nullptr);
    const HWND hSomeWindow{0x0000000100000003};
    EXPECT_FALSE(PostMessage(hSomeWindow, WM_APPLY_PROGRESS, 20, 0));
    EXPECT_EQ(SendMessage(hSomeWindow, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(FindWindowByTitle(u"MyProgressDlg.."), kNoWindow);
    EXPECT_FALSE(IsWindow(hSomeWindow));
}

// An installed window system receives the calls; a null handle never reaches it.
class CCountingSystem final : public WindowSystem {
public:
    bool PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t, std::intptr_t) override {
        posted.push_back({hWnd, msg});
        return true;
    }
    std::intptr_t SendMessage(HWND, std::uint32_t, std::uintptr_t wParam, std::intptr_t) override {
        return std::intptr_t(wParam) + 1;
    }
    HWND FindWindowByTitle(std::u16string_view title) override {
        return title == u"MyProgressDlg.." ? HWND{7} : kNoWindow;
    }
    bool IsWindow(HWND hWnd) override { return hWnd == HWND{7}; }

    std::vector<std::pair<HWND, std::uint32_t>> posted;
};

TEST(NoWindowSystem, AnInstalledSystemTakesTheCallsUntilRemoved) {
    CCountingSystem system;
    ASSERT_EQ(SetWindowSystem(&system), nullptr);
    const HWND hProgress = FindWindowByTitle(u"MyProgressDlg..");
    EXPECT_EQ(hProgress, HWND{7});
    EXPECT_TRUE(PostMessage(hProgress, WM_APPLY_PROGRESS, 40, 0));
    EXPECT_FALSE(PostMessage(kNoWindow, WM_CLOSE, 0, 0));
    EXPECT_EQ(SendMessage(hProgress, WM_NULL, 9, 0), 10);
    EXPECT_EQ(SendMessage(kNoWindow, WM_NULL, 9, 0), 0);
    EXPECT_TRUE(IsWindow(hProgress));
    EXPECT_FALSE(IsWindow(kNoWindow));
    ASSERT_EQ(system.posted.size(), 1u);
    EXPECT_EQ(system.posted[0].second, WM_APPLY_PROGRESS);

    EXPECT_EQ(SetWindowSystem(nullptr), &system);
    EXPECT_FALSE(PostMessage(hProgress, WM_CLOSE, 0, 0));
    EXPECT_EQ(system.posted.size(), 1u);
}

TEST(NoWindowSystem, HandlesTravelThroughAnLParamUnchanged) {
    const HWND h{0xFFFFFFFE00000005};
    EXPECT_EQ(HandleFromLParam(HandleToLParam(h)), h);
    EXPECT_EQ(HandleFromLParam(0), kNoWindow);
}

}  // namespace
}  // namespace pexon
