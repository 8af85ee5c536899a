// The window layer under Quillet's dialog: modal runs, posted messages, showing.
#include "installer/window/Dialog.h"

#include <gtest/gtest.h>

#include <thread>

namespace pexon::quillet {
namespace {

constexpr UINT kWmPing = 0x0400;
constexpr DialogTemplate kTemplate{1, u"Plain", u"MS Shell Dlg"};

// A dialog that does nothing special: it shows itself, and ends when another thread tells it.
class PlainDialog : public CDialog {
public:
    PlainDialog() : CDialog(kTemplate) {}

    bool m_bVisibleOnce = false;
    int m_nPings = 0;
    std::thread m_sender;

protected:
    bool OnInitDialog() override {
        // Posted from another thread while the loop waits.
        m_sender = std::thread([this] {
            PostMessage(kWmPing);
            PostMessage(kWmPing);
            PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        });
        return true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmPing) {
            ++m_nPings;
            return 0;
        }
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED && IsWindowVisible()) m_bVisibleOnce = true;
        return result;
    }
};

TEST(QuilletWindowLayerTest, AModalDialogShowsItselfAndRunsUntilClosed) {
    PlainDialog dlg;
    EXPECT_FALSE(dlg.PostMessage(kWmPing));  // no window yet
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    dlg.m_sender.join();
    EXPECT_TRUE(dlg.m_bVisibleOnce);
    EXPECT_EQ(dlg.m_nPings, 2);
    EXPECT_EQ(dlg.GetWindowText(), u"Plain");
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_FALSE(dlg.PostMessage(kWmPing));  // gone: posting is a harmless no-op
}

}  // namespace
}  // namespace pexon::quillet
