#include "ui/main/PexonDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "device/Dev8832.h"
#include "platform/PlainBox.h"
#include "platform/ProcessList.h"
#include "platform/StartupProbe.h"
#include "platform/Text.h"
#include "profiles/AutoSwitch.h"
#include "profiles/MacroKeys.h"
#include "profiles/ProfileExchange.h"
#include "profiles/edits/KeyMode.h"
#include "ui/controls/AboutDlg.h"
#include "ui/controls/ProgressDlg.h"
#include "ui/controls/Skin.h"
#include "ui/controls/SkinMenu.h"
#include "ui/framework/FileChooser.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/framework/WindowRegion.h"
#include "ui/macro/MacroDlg.h"
#include "ui/pages/pad/PadMarkDlg.h"
#include "ui/pages/kblight/LedKbDlg.h"
#include "ui/pages/lighting/LedPadDlg.h"
#include "ui/pages/keyboard/KBColorDlg.h"
#include "ui/pages/picker/KeyFunPickDlg.h"
#include "profiles/edits/KeyEdits.h"
#include "keys/FunctionName.h"
#include "ui/main/MessageBoxes.h"
#include "ui/main/NotifyDlg.h"
#include "ui/main/TrayIcon.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/SettingsPage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <cerrno>
#include <system_error>
#include <utility>
#include <filesystem>

namespace pexon {

namespace {

constexpr int kMenuItemHeight = 25;
constexpr int kProfileMenuWidth = 187;
constexpr int kMoreMenuWidth = 160;
constexpr int kMaxProfileMenuItems = 50;
// The social link's address; a language text, so an edition without one hides the button.
constexpr const char* kSocialLinkText = "tc_social";

// The macro library's questions and messages in the skinned message window, over the macro
// editor while it is open, else over the main window.
class CWindowLibraryMessages final : public LibraryMessages {
public:
    explicit CWindowLibraryMessages(QWidget* pParent) : m_pMain(pParent), m_pParent(pParent) {}
    void ShowMsg(std::u16string_view text) override { pexon::ShowMsg(m_pParent, text); }
    bool ConfirmMsg(std::u16string_view text) override { return pexon::ConfirmMsg(m_pParent, text) == 1; }
    void SetParent(QWidget* pParent) { m_pParent = pParent ? pParent : m_pMain; }

private:
    QWidget* m_pMain;
    QWidget* m_pParent;
};

// Only addresses a browser opens; anything else in a language text is not started.
bool IsWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

CPexonDlg::CPexonDlg() : CPexonDlg(Environment{}) {}

CPexonDlg::CPexonDlg(Environment env)
    : m_env(env),
      m_pSession(std::make_unique<CProfileSession>(gVar.DataFolder)),
      m_pLibraryMessages(std::make_unique<CWindowLibraryMessages>(this)),
      m_pLibrary(std::make_unique<CMacroLibrary>(m_macros, *m_pLibraryMessages)),
      m_pHost(std::make_unique<CMainPageHost>(*m_pSession, *m_pLibrary)),
      m_bShownOnce(gVar.TrayIcon != 1) {
    if (m_env.pTray) {
        m_pTray = m_env.pTray;
    } else {
        m_pOwnTray = std::make_unique<CSystemTrayIcon>();
        m_pTray = m_pOwnTray.get();
    }
    if (!m_env.pProcesses) {
        m_pOwnProcesses = std::make_unique<ProcProcessSource>();
        m_env.pProcesses = m_pOwnProcesses.get();
    }
    SetDragByBackground(true);
    m_pSession->AddListener(this);
}

CPexonDlg::~CPexonDlg() {
    m_pSession->RemoveListener(this);
    // The workers stop before anything they might still read goes; the models follow with
    // m_devices, after the pages that show them.
    m_devices.StopWatching();
    m_devices.StopWorkers();
    if (m_pTray) m_pTray->Remove();
}

void CPexonDlg::setVisible(bool bVisible) {
    // Started to the tray: the window stays hidden until it is shown from there.
    if (bVisible && !m_bShownOnce) return;
    CVxDialog::setVisible(bVisible);
}

CPngBtn* CPexonDlg::Button(int nId) const {
    const auto found = m_buttons.find(nId);
    return found != m_buttons.end() ? found->second : nullptr;
}

void CPexonDlg::AddPage(DeviceFamily family, CSettingsPage* pPage) {
    if (pPage) m_pages[family].push_back(pPage);
}

// ---- start ----------------------------------------------------------------------------------

bool CPexonDlg::OnInitDialog() {
    const std::filesystem::path iconFile = gVar.ProgramFolder / "appico.ico";
    const QIcon icon(QString::fromStdString(iconFile.string()));
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        // The error as the system would name it: no such file, or a file that is no icon.
        LogWrite("Load Icon err=%x", std::filesystem::exists(iconFile) ? unsigned(EINVAL) : unsigned(ENOENT));
    } else {
        setWindowIcon(icon);
    }

    const std::u16string missing = m_devices.Create(gVar, GetSafeHwnd());
    if (!missing.empty()) {
        PlainBox(Text("tc_title"), missing);
        PostMessage(WM_CLOSE);
        return true;
    }
    SetWindowText(Text("tc_title"));
    if (gVar.TrayIcon == 1 || gVar.TrayIcon == 3) {
        if (!m_pTray->Add(GetSafeHwnd(), windowIcon(), QString::fromStdU16String(Text("tc_title")))) {
            // No notification area (yet): the window behaves as without an icon, so it can
            // always be reached; an area that appears later gets the icon all the same.
            LogWrite("No notification area: the window shows and its exit button ends the program");
            m_bShownOnce = true;
        }
    }

