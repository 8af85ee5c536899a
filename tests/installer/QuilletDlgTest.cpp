// Quillet's dialog as a window: never visible, its system menu and icon, and the uninstall key
// it writes to.
#include "QuilletTestSupport.h"

#include "installer/InstalledSize.h"
#include "installer/InstallerAppId.h"
#include "installer/QuilletDlg.h"
#include "installer/registry/FileRegistry.h"
#include "installer/system/WindowMarkers.h"

#include <gtest/gtest.h>

namespace pexon::quillet::test {
namespace {

// Watches the real dialog from outside: what it looks like once its job is done, whether it
// was ever visible, and how it answers the system commands it is sent.
class WatchedQuilletDlg : public CQuilletDlg {
public:
    using CQuilletDlg::CQuilletDlg;

    bool m_bEverVisible = false;
    bool m_bIconicAfterMinimise = false;
    bool m_bAliveAfterAbout = false;
    WINDOWPOS m_posAfterMove{};
    std::vector<CMenu::Item> m_sysMenu;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    LRESULT m_dragIcon = 0;
    std::u16string m_caption;

protected:
    bool OnInitDialog() override {
        const bool bResult = CQuilletDlg::OnInitDialog();
        m_sysMenu = GetSystemMenu()->Items();
        m_hBigIcon = GetIcon(true);
        m_hSmallIcon = GetIcon(false);
        m_dragIcon = SendMessage(WM_QUERYDRAGICON);
        m_caption = GetWindowText();

        ShowWindow(SW_SHOW);
        SetWindowPos(10, 20, 300, 200, SWP_SHOWWINDOW | SWP_NOZORDER);
        m_posAfterMove = GetWindowPos();
        for (UINT nID : {16u, 17u, 31u}) SendMessage(WM_SYSCOMMAND, nID);
        m_bAliveAfterAbout = IsWindow() && !IsWindowVisible();
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);  // not the About entry: handled as any window would
        m_bIconicAfterMinimise = IsIconic();
        return bResult;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CQuilletDlg::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED && IsWindowVisible()) m_bEverVisible = true;
        return result;
    }
};

TEST(QuilletDlgTest, TheDialogIsNeverVisibleAndOffersItsAboutEntryAndIcon) {
    TempFolder temp;
    ScaledClock clock(1000.0);
    FileRegistry registry(temp.Path() / "registry");
    MarkerWindowFinder finder(temp.Path() / "windows");
    QuilletEnv env{clock, registry, finder, std::u16string(InstallerAppId)};

    WatchedQuilletDlg dlg(env);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // the WM_CLOSE it posted to itself ended it
    EXPECT_FALSE(dlg.IsWindow());

    EXPECT_FALSE(dlg.m_bEverVisible);
    EXPECT_EQ(dlg.m_posAfterMove.x, 10);  // the rest of a position change is honoured
    EXPECT_EQ(dlg.m_posAfterMove.cx, 300);
    EXPECT_TRUE(dlg.m_bAliveAfterAbout);
    EXPECT_TRUE(dlg.m_bIconicAfterMinimise);

    ASSERT_GE(dlg.m_sysMenu.size(), 2u);
    const CMenu::Item& separator = dlg.m_sysMenu[dlg.m_sysMenu.size() - 2];
    const CMenu::Item& about = dlg.m_sysMenu.back();
    EXPECT_EQ(separator.nFlags, MF_SEPARATOR);
    EXPECT_EQ(about.nId, 16u);
    EXPECT_EQ(about.strText, u"&About Quillet...");

    ASSERT_NE(dlg.m_hBigIcon, nullptr);
    EXPECT_EQ(dlg.m_hBigIcon->nId, 128u);
    EXPECT_EQ(dlg.m_hSmallIcon, dlg.m_hBigIcon);
    EXPECT_EQ(dlg.m_dragIcon, reinterpret_cast<LRESULT>(dlg.m_hBigIcon));
    EXPECT_EQ(dlg.m_caption, u"Quillet");
}

TEST(QuilletDlgTest, TheUninstallKeyIsTheInstallersEntryForTheApplicationId) {
    EXPECT_EQ(MakeUninstallKeyPath(u"{7511A086-449C-4F22-9334-A21EA6BFCAF9}"),
              u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{7511A086-449C-4F22-9334-A21EA6BFCAF9}_is1");

    // The id the program is built with is a GUID in braces, so its key is 94 characters.
    ASSERT_EQ(InstallerAppId.size(), 38u);
    EXPECT_EQ(InstallerAppId.front(), u'{');
    EXPECT_EQ(InstallerAppId.back(), u'}');
    EXPECT_EQ(MakeUninstallKeyPath(InstallerAppId).size(), 94u);
    EXPECT_EQ(CheckKeyPath(MakeUninstallKeyPath(InstallerAppId)), ERROR_SUCCESS);
}

}  // namespace
}  // namespace pexon::quillet::test
