// CPexonDlg: the program's one top-level window. A borderless skinned window that shows the
// configured device families in a device list, the pages of the selected family, a profile
// selector with its add, delete and "more" (export, import) buttons, and the Apply, Restore,
// Macro, minimise and exit buttons. It owns the device models and their workers
// (CMainDevices), the profiles (CProfileStore) and the macro library, gives its pages a
// CMainPageHost, hears device arrivals and removals and the mouse's own changes, switches
// profiles by the running programs, and lives in the notification area.
//
// Started hidden with TrayIcon 1 until the tray icon or a second start shows it. The window
// is as big as its background image "main_nr.png"; ClrMask cuts its shape out of it.
#pragma once

#include "device/DeviceEvents.h"
#include "macro/LibraryMessages.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "profiles/ProfileSession.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/framework/VxDialog.h"
#include "ui/main/MainDevices.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MousePages.h"
#include "ui/pages/buttons/KeyMarkDlg.h"

#include <QImage>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace pexon {

class CMainPageHost;
class CNotifyDlg;
class CPadMarkDlg;
class CKBColorDlg;
class CLedKbDlg_816Std;
class CSettingsPage;
class CTrayIcon;
class ProcessSource;

// Control ids of the main window.
enum MainControlId : int {
    IDC_MAIN_MINIMISE = 1001,
    IDC_MAIN_EXIT,
    IDC_MAIN_ABOUT,
    IDC_MAIN_RESTORE,
    IDC_MAIN_APPLY,
    IDC_MAIN_MACRO,
    IDC_MAIN_PROFILE,
    IDC_MAIN_ADD,
    IDC_MAIN_DELETE,
    IDC_MAIN_MORE,
    IDC_MAIN_LOGO,
    IDC_MAIN_SOCIAL,
    IDC_MAIN_HOMEPAGE,
    IDC_MAIN_VERSION,
    IDC_MAIN_TAB0 = 1020,  // .. IDC_MAIN_TAB0 + 3
    IDC_MAIN_DEVICE_LIST = 256,
    IDC_MAIN_RENAME = 528,
};

// The notification-area menu's commands (WM_COMMAND wParam).
inline constexpr std::uintptr_t kCmdShow = 24576;
inline constexpr std::uintptr_t kCmdExit = 24577;
// Menu tags of the main window's popup menus.
inline constexpr std::intptr_t kProfileMenuTag = 1;
inline constexpr std::intptr_t kMoreMenuTag = 2;
inline constexpr std::uintptr_t kMoreExport = 3;
inline constexpr std::uintptr_t kMoreImport = 4;
// Timers.
inline constexpr std::uintptr_t kAutoSwitchTimer = 576;
inline constexpr std::uint32_t kAutoSwitchMs = 1300;
inline constexpr std::uintptr_t kArrivalTimerBase = 600;  // + the family's slot
inline constexpr std::uintptr_t kNoDeviceTimer = 610;
inline constexpr std::uint32_t kNoDeviceExitMs = 2000;

class CPexonDlg : public CVxDialog, private SessionListener {
    Q_OBJECT

public:
    // What the window is made with; tests replace the tray and the process list.
    struct Environment {
        CTrayIcon* pTray = nullptr;                // null: the desktop's tray icon
        const ProcessSource* pProcesses = nullptr;  // null: /proc
    };

    CPexonDlg();
    explicit CPexonDlg(Environment env);
    ~CPexonDlg() override;

    // ---- for the program's other parts and for tests ----
    CMainDevices& Devices() { return m_devices; }
    CProfileStore& Profiles() { return m_pSession->Store(); }
    CProfileSession& Session() { return *m_pSession; }
    CMacroLibrary& Library() { return *m_pLibrary; }
    CMainPageHost& Host() { return *m_pHost; }
    DeviceFamily SelectedFamily() const { return m_selected; }
    const MainLayout& Layout() const { return m_layout; }
    CPngBtn* Button(int nId) const;
    CTreeCtrlEx& DeviceList() { return m_deviceList; }
    CNotifyDlg* Notice() const { return m_pNotice.get(); }
    // The mouse's pages; null without a mouse.
    CMousePages* MousePages() const { return m_pMousePages.get(); }
    // The pad's picture; null without a pad.
    CPadMarkDlg* PadPicture() const { return m_pPadPicture; }
    // The keyboard's picture; null without a keyboard.
    CKBColorDlg* KeyboardPicture() const { return m_pKbPicture; }
    // The keyboard's lighting page; null without a keyboard that has one.
    CLedKbDlg_816Std* KeyboardLighting() const { return m_pKbLighting; }
    bool IsShownOnce() const { return m_bShownOnce; }
    // The pages of a family, in the order the window made them; pages register here.
    void AddPage(DeviceFamily family, CSettingsPage* pPage);