    const unsigned found = m_devices.FindAll();
    if (found == 0 && gVar.Suwnd == 0) {
        m_pTray->Balloon(QStringLiteral("Info"), QString::fromStdU16String(Text("tc_msg13")));
        SetTimer(kNoDeviceTimer, kNoDeviceExitMs);
        return true;
    }
    if (!BuildWindow()) {
        PostMessage(WM_CLOSE);
        return true;
    }
    if (m_devices.IsConfigured(DeviceFamily::Mouse)) {
        m_pNotice = std::make_unique<CNotifyDlg>();
        m_pNotice->Create(this);
    }
    m_devices.StartWorkers();
    for (DeviceFamily family : kDeviceFamilies) {
        m_pHost->SetFamily(family, {m_devices.Model(family), m_devices.Job(family)});
        // A failed apply is told here, in the program's own message window.
        if (ApplyJob* pJob = m_devices.Job(family)) pJob->SetFailureWindow(GetSafeHwnd());
    }
    m_pLibrary->Load();
    TakeMouseReport();
    if (!m_devices.WatchDevices(GetSafeHwnd())) LogWrite("Device arrival and removal are not watched");
    SetTimer(kAutoSwitchTimer, kAutoSwitchMs);
    if (m_bShownOnce) ShowWindowFromTray();
    return true;
}

bool CPexonDlg::BuildWindow() {
    m_background = CSkin::Instance().Image(u"main_nr.png");
    if (m_background.isNull()) {
        PlainBox(u"Error", u"Load skins failed.");
        return false;
    }
    setFixedSize(m_background.size());
    if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        const QRect screen = pScreen->availableGeometry();
        const auto centred = [](int nScreen, int nWindow, int nOrigin) {
            const int n = nOrigin + (nScreen - nWindow) / 2;
            return n < nOrigin ? 10 : n;
        };
        move(centred(screen.width(), width(), screen.x()), centred(screen.height(), height(), screen.y()));
    }
    if (gVar.ClrMask != 0) {
        SetWindowRegion(RegionFromImage(m_background, gVar.ClrMask, 10));
        // Where the window system cannot cut a window's shape (Wayland), the cut-out parts
        // show through instead.
        SetTranslucentBackground(true);
    }
    m_layout = ComputeMainLayout(gVar, gVar.pSensorCfg);
    CreateButtons();
    if (m_devices.IsConfigured(DeviceFamily::Mouse)) {
        m_pMousePages = std::make_unique<CMousePages>(*this, *m_pHost, m_background);
        m_pMousePages->Create(m_layout);
        for (CSettingsPage* pPage : m_pMousePages->Pages()) AddPage(DeviceFamily::Mouse, pPage);
        m_pHost->SetRateSelector([this] {
            if (CSettingsPage* pRate = m_pMousePages->TabPage(CMousePages::kRateTab)) pRate->LoadProfile();
        });
    }
    if (m_devices.IsConfigured(DeviceFamily::Keyboard)) {
        const Rect& rc = gVar.kb.rcKB;
        const QRect at(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        CHidDev* pKeyboard = m_devices.Model(DeviceFamily::Keyboard);
        m_pKbPicture = new CKBColorDlg(this);
        m_pKbPicture->Create(at, CSkin::CutBackground(m_background, at), pKeyboard ? pKeyboard->QueryCount2() : -1);
        // Keys are assigned on the picture; the lighting page switches it to its colours.
        m_pKbPicture->SetMode(CKBColorDlg::kModeKeys);
        // The keyboard whose lighting the program sets has its lighting page.
        constexpr int kKbFwLighting = 20;
        if (gVar.KbFw == kKbFwLighting) {
            m_pKbLighting = new CLedKbDlg_816Std(*m_pHost, *m_pKbPicture, this);
            m_pKbLighting->SetBackground(m_background,
                                         QRect(m_layout.pageArea.topLeft(), QSize(kKbLedPageWidth, kKbLedPageHeight)));
            m_pKbLighting->Create();
            m_pKbLighting->move(m_layout.pageArea.topLeft());
            AddPage(DeviceFamily::Keyboard, m_pKbLighting);
        }
    }
    if (m_devices.IsConfigured(DeviceFamily::Pad)) {
        const QPoint at(gVar.pad.ptPadDlg.x, gVar.pad.ptPadDlg.y);
        const QSize size = CSkin::Instance().Image(u"pad_nr.png").size();
        m_pPadPicture = new CPadMarkDlg(this);
        m_pPadPicture->Create(at, CSkin::CutBackground(m_background, QRect(at, size)));
        // The pad's lighting page stands in the page area.
        auto* pPadLighting = new CLedPadDlg_Std(*m_pHost, this);
        pPadLighting->SetBackground(m_background, QRect(m_layout.pageArea.topLeft(), QSize(kLedPageWidth, kLedPageHeight)));
        pPadLighting->Create();
        pPadLighting->SetPicture(m_pPadPicture);
        pPadLighting->move(m_layout.pageArea.topLeft());
        AddPage(DeviceFamily::Pad, pPadLighting);
    }
    FillDeviceList();
    return true;
}

void CPexonDlg::CreateButtons() {
    const auto add = [this](int nId, BtnDesc desc) {
        auto* pButton = new CPngBtn(this);
        desc.nId = nId;
        desc.pParentBkg = &m_background;
        pButton->Create(desc);
        m_buttons[nId] = pButton;
        return pButton;
    };
    const CSkin& skin = CSkin::Instance();
    add(IDC_MAIN_MINIMISE, {.normal = u"min_nr.png", .over = u"min_ov.png", .down = u"min_ov.png", .rc = m_layout.minimise});
    add(IDC_MAIN_EXIT, {.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png", .rc = m_layout.exit});
    // Shown: the About window has no other way in.
    add(IDC_MAIN_ABOUT, {.normal = u"setting.png", .over = u"setting.png", .down = u"setting.png", .rc = m_layout.about});
    add(IDC_MAIN_RESTORE, {.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
                           .text = Text("tc_restore"), .rc = m_layout.restore});
    add(IDC_MAIN_APPLY, {.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
                         .text = Text("tc_apply"), .rc = m_layout.apply});
    add(IDC_MAIN_MACRO, {.normal = u"btn_nr.png", .over = u"btn_ov.png", .down = u"btn_nr.png",
                         .text = Text("tc_macro"), .rc = m_layout.macroMouse});

    // Drawn as a drop-down; a click opens the profile menu (the profiles are no fixed list).
    m_pProfileBtn = add(IDC_MAIN_PROFILE, {.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                                           .text = u"Profile 1", .rc = m_layout.profileSelector});
    add(IDC_MAIN_ADD, {.normal = u"add_nr.png", .over = u"add_ov.png", .down = u"add_ov.png", .rc = m_layout.add});
    add(IDC_MAIN_DELETE, {.normal = u"del_nr.png", .over = u"del_ov.png", .down = u"del_ov.png", .rc = m_layout.del});
    add(IDC_MAIN_MORE, {.normal = u"dot_nr.png", .over = u"dot_ov.png", .down = u"dot_ov.png", .rc = m_layout.more});

    m_pRename = new QLineEdit(this);
    m_pRename->setObjectName(QString::number(IDC_MAIN_RENAME));
    m_pRename->setGeometry(m_layout.rename);
    skin.StyleField(*m_pRename);
    m_pRename->hide();

    add(IDC_MAIN_LOGO, {.normal = u"vexaLogo.png", .over = u"vexaLogo.png", .down = u"vexaLogo.png", .rc = m_layout.logo});
    CPngBtn* pSocial = add(IDC_MAIN_SOCIAL, {.normal = u"community.png", .over = u"community.png",
                                             .down = u"community.png", .rc = m_layout.socialLink});
    if (Text(kSocialLinkText).empty()) pSocial->hide();
    if (!m_layout.homePage.isEmpty()) {
        // The brand text in the title bar: a transparent button that opens the home page.
        CPngBtn* pHome = add(IDC_MAIN_HOMEPAGE, {.rc = m_layout.homePage});
        pHome->setCursor(Qt::PointingHandCursor);
    } else {
        CPngBtn* pVersion = add(IDC_MAIN_VERSION, {.text = Text("tc_version2"), .rc = m_layout.versionLabel});
        pVersion->SetTextColors(skin.TextColor(), skin.TextColor(), skin.TextColor());
    }

    if (m_devices.IsConfigured(DeviceFamily::Mouse)) {
        static constexpr const char* kTabTexts[] = {"tc_ms2", "tc_ms3", "tc_ms4", "tc_ms5"};
        for (int i = 0; i < MainLayout::kTabCount; ++i) {
            m_tabs[std::size_t(i)] = add(IDC_MAIN_TAB0 + i, {.normal = u"header_nr.png", .over = u"header_ov.png",
                                                            .down = u"header_ov.png", .kind = BtnKind::Radio, .nGroup = 1,
                                                            .text = Text(kTabTexts[i]), .nIndent = 16,
                                                            .rc = m_layout.tabs[std::size_t(i)]});
        }
        if (m_tabs[0]) m_tabs[0]->SetTicked(true);
    }
}

void CPexonDlg::FillDeviceList() {
    m_deviceList.Create(m_layout.deviceList, IDC_MAIN_DEVICE_LIST);
    m_deviceList.SetItemHeight(26);
    m_deviceList.SetParentBackground(m_background);
    struct Entry {
        DeviceFamily family;
        const char* szText;
        const char16_t* szIcon;
    };
    static constexpr Entry kEntries[] = {{DeviceFamily::Mouse, "tc_msg24", u"ms.png"},
                                         {DeviceFamily::Keyboard, "tc_msg25", u"kb.png"},
                                         {DeviceFamily::Pad, "tc_msg1", u"pad.png"}};
    TreeItemId first = kNoTreeItem;
    for (const Entry& entry : kEntries) {
        if (!m_devices.IsConfigured(entry.family)) continue;
        TreeItemInfo info;
        info.label = Text(entry.szText);
        info.icon = CSkin::Instance().Image(entry.szIcon);
        info.value = static_cast<std::uint32_t>(entry.family);
        const TreeItemId id = m_deviceList.InsertItem(kNoTreeItem, std::move(info));
        m_listFamilies[id] = entry.family;
        if (first == kNoTreeItem) first = id;
    }
    m_deviceList.SelectItem(first);
    if (gVar.ShowDevList == 0) m_deviceList.hide();
    SelectFamily(first != kNoTreeItem ? m_listFamilies[first] : DeviceFamily::None);
}

// ---- families and pages ---------------------------------------------------------------------

std::vector<CVxWnd*> CPexonDlg::FamilyWindows(DeviceFamily family) const {
    std::vector<CVxWnd*> windows;
    if (const auto found = m_pages.find(family); found != m_pages.end()) {
        windows.assign(found->second.begin(), found->second.end());
    }
    if (family == DeviceFamily::Mouse) {
        for (CPngBtn* pTab : m_tabs) {
            if (pTab) windows.push_back(pTab);
        }
        if (m_pMousePages && m_pMousePages->Picture()) windows.push_back(m_pMousePages->Picture());
    }
    if (family == DeviceFamily::Pad && m_pPadPicture) windows.push_back(m_pPadPicture);
    if (family == DeviceFamily::Keyboard && m_pKbPicture) windows.push_back(m_pKbPicture);
    return windows;
}

void CPexonDlg::SelectFamily(DeviceFamily family) {
    for (DeviceFamily other : kDeviceFamilies) {
        if (other == family) continue;
        for (CVxWnd* pWnd : FamilyWindows(other)) pWnd->hide();
    }
    for (CVxWnd* pWnd : FamilyWindows(family)) pWnd->show();
    // Of the mouse's tab pages only the selected tab's shows.
    if (family == DeviceFamily::Mouse && m_pMousePages) m_pMousePages->SelectTab(m_pMousePages->SelectedTab(), m_tabs);
    m_selected = family;
    // The device list shows the family selected however it was chosen (selecting posts nothing).
    for (const auto& [id, listed] : m_listFamilies) {
        if (listed == family) m_deviceList.SelectItem(id);
    }
    if (CPngBtn* pMacro = Button(IDC_MAIN_MACRO)) {
        pMacro->move((family == DeviceFamily::Mouse ? m_layout.macroMouse : m_layout.macroOther).topLeft());
    }
}

void CPexonDlg::LoadPages() {
    if (m_pMousePages && m_pMousePages->SensorChanged()) {
        // Another sensor: another number of buttons, so another height of the button page.
        m_layout = ComputeMainLayout(gVar, gVar.pSensorCfg);
        m_pMousePages->FollowSensor(m_layout);
        if (m_selected == DeviceFamily::Mouse) SelectFamily(DeviceFamily::Mouse);
    }
    // Every family's pages and the keyboard picture's marks.
    ReloadPages(std::nullopt, nullptr);
    // A page may have changed its height with the sensor: the tabs below it follow.
    if (m_pMousePages && m_selected == DeviceFamily::Mouse) m_pMousePages->SelectTab(m_pMousePages->SelectedTab(), m_tabs);
}

// ---- profiles -------------------------------------------------------------------------------

void CPexonDlg::SelectProfile(Profile* pProfile) { m_pSession->Select(pProfile, SwitchCause::User); }

void CPexonDlg::OnSessionChanged(const SessionChange& change) {
    const Profile* pCurrent = m_pSession->Current();
    if (change.Has(kSessionCurrentChanged)) {
        UpdateProfileSelector();
        LogWrite("Init UI Layout for 0x%x", gVar.pSensorCfg ? gVar.pSensorCfg->sensorId : 0u);
        UpdateMacroButton();
        LoadPages();
    } else if (change.Has(kSessionProfileEdited) && change.profile == pCurrent) {
        UpdateProfileSelector();
        ReloadPages(change.block, change.origin);
    } else if (change.Has(kSessionListChanged)) {
        UpdateProfileSelector();
    }
    // What the mouse reports moves the marks only; what the user is editing stays selected.
    if (change.Has(kSessionDeviceReported) && m_pMousePages) m_pMousePages->ShowDeviceLevel(m_pSession->Mouse().dpiLevel);
}

void CPexonDlg::ReloadPages(const std::optional<ProfileBlock>& block, const void* pOrigin) {
    if (m_pKbPicture && m_pSession->Current() && (!block || *block == ProfileBlock::Keyboard)) {
        m_pKbPicture->MarkChangedKeys(m_pSession->Current()->kb.keys);
    }
    for (auto& [family, pages] : m_pages) {
        if (block && FamilyOf(*block) != family) continue;
        for (CSettingsPage* pPage : pages) {
            if (pPage != pOrigin) pPage->LoadProfile();
        }
    }
}

void CPexonDlg::TakeMouseReport() {
    const auto* pMouse = dynamic_cast<const CDev8832*>(m_devices.Model(DeviceFamily::Mouse));
    if (!pMouse || !m_devices.IsConnected(DeviceFamily::Mouse)) return;
    // The sensor, level and key mode the mouse was found with come up marked.
    if (gVar.pSensorCfg) m_pSession->ReportMouseSensor(gVar.pSensorCfg->sensorId);
    m_pSession->ReportMouseLevel(pMouse->DeviceDpiLevel());
    if (pMouse->DeviceKeyMode() >= 0) {
        m_pSession->ReportMouseKeyMode(pMouse->DeviceKeyMode());
        FollowMouseKeyMode();
    }
}

void CPexonDlg::FollowMouseKeyMode() {
    const int nMode = m_pSession->Mouse().keyMode;
    const Profile* pCurrent = m_pSession->Current();
    if (nMode < 0 || !pCurrent || KeyModeCount(gVar.pSensorCfg) < 2 || int(pCurrent->ms.curKeyMode) == nMode) return;
    // Without an origin: the button page and the rate page both show the mode the mouse is in.
    const EditResult result = m_pSession->Edit([&](Profile& p) { return SetKeyMode(p, nMode, gVar.pSensorCfg); });
    if (!result) LogWrite("The mouse's key mode %d is not taken: %s", nMode + 1, Utf16ToUtf8(result.refusal).c_str());
}

void CPexonDlg::UpdateProfileSelector() {
    const Profile* pCurrent = m_pSession->Store().Current();
    if (!m_pProfileBtn || !pCurrent) return;
    m_pProfileBtn->SetText(ProfileName(*pCurrent));
}

void CPexonDlg::UpdateMacroButton() {
    CPngBtn* pMacro = Button(IDC_MAIN_MACRO);
    if (!pMacro) return;
    // The first profile is the device's built-in one: no macros there.
    const bool bFirst = m_pSession->Store().ProfileIndexOf(m_pSession->Store().Current()) == 0;
    pMacro->setVisible(!bFirst && pMacro->IsCreated());
}

void CPexonDlg::SaveProfileFiles() {
    // The current profile's id is written only after the profiles it names.
    if (const StoreResult stored = m_pSession->Store().Store(); !stored) {
        LogWrite("Save profiles failed: %s", stored.Cause().c_str());
        ShowMsg(this, u"Save profiles failed: " + Utf8ToUtf16(stored.Cause()));
    }
}

void CPexonDlg::OnProfileMenu() {
    std::vector<MenuItem> items;
    const ProfileList& list = m_pSession->Store().Profiles();
    for (std::size_t n = 0; n < list.size() && int(n) < kMaxProfileMenuItems; ++n) {
        // The item's value is the record's place in the list: two records may share an id.
        items.push_back({kMenuTopLevel, static_cast<std::uint32_t>(n), ProfileName(*list[n]),
                         list[n].get() == m_pSession->Store().Current()});
    }
    const QPoint at = m_pProfileBtn->mapToGlobal(QPoint(0, m_pProfileBtn->height()));
    const TextColors colors = CSkin::Instance().MenuText();
    ShowSkinmenu(GetSafeHwnd(), kMenuItemHeight, kProfileMenuWidth, at, colors.normal, colors.over, colors.down,
                 int(kProfileMenuTag), items);
}

void CPexonDlg::OnMoreMenu() {
    CPngBtn* pMore = Button(IDC_MAIN_MORE);
    const QPoint at = pMore->mapToGlobal(QPoint(0, pMore->height()));
    const TextColors colors = CSkin::Instance().MenuText();
    ShowSkinmenu(GetSafeHwnd(), kMenuItemHeight, kMoreMenuWidth, at, colors.normal, colors.over, colors.down,
                 int(kMoreMenuTag),
                 {{kMenuTopLevel, std::uint32_t(kMoreExport), Text("tc_msg4")},
                  {kMenuTopLevel, std::uint32_t(kMoreImport), Text("tc_msg5")}});
}

void CPexonDlg::OnMenuCommand(std::uintptr_t nValue, std::intptr_t nTag) {
    if (nTag == kProfileMenuTag) {
        Profile* pChosen = m_pSession->Store().ProfileAt(nValue);
        if (pChosen && pChosen != m_pSession->Store().Current()) {
            SelectProfile(pChosen);
            m_pSession->Store().WriteCurrentId();
        }
    } else if (nTag == kMoreMenuTag) {
        if (nValue == kMoreExport) ExportProfile();
        if (nValue == kMoreImport) ImportProfile();
    }
}

void CPexonDlg::OnAddProfile() {
    std::u16string name;
    // The box takes no more than a profile name holds, so nothing typed is cut unseen.
    if (InputMsg(this, Text("tc_msg3"), name, int(kProfileNameUnits) - 1) != 1) return;
    const ProfileEdit edit = m_pSession->Store().AddProfile(name);
    if (edit != ProfileEdit::Done) {
        ShowMsg(this, Text(RefusalTextKey(edit)));
        return;
    }
    m_pSession->ListChanged();
    SaveProfileFiles();
}

void CPexonDlg::OnDeleteProfile() {
    if (m_pSession->Store().Count() == 0) {
        ShowMsg(this, Text("tc_msg8"));
        return;
    }
    if (ShowMsg(this, Text("tc_msg6")) != 1) return;
    const ProfileEdit edit = m_pSession->Store().RemoveProfile(m_pSession->Store().Current());
    if (edit != ProfileEdit::Done) {
        ShowMsg(this, Text(RefusalTextKey(edit)));
        return;
    }
    m_pSession->ListChanged();
    SaveProfileFiles();
}

void CPexonDlg::ExportProfile() {
    const Profile* pCurrent = m_pSession->Store().Current();
    if (!pCurrent) return;
    const auto file = TheFileChooser().SaveFile(
        this, {.filters = {{u"bk", u"*.bk"}}, .defaultSuffix = u"bk", .proposedName = ProposedExportFileName(*pCurrent)});
    if (!file) return;
    pexon::ExportProfile(*pCurrent, m_macros, *file, [this](std::u16string_view text) { ShowMsg(this, text); });
}

void CPexonDlg::ImportProfile() {
    Profile* pCurrent = m_pSession->Store().Current();
    if (!pCurrent) return;
    const auto file = TheFileChooser().OpenFile(this, {.filters = {{u"bk", u"*.bk"}}});
    if (!file) return;
    // The shown profile's settings go: the user says so, knowing which profile it is.
    if (ConfirmMsg(this, u"Replace the settings of the profile \u201C" + ProfileName(*pCurrent) +
                             u"\u201D with the imported ones?") != 1) {
        return;
    }
    // An import is stored at once, or takes nothing (profile or macros) if it cannot be.
    const ImportResult result = ImportAndStoreProfile(m_pSession->Store(), *pCurrent, *file, *m_pLibrary,
                                                      [this](std::u16string_view text) { ShowMsg(this, text); });
    if (result != ImportResult::Imported) return;
    m_pSession->ProfileReplaced(*pCurrent, SwitchCause::Import);
    SaveProfileFiles();
}

// ---- apply and restore ----------------------------------------------------------------------

bool CPexonDlg::ApplyFamily(DeviceFamily family) {
    if (!m_devices.IsConfigured(family)) return false;
    if (!m_devices.IsConnected(family) && gVar.GoWithNoDev == 0) {
        ShowMsg(this, Text("tc_msg13"));
        return false;
    }
    // Every edit is in the profile already: the apply takes the session's profile as it is.
    const std::uint32_t flags = family == DeviceFamily::Mouse ? 0x800F : 0x8007;
    if (!RunApply(family, flags)) return false;
    SaveProfileFiles();
    return true;
}

bool CPexonDlg::RunApply(DeviceFamily family, std::uint32_t flags) {
    ApplyJob* pJob = m_devices.Job(family);
    const Profile* pCurrent = m_pSession->Current();
    if (!pJob || !pCurrent) return false;
    std::vector<const Profile*> list;
    for (const auto& pProfile : m_pSession->Profiles()) list.push_back(pProfile.get());
    const unsigned nBefore = pJob->Completed();
    // An apply after a restore puts the mouse back on the sensor's default level.
    CHidDev* pModel = m_devices.Model(family);
    const bool bReset = family == DeviceFamily::Mouse && pModel && pModel->resetPending != 0;
    if (!RequestApply(*pJob, flags, MakeApplySnapshot(pCurrent, list, m_macros))) {
        // The worker is still writing the last request: nothing to wait for, nothing saved.
        LogWrite("Apply dropped: the %s is busy", FamilyName(family));
        return false;
    }
    if ((flags & (APPLY_KEYS | APPLY_GENERAL)) == (APPLY_KEYS | APPLY_GENERAL)) {
        m_pSession->MarkApplied(*pCurrent, BlockOf(family));
    }
    if (bReset && gVar.pSensorCfg && gVar.pSensorCfg->defaultLevel >= 0) {
        m_pSession->ReportMouseLevel(gVar.pSensorCfg->defaultLevel);
    }
    if (flags & APPLY_PROGRESS) {
        CProgressDlg progress;
        progress.ConfigureForApply(Text("tc_msg12"));
        // The worker closes the window it was told of; an apply that ended before the window
        // opened closes it at once.
        progress.SetOnOpen([pJob, nBefore](CProgressDlg& dlg) {
            AnnounceProgressWindow(*pJob, dlg.GetSafeHwnd());
            if (pJob->Completed() > nBefore) dlg.PostMessage(WM_CLOSE);
        });
        m_bModalOpen = true;
        progress.DoModal(this);
        m_bModalOpen = false;
    }
    return true;
}

std::u16string CPexonDlg::RestoreQuestion() const {
    // The defaults go into the first two profiles of the list, not only the shown one.
    std::u16string names;
    for (std::size_t n = 0; n < 2 && n < m_pSession->Profiles().size(); ++n) {
        names += (n == 0 ? u"\u201C" : u"\u201D and \u201C") + ProfileName(*m_pSession->Profiles()[n]);
    }
    return names.empty() ? Text("tc_msg7") : Text("tc_msg7") + u"\n(the profiles " + names + u"\u201D)";
}

void CPexonDlg::OnRestore() {
    if (m_selected == DeviceFamily::None || ConfirmMsg(this, RestoreQuestion()) != 1) return;
    // The device goes back to its defaults too (the mouse to the sensor's default level) at
    // the next apply of the family.
    if (CHidDev* pModel = m_devices.Model(m_selected)) pModel->resetPending = 1;
    m_pSession->Restore(BlockOf(m_selected));
    if (m_devices.IsConnected(m_selected) || gVar.ApplyNow != 0) {
        const std::uint32_t flags = m_selected == DeviceFamily::Mouse ? 0x800F : 0x8007;
        RunApply(m_selected, flags);
    }
    SaveProfileFiles();
}

// ---- the window's other buttons -------------------------------------------------------------

void CPexonDlg::OnMacro() {
    CMacroDlg editor(*m_pLibrary);
    // A macro that a key of the current profile runs is not deleted.
    editor.SetAssignedCheck([this](std::uint32_t macroId) {
        const Profile* pCurrent = m_pSession->Store().Current();
        return pCurrent && IsMacroAssigned(*pCurrent, macroId);
    });
    auto& messages = static_cast<CWindowLibraryMessages&>(*m_pLibraryMessages);
    messages.SetParent(&editor);
    m_bModalOpen = true;
    editor.DoModal(this);
    m_bModalOpen = false;
    messages.SetParent(nullptr);
    // Macros may have been renamed or deleted: the pages show their names again.
    LoadPages();
}

void CPexonDlg::OnKeyboardKeyClicked(int nKey) {
    if (!m_pKbPicture || m_pKbPicture->GetMode() != CKBColorDlg::kModeKeys) return;
    Profile* pProfile = m_pSession->Store().Current();
    if (!pProfile || nKey < 0 || std::size_t(nKey) >= kProKbKeys) return;
    CKeyFunPickDlg picker(*m_pHost, nKey, pProfile->kb.keys[nKey]);
    m_bModalOpen = true;
    m_pKbPicture->SetModalOpen(true);
    const bool bChosen = picker.DoModal(this) == IDOK;
    m_pKbPicture->SetModalOpen(false);
    m_bModalOpen = false;
    if (!bChosen) return;
    const KeyEntry& choice = picker.GetResult();
    // The key's mark on the picture follows from the session's notice of the edit.
    const EditResult done =
        m_pSession->EditProfile(*pProfile, [&](Profile& profile) { return AssignKeyFunction(profile, nKey, choice, m_macros); });
    if (!done) {
        ShowMsg(this, done.refusal);
        return;
    }
    if (!done.bChanged) return;
    LogWrite("Key[%d][%d] set to %s (funid=0x%08x)", int(pProfile->kb.keyLayer), nKey,
             Utf16ToUtf8(FunctionName(choice, m_pHost->Names())).c_str(), unsigned(choice.funid));
    if (gVar.ApplyNow != 0) m_pHost->RequestApply(DeviceFamily::Keyboard, APPLY_KEYS);
}

void CPexonDlg::OnAbout() {
    CAboutDlg about;
    m_bModalOpen = true;
    about.DoModal(this);
    m_bModalOpen = false;
}

void CPexonDlg::OpenLink(const std::u16string& text) {
    const QUrl url(QString::fromStdU16String(text));
    if (!IsWebAddress(url)) {
        LogWrite("Not opened (not a web address): %s", Utf16ToUtf8(text).c_str());
        return;
    }
    QDesktopServices::openUrl(url);
}

void CPexonDlg::OnCommand(int nId) {
    switch (nId) {
        case IDC_MAIN_MINIMISE: showMinimized(); return;
        case IDC_MAIN_EXIT: HideOrExit(); return;
        case IDC_MAIN_ABOUT: OnAbout(); return;
        case IDC_MAIN_RESTORE: OnRestore(); return;
        case IDC_MAIN_APPLY: ApplyFamily(m_selected); return;
        case IDC_MAIN_MACRO: OnMacro(); return;
        case IDC_MAIN_PROFILE: OnProfileMenu(); return;
        case IDC_MAIN_ADD: OnAddProfile(); return;
        case IDC_MAIN_DELETE: OnDeleteProfile(); return;
        case IDC_MAIN_MORE: OnMoreMenu(); return;
        case IDC_MAIN_LOGO:
        case IDC_MAIN_HOMEPAGE:
            if (!Text("tc_web").empty()) OpenLink(Text("tc_web"));
            return;
        case IDC_MAIN_SOCIAL: OpenLink(Text(kSocialLinkText)); return;
        default: break;
    }
    if (nId >= IDC_MAIN_TAB0 && nId < IDC_MAIN_TAB0 + MainLayout::kTabCount && m_pMousePages) {
        m_pMousePages->SelectTab(nId - IDC_MAIN_TAB0, m_tabs);
    }
}

void CPexonDlg::HideOrExit() {
    if ((gVar.TrayIcon == 1 || gVar.TrayIcon == 3) && m_pTray->IsAdded()) {
        hide();
    } else {
        ExitProgram();
    }
}

void CPexonDlg::ShowWindowFromTray() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // The profiles are read once, at the first show: a later show keeps unsaved edits.
    if (!m_pSession->Store().IsOpen()) {
        LogWrite("Main window open");
        if (m_pSession->Open()) SaveProfileFiles();
        FollowMouseKeyMode();
    }
    m_bShownOnce = true;
    show();
    raise();
    activateWindow();
}

void CPexonDlg::ExitProgram() {
    LogWrite("OnExit");
    if (m_bExiting) return;
    m_bExiting = true;
    if (const HWND hTop = FindWindowByTitle(kTopWindowTitle)) {
        LogWrite("hWnd = %x", static_cast<unsigned>(HandleToLParam(hTop)));
    }
    // Every dialog still open over the window (a message over a picker over the editor, the
    // About window) ends; the main window closes once their modal runs have unwound, so the
    // exit is never left waiting behind one of them.
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        auto* pDialog = qobject_cast<CVxDialog*>(pTop);
        if (pDialog && pDialog != this && pDialog->IsModalRunning()) pDialog->EndDialog(IDCANCEL);
    }
    PostMessage(WM_CLOSE);
}

void CPexonDlg::OnTrayIcon(std::intptr_t lParam) {
    if (lParam != 515) return;
    // The icon was clicked, or the program was started again.
    LogWrite("Show asked from the notification area or a second start");
    ShowWindowFromTray();
}

bool CPexonDlg::AnyModalOpen() const { return m_bModalOpen || FindWindowByTitle(kTopWindowTitle) != kNoWindow; }

// ---- devices --------------------------------------------------------------------------------

void CPexonDlg::OnDeviceChange(std::uintptr_t event, DeviceFamily family) {
    DeviceChange change = pexon::OnDeviceChange(event, family, m_devices.Drivers());
    if (change.exitProgram) {
        ExitProgram();
        return;
    }
    const std::uintptr_t nTimer = kArrivalTimerBase + CMainDevices::Slot(family);
    if (change.retryDue) {
        m_arrivals[family] = change;
        SetTimer(nTimer, kArrivalPauseMs);
    } else {
        m_arrivals.erase(family);
        KillTimer(nTimer);
    }
}

void CPexonDlg::OnArrivalTimer(DeviceFamily family) {
    const auto found = m_arrivals.find(family);
    if (found == m_arrivals.end()) return;
    RetryArrival(found->second, m_devices.Drivers());
    if (found->second.retryDue) return;
    KillTimer(kArrivalTimerBase + CMainDevices::Slot(family));
    m_arrivals.erase(found);
    LoadPages();
    if (family == DeviceFamily::Mouse) TakeMouseReport();
}

void CPexonDlg::OnDeviceBehavior(std::uintptr_t wParam) {
    const DeviceBehavior behavior =
        pexon::OnDeviceBehavior(wParam, m_pSession->Store().Current(), gVar.pSensorCfg, m_devices.Model(DeviceFamily::Mouse));
    if (behavior.show && m_pNotice) {
        m_pNotice->ShowNotice(behavior.title, behavior.text1, behavior.text2, behavior.text3);
    }
    // The marks move; the pages keep what the user is editing.
    if (behavior.levelIndex >= 0) m_pSession->ReportMouseLevel(behavior.levelIndex);
    if (behavior.keyMode >= 0) m_pSession->ReportMouseKeyMode(behavior.keyMode);
    if (behavior.switchKeyMode) FollowMouseKeyMode();
}

void CPexonDlg::OnApplyFailed(int nFamilyType, int nError) {
    static constexpr std::pair<DeviceFamily, const char*> kNames[] = {
        {DeviceFamily::Mouse, "tc_msg24"}, {DeviceFamily::Keyboard, "tc_msg25"}, {DeviceFamily::Pad, "tc_msg1"}};
    std::u16string device;
    for (const auto& [family, szName] : kNames) {
        const CHidDev* pModel = m_devices.Model(family);
        if (pModel && pModel->familyType == nFamilyType) device = Text(szName);
    }
    // Which device, and why, as far as the system said.
    const std::string cause = nError != 0 ? std::system_category().message(nError) : "the device did not take the settings";
    LogWrite("Apply failed: %s: %s", Utf16ToUtf8(device).c_str(), cause.c_str());
    ShowMsg(this, u"Update settings failed!\n" + (device.empty() ? u"" : device + u": ") + Utf8ToUtf16(cause));
}

void CPexonDlg::OnAutoSwitch() {
    const AutoSwitchGate gate{m_devices.AnyConnected(), m_devices.AnyBusy(), AnyModalOpen()};
    Profile* pProfile = ChooseAutoSwitchProfile(m_pSession->Store().Profiles(), m_pSession->Store().Current(), *m_env.pProcesses, gate);
    if (!pProfile) return;
    // Visible or hidden, the pages show the profile that is current now: an Apply or an edit
    // after the window is shown again works on it.
    m_pSession->Select(pProfile, SwitchCause::AutoSwitch);
    m_pSession->Store().WriteCurrentId();
    // Through the workers, without a progress window, to the connected families only.
    for (DeviceFamily family : {DeviceFamily::Mouse, DeviceFamily::Keyboard}) {
        if (m_devices.IsConnected(family)) RunApply(family, APPLY_KEYS | APPLY_GENERAL | APPLY_LEDMATRIX);
    }
}

// ---- messages -------------------------------------------------------------------------------

std::intptr_t CPexonDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog() ? 1 : 0;
        case WM_COMMAND:
            if (wParam == kCmdShow) {
                ShowWindowFromTray();
            } else if (wParam == kCmdExit) {
                ExitProgram();
            } else if (lParam == 0) {
                // A command without a control (Enter, Escape) is the exit button's.
                HideOrExit();
            } else {
                OnCommand(LoWord(wParam));
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) HideOrExit();
            return 0;
        case WM_TRAYICON:
            OnTrayIcon(lParam);
            return 1;
        case WM_MENU_COMMAND:
            OnMenuCommand(wParam, lParam);
            return 0;
        case WM_TREE_ITEM_CLICK:
            if (wParam == IDC_MAIN_DEVICE_LIST) {
                const auto found = m_listFamilies.find(static_cast<TreeItemId>(lParam));
                if (found == m_listFamilies.end()) {
                    LogWrite("OnListItemClick: pItem=0");
                } else {
                    SelectFamily(found->second);
                }
            }
            return 0;
        case kDeviceChangeMessage:
            OnDeviceChange(wParam, static_cast<DeviceFamily>(lParam));
            return 1;
        case WM_DEVICE_BEHAVIOR:
            OnDeviceBehavior(wParam);
            return 0;
        case WM_APPLY_FAILED:
            OnApplyFailed(int(wParam), int(lParam));
            return 0;
        case WM_KB_KEY_CLICKED:
        case WM_KB_BAND_RELEASED:
            // In its colour mode the picture's clicks and bands paint keys on the lighting page.
            if (m_pKbPicture && m_pKbPicture->GetMode() == CKBColorDlg::kModeLighting) {
                if (m_pKbLighting) m_pKbLighting->SendMessage(msg, wParam, lParam);
            } else if (msg == WM_KB_KEY_CLICKED) {
                OnKeyboardKeyClicked(int(wParam));
            }
            return 0;
        case WM_KB_LIGHT_MODE:
            if (m_pKbPicture) m_pKbPicture->SwitchMode(wParam != 0);
            return 0;
        case WM_COLOR_PICKER_ACTIVE:
            if (m_pKbPicture) m_pKbPicture->SetModalOpen(wParam != 0);
            if (m_pMousePages && m_pMousePages->Picture()) m_pMousePages->Picture()->SetModalOpen(wParam != 0);
            if (m_pPadPicture) m_pPadPicture->SetModalOpen(wParam != 0);
            if (const auto found = m_pages.find(m_selected); found != m_pages.end()) {
                for (CSettingsPage* pPage : found->second) pPage->SetModalOpen(wParam != 0);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kAutoSwitchTimer) {
                OnAutoSwitch();
            } else if (wParam == kNoDeviceTimer) {
                KillTimer(kNoDeviceTimer);
                PostMessage(WM_CLOSE);
            } else if (wParam >= kArrivalTimerBase && wParam < kArrivalTimerBase + 3) {
                OnArrivalTimer(kDeviceFamilies[wParam - kArrivalTimerBase]);
            }
            return 0;
        case WM_CLOSE:
            KillTimer(kAutoSwitchTimer);
            m_devices.StopWatching();
            // Workers finish their apply before the window (and the models after it) go.
            m_devices.StopWorkers();
            if (m_pTray) m_pTray->Remove();
            break;
        case WM_LBUTTONDOWN:
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            return 0;
        default:
            break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CPexonDlg::OnPaint(QPainter& dc) {
    if (!m_background.isNull()) dc.drawImage(QPoint(0, 0), m_background);
    // The start-up benchmark ends the program once the window has painted.
    if (ReportStartupProbe()) PostMessage(WM_COMMAND, kCmdExit, 0);
}

}  // namespace pexon