    // Selects the family's pages as a click on its device-list item does.
    void SelectFamily(DeviceFamily family);
    // Makes the profile current (the user chose it); every page shows it.
    void SelectProfile(Profile* pProfile);
    // The Apply button for a family: false when nothing was written (no model, not connected,
    // the worker busy).
    bool ApplyFamily(DeviceFamily family);

    // The window stays hidden while it may not show yet (started to the tray).
    void setVisible(bool bVisible) override;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    bool BuildWindow();
    void CreateButtons();
    void FillDeviceList();
    void OnCommand(int nId);
    void OnMenuCommand(std::uintptr_t nValue, std::intptr_t nTag);
    void OnTrayIcon(std::intptr_t lParam);
    void ShowWindowFromTray();
    void ExitProgram();
    void HideOrExit();
    void OnRestore();
    // tc_msg7, naming the profiles the defaults go into.
    std::u16string RestoreQuestion() const;
    void OnMacro();
    // A key of the keyboard picture was clicked: in key mode its function is chosen.
    void OnKeyboardKeyClicked(int nKey);
    void OnProfileMenu();
    void OnMoreMenu();
    void OnAddProfile();
    void OnDeleteProfile();
    void ExportProfile();
    void ImportProfile();
    void OnAbout();
    void OpenLink(const std::u16string& url);
    void SaveProfileFiles();
    void UpdateMacroButton();
    void UpdateProfileSelector();
    bool RunApply(DeviceFamily family, std::uint32_t flags);
    void LoadPages();
    // The session changed: the selector, the Macro button and the pages follow, visible or not.
    void OnSessionChanged(const SessionChange& change) override;
    // An edit of the current profile: the pages of its family show it again, except the one
    // that made it.
    void ReloadPages(const std::optional<ProfileBlock>& block, const void* pOrigin);
    // What the mouse said when it was found: its active DPI level and key mode.
    void TakeMouseReport();
    // The mouse runs another key mode than the current profile's: the profile follows it.
    void FollowMouseKeyMode();
    void OnDeviceChange(std::uintptr_t event, DeviceFamily family);
    void OnArrivalTimer(DeviceFamily family);
    void OnDeviceBehavior(std::uintptr_t wParam);
    // A worker's apply failed: the skinned message names the device and the cause.
    void OnApplyFailed(int nFamilyType, int nError);
    void OnAutoSwitch();
    bool AnyModalOpen() const;
    std::vector<CVxWnd*> FamilyWindows(DeviceFamily family) const;

    Environment m_env;
    MainLayout m_layout;
    QImage m_background;
    CMainDevices m_devices;
    std::unique_ptr<CProfileSession> m_pSession;
    MacroList m_macros;
    std::unique_ptr<LibraryMessages> m_pLibraryMessages;
    std::unique_ptr<CMacroLibrary> m_pLibrary;
    std::unique_ptr<CMainPageHost> m_pHost;
    std::unique_ptr<CTrayIcon> m_pOwnTray;
    CTrayIcon* m_pTray = nullptr;
    std::unique_ptr<ProcessSource> m_pOwnProcesses;
    std::unique_ptr<CNotifyDlg> m_pNotice;
    std::unique_ptr<CMousePages> m_pMousePages;
    CPadMarkDlg* m_pPadPicture = nullptr;  // children, owned by the window
    CKBColorDlg* m_pKbPicture = nullptr;
    CLedKbDlg_816Std* m_pKbLighting = nullptr;

    std::map<int, CPngBtn*> m_buttons;
    CPngBtn* m_pProfileBtn = nullptr;
    std::array<CPngBtn*, MainLayout::kTabCount> m_tabs{};
    CTreeCtrlEx m_deviceList{this};
    QLineEdit* m_pRename = nullptr;
    std::map<TreeItemId, DeviceFamily> m_listFamilies;
    std::map<DeviceFamily, std::vector<CSettingsPage*>> m_pages;
    std::map<DeviceFamily, DeviceChange> m_arrivals;

    DeviceFamily m_selected = DeviceFamily::None;
    bool m_bShownOnce = false;
    bool m_bModalOpen = false;
    bool m_bExiting = false;
};

}  // namespace pexon
