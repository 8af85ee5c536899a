// The main window on the offscreen platform, over the virtual devices, the reference catalogue
// of the build's program folder and a data folder of its own.
#include "tests/ui/main/MainWindowFixture.h"

namespace pexon::test {
namespace {

// ---- families ------------------------------------------------------------------------------

struct FamilyCase {
    // Copied into gVar.MsFw, KbFw and PadFw before the window opens. In the table, 0 leaves that
    // family out of the device list. The rows with 4, 21 or 41 expect the named box and no window
    // at all.
    int nMsFw, nKbFw, nPadFw;
    std::vector<DeviceFamily> families;  // in the device list, in order
    const char* szBox;                   // the box that ends the program, or null
};

// Each FamilyCase row runs with the whole MainWindowTest setup and teardown, so every row starts
// from the saved globals and a fresh data folder.
class MainWindowFamilies : public MainWindowTest, public testing::WithParamInterface<FamilyCase> {};

// The three values are set first because Open both constructs and creates the window, so Create
// already sees them. The test then either checks the single ending box or walks the device list.
TEST_P(MainWindowFamilies, MakeTheConfiguredFamiliesOrEndWithTheirMessage) {
    const FamilyCase& c = GetParam();
    gVar.MsFw = c.nMsFw;
    gVar.KbFw = c.nKbFw;
    gVar.PadFw = c.nPadFw;
    CPexonDlg& dlg = Open();
    if (c.szBox) {
        // The fixture's plain-box handler stores each box as caption, ": ", text, so the ending
        // box reads "Pexon: " plus the row's message. A null window handle shows the dialog
        // destroyed itself during Create.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Pexon: " + std::string(c.szBox));
        EXPECT_FALSE(dlg.GetSafeHwnd()) << "the window closes";
        return;
    }
    EXPECT_TRUE(boxes.empty());
    std::vector<DeviceFamily> listed;
    // Passing kNoTreeItem as parent yields the top-level rows in display order. Each row's value
    // holds the DeviceFamily it stands for.
    for (TreeItemId id : dlg.DeviceList().GetChildren(kNoTreeItem)) {
        listed.push_back(static_cast<DeviceFamily>(dlg.DeviceList().GetItem(id)->value));
    }
    EXPECT_EQ(listed, c.families);
    // The first listed family is the one selected at start. Rows with an empty list never get
    // here; they returned above.
    EXPECT_EQ(dlg.SelectedFamily(), c.families.front());
    // Checks both directions: a listed family must be configured and own a worker job, and an
    // unlisted one must have neither.
    for (DeviceFamily family : {DeviceFamily::Mouse, DeviceFamily::Keyboard, DeviceFamily::Pad}) {
        const bool bListed = std::find(listed.begin(), listed.end(), family) != listed.end();
        EXPECT_EQ(dlg.Devices().IsConfigured(family), bListed);
        EXPECT_EQ(dlg.Devices().Job(family) != nullptr, bListed) << "a worker per family";
    }
}

// Seven rows. For example, {3, 0, 0} expects only the mouse row, while {7, 21, 40} differs from
// the first row only in the keyboard value and expects the keyboard's box.
INSTANTIATE_TEST_SUITE_P(
    Table, MainWindowFamilies,
    testing::Values(FamilyCase{7, 20, 40, {DeviceFamily::Mouse, DeviceFamily::Keyboard, DeviceFamily::Pad}, nullptr},
                    FamilyCase{3, 0, 0, {DeviceFamily::Mouse}, nullptr},
                    FamilyCase{0, 20, 40, {DeviceFamily::Keyboard, DeviceFamily::Pad}, nullptr},
                    FamilyCase{0, 0, 40, {DeviceFamily::Pad}, nullptr},
                    FamilyCase{4, 20, 40, {}, "No Mouse Assigned"},
                    FamilyCase{7, 21, 40, {}, "No Keyboard Assigned"},
                    FamilyCase{7, 20, 41, {}, "No Mouse Pad Assigned"}));

// ---- the window and the notification area --------------------------------------------------

TEST_F(MainWindowTest, TakesTheSizeOfItsBackgroundWithTheButtonsWhereTheLayoutPutsThem) {
    CPexonDlg& dlg = Open();
    ASSERT_TRUE(dlg.isVisible());
    // The size is checked exactly, so the positions below are absolute coordinates inside the 1000
    // by 650 window.
    EXPECT_EQ(dlg.size(), QSize(1000, 650));
    EXPECT_EQ(dlg.Button(IDC_MAIN_MINIMISE)->geometry(), QRect(952, 10, 16, 16));
    EXPECT_EQ(dlg.Button(IDC_MAIN_EXIT)->geometry().topLeft(), QPoint(974, 10));
    EXPECT_EQ(dlg.Button(IDC_MAIN_RESTORE)->geometry(), QRect(801, 600, 92, 27));
    EXPECT_EQ(dlg.Button(IDC_MAIN_APPLY)->geometry().topLeft(), QPoint(901, 600));
    EXPECT_EQ(dlg.Button(IDC_MAIN_PROFILE)->geometry(), QRect(42, 466, 189, 25));
    EXPECT_EQ(dlg.DeviceList().geometry(), QRect(42, 524, 180, 80));
    // The first tab's page (DPI) right under it, the other tabs 30 pixels apart below the page.
    EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0)->geometry().topLeft(), QPoint(745, 40));
    // Tabs after the first follow the DPI page's bottom edge: tab 1 sits 5 pixels below it and tab
    // 3 sits 65 below. A page ending at y 300 puts tab 1 at 306 and tab 3 at 366.
    const QRect dpiPage = dlg.MousePages()->TabPage(CMousePages::kDpiTab)->geometry();
    EXPECT_EQ(dpiPage.topLeft(), QPoint(745, 65));
    EXPECT_TRUE(dpiPage.isValid() && dlg.MousePages()->TabPage(CMousePages::kDpiTab)->isVisible());
    EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0 + 1)->geometry().topLeft(), QPoint(745, dpiPage.bottom() + 1 + 5));
    EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0 + 3)->geometry().topLeft(), QPoint(745, dpiPage.bottom() + 1 + 65));
    // Under the reference mouse's 10-row button list (it ends at y 316), 20 pixels down.
    EXPECT_EQ(dlg.Button(IDC_MAIN_MACRO)->geometry(), QRect(110, 336, 100, 24));
    // The first of the two new profiles is current: it has no macros, so no Macro button.
    EXPECT_FALSE(dlg.Button(IDC_MAIN_MACRO)->isVisible());
    KeepScreenshot(ShotOf(dlg), "window-main-mouse");
}

TEST_F(MainWindowTest, StartedToTheTrayItShowsOnlyWhenTheIconAsks) {
    // Tray mode 1 starts to the tray: exactly one icon is added, with the title text as its tip,
    // and the window stays hidden.
    gVar.TrayIcon = 1;
    CPexonDlg& dlg = Open();
    ASSERT_EQ(tray.shown.size(), 1u);
    EXPECT_EQ(tray.shown[0].tip, QString::fromStdU16String(Text("tc_title")));
    EXPECT_FALSE(dlg.isVisible());
    // A plain show() must leave the window hidden; only the icon's double click below makes it
    // visible.
    dlg.show();
    EXPECT_FALSE(dlg.isVisible()) << "nothing else shows it";
    tray.DoubleClick();
    Settle();
    EXPECT_TRUE(dlg.isVisible());
    // The exit button hides it again while the icon is there.
    dlg.SendMessage(WM_COMMAND, MakeWParam(IDC_MAIN_EXIT, 0), HandleToLParam(dlg.Button(IDC_MAIN_EXIT)->GetSafeHwnd()));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.GetSafeHwnd());
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheTrayStartShowsTheWindow) {
    // Same start mode, but the fake reports no notification area. The window shows at once and
    // keeps watching, and when an area appears the icon is added exactly once.
    gVar.TrayIcon = 1;
    tray.SetTrayPresent(false);
    CPexonDlg& dlg = Open();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(tray.bWatching) << "an area that appears later gets the icon";
    tray.SetTrayPresent(true);
    EXPECT_EQ(tray.shown.size(), 1u);
}

TEST_F(MainWindowTest, NoDeviceAndSuwnd0ShowsTheBalloonAndEnds) {
    // All three virtual devices are unplugged before Open, so start-up finds nothing connected.
    for (auto kind : {sim::SimKind::Mouse, sim::SimKind::Keyboard, sim::SimKind::Pad}) sim->Unplug(kind);
    // With Suwnd 0 and tray mode 3 nothing opens: one balloon carries the tc_msg13 text, then the
    // window destroys itself. The 5-second wait bounds the two-second delay.
    gVar.Suwnd = 0;
    gVar.TrayIcon = 3;
    CPexonDlg& dlg = Open();
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].second, QString::fromStdU16String(Text("tc_msg13")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.GetSafeHwnd(); }, 5000)) << "gone after two seconds";
}

TEST_F(MainWindowTest, NoDeviceAndSuwnd1OpensWithDisconnectedFamilies) {
    for (auto kind : {sim::SimKind::Mouse, sim::SimKind::Keyboard, sim::SimKind::Pad}) sim->Unplug(kind);
    gVar.Suwnd = 1;
    CPexonDlg& dlg = Open();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.Devices().IsConnected(DeviceFamily::Mouse));
    std::u16string shown;
    // WithUserSteps runs the apply while the steps answer the modal message it raises. ApplyFamily
    // gives false (0 here), and the message is the same tc_msg13 text as the balloon.
    const int nApplied = WithUserSteps<int>([&] { return int(dlg.ApplyFamily(DeviceFamily::Mouse)); },
                                             [&](CMsgDlg& msg) {
                                                 shown = msg.GetMessage();
                                                 Click(msg.GetButton(kMsgFirstButtonId));
                                             });
    EXPECT_EQ(nApplied, 0);
    EXPECT_EQ(shown, Text("tc_msg13"));
}

TEST_F(MainWindowTest, ASecondStartShowsTheWindow) {
    gVar.TrayIcon = 1;
    CPexonDlg& dlg = Open();
    ASSERT_FALSE(dlg.isVisible());
    // What a second start of the program posts to the window it finds by title.
    const HWND hFound = FindWindowByTitle(Text("tc_title"));
    // The title lookup must find the very window the fixture opened, so the posted message reaches
    // it.
    ASSERT_EQ(hFound, dlg.GetSafeHwnd());
    // The lParam is the one a second start posts. PostMessage only queues it, so Settle delivers
    // it before visibility is checked.
    PostMessage(hFound, WM_TRAYICON, 0, 515);
    Settle();
    EXPECT_TRUE(dlg.isVisible());
}

// ---- profiles ------------------------------------------------------------------------------

TEST_F(MainWindowTest, HidingAndShowingKeepsAnUnsavedEdit) {
    gVar.TrayIcon = 3;
    CPexonDlg& dlg = Open();
    ASSERT_EQ(dlg.Profiles().Count(), 2u);
    // The name is edited in memory only; tray mode 3 keeps the window alive while hidden.
    SetProfileName(*dlg.Profiles().Current(), u"Edited");
    dlg.hide();
    // kCmdShow after hide() must reuse the profiles in memory: the edited name stays and the count
    // stays at the two made at first start.
    dlg.SendMessage(WM_COMMAND, kCmdShow, 0);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ProfileName(*dlg.Profiles().Current()), u"Edited");
    EXPECT_EQ(dlg.Profiles().Count(), 2u) << "no profiles added at the second show";
}

TEST_F(MainWindowTest, ExportThenImportKeepsNameAndIdAndABadFileChangesNothing) {
    CPexonDlg& dlg = Open();
    // The scripted chooser returns the path given to Answer instead of showing a file dialog.
    // Asked() keeps each request, so the export's save suffix can be checked as bk.
    CScriptedFileChooser chooser;
    Profile& current = *dlg.Profiles().Current();
    current.ms.dpi[0].x = 1234;  // an edit worth carrying
    const std::filesystem::path file = m_folder.Path() / "out.bk";
    chooser.Answer(file);
    // More-menu commands arrive as WM_MENU_COMMAND, with the item in wParam and kMoreMenuTag in
    // lParam. Export writes the current profile to the chosen file.
    dlg.SendMessage(WM_MENU_COMMAND, kMoreExport, kMoreMenuTag);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(chooser.Asked().at(0).save.defaultSuffix, u"bk");

    // Into the second profile, once the user agreed: it keeps its own name and id, and takes
    // the rest.
    Profile& second = *dlg.Profiles().ProfileAt(1);
    // Import replaces whichever profile is current, so the second is selected first. Its own name
    // and id are kept for comparison after the import.
    dlg.SelectProfile(&second);
    const std::u16string name = ProfileName(second);
    const std::uint32_t id = second.profileId;
    chooser.Answer(file);
    const std::vector<std::u16string> asked =
        AnsweringEveryMessage([&] { dlg.SendMessage(WM_MENU_COMMAND, kMoreImport, kMoreMenuTag); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(name), std::u16string::npos) << "the question names the profile it replaces";
    EXPECT_EQ(ProfileName(second), name);
    EXPECT_EQ(second.profileId, id);
    EXPECT_EQ(second.ms.dpi[0].x, 1234);

    // Said no to: nothing changes.
    second.ms.dpi[0].x = 900;
    chooser.Answer(file);
    // This time the question gets the second button (No), so the value must stay 900.
    WithUserSteps<int>([&] { return int(dlg.SendMessage(WM_MENU_COMMAND, kMoreImport, kMoreMenuTag)); },
                       [&](CMsgDlg& msg) { Click(msg.GetButton(kMsgSecondButtonId)); });
    EXPECT_EQ(second.ms.dpi[0].x, 900);

    // A file that is no profile: its message after the question, and nothing changes.
    const std::filesystem::path bad = m_folder.Path() / "bad.bk";
    // The file holds text that is no profile. Import still asks first; after Yes, a second,
    // non-empty error message follows and the value 800 stays.
    std::ofstream(bad, std::ios::binary) << "not a profile at all";
    second.ms.dpi[0].x = 800;
    chooser.Answer(bad);
    const std::vector<std::u16string> shown =
        AnsweringEveryMessage([&] { dlg.SendMessage(WM_MENU_COMMAND, kMoreImport, kMoreMenuTag); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[1].empty());
    EXPECT_EQ(second.ms.dpi[0].x, 800);
}

TEST_F(MainWindowTest, TheLastProfileCannotBeDeleted) {
    CPexonDlg& dlg = Open();
    // With two profiles, the first delete, answered OK, leaves one; the second delete must be
    // refused.
    const auto answerOk = [](CMsgDlg& msg) { Click(msg.GetButton(kMsgFirstButtonId)); };
    WithUserSteps<int>([&] { return int(dlg.SendMessage(WM_COMMAND, MakeWParam(IDC_MAIN_DELETE, 0),
                                                        HandleToLParam(dlg.Button(IDC_MAIN_DELETE)->GetSafeHwnd()))); },
                       answerOk);
    ASSERT_EQ(dlg.Profiles().Count(), 1u);
    std::vector<std::u16string> shown;
    // The steps run on the question. Clicking OK ends that modal, so the refusal opens afterwards,
    // and the timer started inside the steps catches it 300 ms later.
    WithUserSteps<int>([&] { return int(dlg.SendMessage(WM_COMMAND, MakeWParam(IDC_MAIN_DELETE, 0),
                                                        HandleToLParam(dlg.Button(IDC_MAIN_DELETE)->GetSafeHwnd()))); },
                       [&](CMsgDlg& msg) {
                           shown.push_back(msg.GetMessage());
                           Click(msg.GetButton(kMsgFirstButtonId));
                           // The refusal follows the question.
                           QTimer::singleShot(300, [&] {
                               if (CMsgDlg* pNext = OpenMsgDlg()) {
                                   shown.push_back(pNext->GetMessage());
                                   Click(pNext->GetButton(kMsgFirstButtonId));
                               }
                           });
                       });
    // Waits long enough for the 300 ms timer to read and close the refusal before counting.
    Settle(600);
    EXPECT_EQ(dlg.Profiles().Count(), 1u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], Text("tc_msg8"));
}

// ---- the auto-switch -----------------------------------------------------------------------

TEST_F(MainWindowTest, AutoSwitchWhileHiddenOnlyMakesTheProfileCurrentAndStoresIt) {
    gVar.TrayIcon = 3;
    CPexonDlg& dlg = Open();
    Profile& second = *dlg.Profiles().ProfileAt(1);
    // The linked name is upper case and the running process lower case; the test expects them to
    // match.
    SetLinkedProgram(second, u"GAME.EXE");
    processes.list.push_back({.pid = 42, .processName = u"game.exe"});
    dlg.hide();
    // The timer's message is sent directly, so the switch check runs once, now, instead of waiting
    // for the real timer.
    dlg.SendMessage(WM_TIMER, kAutoSwitchTimer, 0);
    EXPECT_EQ(dlg.Profiles().Current(), &second);
    // The switch is stored too: the current id read back is the second profile's id, while the
    // window stays hidden.
    EXPECT_EQ(dlg.Profiles().ReadCurrentId(), second.profileId);
    EXPECT_FALSE(dlg.isVisible());
}

// ---- applying ------------------------------------------------------------------------------

TEST_F(MainWindowTest, ApplyWritesTheMouseAndSavesTheProfiles) {
    CPexonDlg& dlg = Open();
    Profile& current = *dlg.Profiles().Current();
    // Only the first DPI level changes, so finding 1600 anywhere in the mouse's state shows the
    // write reached the device.
    current.ms.dpi[0].x = 1600;
    current.ms.dpi[0].y = 1600;
    Click(dlg.Button(IDC_MAIN_APPLY));
    // Completed counts finished applies on the mouse worker. The wait is bounded at 10 seconds,
    // then 200 ms more lets the progress window close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Devices().Job(DeviceFamily::Mouse)->Completed() >= 1; }, 10000));
    Settle(200);
    EXPECT_FALSE(FindWindowByTitle(kProgressDlgTitle)) << "the worker closed the progress window";
    const nlohmann::json mouse = State(sim::SimKind::Mouse);
    EXPECT_NE(mouse.dump().find("1600"), std::string::npos) << mouse.dump();
    // The apply also saves the profiles, so pro.dct appears in the test's own data folder.
    EXPECT_TRUE(std::filesystem::exists(gVar.DataFolder / "pro.dct"));
}

TEST_F(MainWindowTest, ApplyWhileTheWorkerIsBusyOpensNothingAndSavesNothing) {
    CPexonDlg& dlg = Open();
    // Opening already wrote pro.dct, so the file is removed to make any later save visible.
    const auto proFile = gVar.DataFolder / "pro.dct";
    ASSERT_TRUE(std::filesystem::exists(proFile));
    std::filesystem::remove(proFile);
    // A slow mouse keeps the worker busy with a page's request.
    ASSERT_EQ(sim->SetDelay(sim::SimKind::Mouse, 300), "");
    ASSERT_TRUE(dlg.Host().RequestApply(DeviceFamily::Mouse, APPLY_GENERAL));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Devices().Job(DeviceFamily::Mouse)->Busy(); }, 5000));
    // While the worker is busy, ApplyFamily gives false without opening a progress window or
    // saving.
    EXPECT_FALSE(dlg.ApplyFamily(DeviceFamily::Mouse));
    EXPECT_FALSE(FindWindowByTitle(kProgressDlgTitle)) << "no progress window nobody would close";
    EXPECT_FALSE(std::filesystem::exists(proFile)) << "nothing saved as if it had been written";
}

TEST_F(MainWindowTest, EachMouseTabShowsItsPageUnderItAndTheLaterTabsBelowThePage) {
    CPexonDlg& dlg = Open();
    CMousePages& pages = *dlg.MousePages();
    // Clicking the rate tab hides the DPI page: only one page shows at a time.
    Click(dlg.Button(IDC_MAIN_TAB0 + CMousePages::kRateTab));
    Settle();
    CSettingsPage* pRate = pages.TabPage(CMousePages::kRateTab);
    EXPECT_TRUE(pRate->isVisible());
    EXPECT_FALSE(pages.TabPage(CMousePages::kDpiTab)->isVisible());
    // The last tab: the tabs before it stay 30 pixels apart from the first, its page under it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0 + i)->y(), 40 + 30 * i) << i;
    EXPECT_EQ(pRate->pos(), QPoint(745, 40 + 90 + 25));

    Click(dlg.Button(IDC_MAIN_TAB0 + CMousePages::kLightingTab));
    Settle();
    CSettingsPage* pLighting = pages.TabPage(CMousePages::kLightingTab);
    ASSERT_NE(pLighting, nullptr);
    EXPECT_TRUE(pLighting->isVisible());
    // Lighting's tab is 30 below the first, so its page starts at 95, and tab 2 moves to 5 pixels
    // under that page's bottom.
    EXPECT_EQ(pLighting->pos(), QPoint(745, 40 + 30 + 25));
    EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0 + 2)->y(), pLighting->geometry().bottom() + 1 + 5);
    KeepScreenshot(ShotOf(dlg), "window-main-mouse-lighting");

    Click(dlg.Button(IDC_MAIN_TAB0 + CMousePages::kSystemTab));
    Settle();
    CSettingsPage* pSystem = pages.TabPage(CMousePages::kSystemTab);
    EXPECT_TRUE(pSystem->isVisible());
    EXPECT_FALSE(pRate->isVisible());
    // The system page pushes tab 3 below itself the same way, and the rate page shown before is
    // now hidden.
    EXPECT_EQ(dlg.Button(IDC_MAIN_TAB0 + 3)->y(), pSystem->geometry().bottom() + 1 + 5);
    KeepScreenshot(ShotOf(dlg), "window-main-mouse-system");

    // Another family hides them all; the mouse again shows the tab chosen last.
    dlg.SelectFamily(DeviceFamily::Keyboard);
    EXPECT_FALSE(pSystem->isVisible());
    // Back on the mouse, the system page chosen last returns instead of the DPI page.
    dlg.SelectFamily(DeviceFamily::Mouse);
    EXPECT_TRUE(pSystem->isVisible());
    EXPECT_FALSE(pages.TabPage(CMousePages::kDpiTab)->isVisible());
}

TEST_F(MainWindowTest, ThePadPictureShowsWithThePad) {
    CPexonDlg& dlg = Open();
    CPadMarkDlg* pPad = dlg.PadPicture();
    ASSERT_NE(pPad, nullptr);
    // The pad picture is hidden at start because the mouse is selected first. Selecting the pad
    // shows it at gVar.pad.ptPadDlg, with its mask.
    EXPECT_FALSE(pPad->isVisible()) << "the mouse is selected first";
    dlg.SelectFamily(DeviceFamily::Pad);
    EXPECT_TRUE(pPad->isVisible());
    EXPECT_EQ(pPad->pos(), QPoint(gVar.pad.ptPadDlg.x, gVar.pad.ptPadDlg.y));
    EXPECT_TRUE(pPad->HasMask());
    // The pad's lighting page in the page area.
    const auto lighting = dlg.findChildren<CLedPadDlg_Std*>();
    ASSERT_EQ(lighting.size(), 1);
    EXPECT_TRUE(lighting[0]->isVisible());
    EXPECT_EQ(lighting[0]->pos(), dlg.Layout().pageArea.topLeft());
    dlg.SelectFamily(DeviceFamily::Keyboard);
    EXPECT_FALSE(pPad->isVisible());
}

TEST_F(MainWindowTest, AKeyClickedOnTheKeyboardPictureTakesTheFunctionChosenInThePicker) {
    // ApplyNow 1 makes each change write the keyboard without the Apply button.
    gVar.ApplyNow = 1;
    CPexonDlg& dlg = Open();
    CKBColorDlg* pKb = ToKeyAssignment(dlg);
    ASSERT_NE(pKb, nullptr);
    // CellOfCode gives the picture cell for a key code, and the check below rejects a negative
    // result. The same index picks the profile's key entry later.
    const int nA = pKb->CellOfCode('A');
    ASSERT_GE(nA, 0);
    EXPECT_FALSE(pKb->Cell(nA).bMark);
    // Category 1 takes a key combination: left Ctrl is held around B. The keys go to the focused
    // widget, or to the picker itself when nothing has focus.
    ASSERT_TRUE(PickForKey(*pKb, nA, [](CKeyFunPickDlg& picker) {
        Click(picker.CategoryButton(1));
        PlayKeys(QApplication::focusWidget() ? QApplication::focusWidget() : &picker, "+LCtrl +B -B -LCtrl");
        Click(picker.GetDlgItem(IDOK));
    }));
    const KeyEntry& key = dlg.Profiles().Current()->kb.keys[nA];
    // The combination is stored as modifier 0x01 with key B, and the cell gets its changed mark.
    EXPECT_EQ(key.bModifier, 0x01);
    EXPECT_EQ(key.key1, 'B');
    EXPECT_TRUE(pKb->Cell(nA).bMark) << "a changed key is marked";
    // With ApplyNow the keyboard's keys are written at once.
    EXPECT_TRUE(dlg.Devices().Job(DeviceFamily::Keyboard)->WaitCompleted(1, std::chrono::seconds(20)));
}

TEST_F(MainWindowTest, KeysPaintedOnTheKeyboardPictureReachTheKeyboardAtOnce) {
    gVar.ApplyNow = 1;
    CPexonDlg& dlg = Open();
    dlg.SelectFamily(DeviceFamily::Keyboard);
    dlg.SelectProfile(dlg.Profiles().Profiles()[1].get());  // the profile whose keys may be painted
    CLedKbDlg_816Std& page = *dlg.KeyboardLighting();
    CKBColorDlg& kb = *dlg.KeyboardPicture();
    // Selects a value in a list, then sends the page the BN_CLICKED command a click would send.
    // Because ApplyNow is 1, each choice writes the keyboard, hence the counts 1 and 2.
    const auto pick = [&](CComboBtn& list, std::uint16_t nId, int nValue) {
        ASSERT_NE(list.SelectByValue(std::uint32_t(nValue)), 0);
        page.SendMessage(WM_COMMAND, MakeWParam(nId, BN_CLICKED), HandleToLParam(list.GetSafeHwnd()));
    };
    pick(page.EffectList(), kKbEffectListId, page.PerKeyEffect());
    ASSERT_TRUE(KeyboardApplied(dlg, 1));
    pick(page.GroupList(), kKbGroupListId, 2);
    ASSERT_TRUE(KeyboardApplied(dlg, 2));
    // With the per-key effect and group 2 chosen, painting on the picture must be allowed.
    ASSERT_TRUE(kb.EditAllowed());
    // The paint colour, as its picker reports a choice.
    page.GroupSwatch().SetColor(0x00FF00);
    // Sets the swatch, then sends the picked-colour message the page gets from its picker, so
    // green becomes the paint colour.
    page.SendMessage(WM_COLOR_PICKED, 0x00FF00, kKbGroupSwatch);
    const int nEsc = kb.CellOfCode(0x1B);
    // Esc starts dark, so the click below shows a real change to 0x00FF00; that change is the
    // third write.
    ASSERT_EQ(kb.Cell(nEsc).colour, 0u) << "the group leaves Esc dark";
    const Rect& r = kb.Cell(nEsc).rc;
    QTest::mouseClick(&kb, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Settle();
    EXPECT_EQ(kb.Cell(nEsc).colour, 0x00FF00u);
    ASSERT_TRUE(KeyboardApplied(dlg, 3));

    // The sim's game groups are searched for set 2. Esc's LED is keyed by its catalogue matrix
    // index, found with the same cell index the picture uses.
    const nlohmann::json groups = State(sim::SimKind::Keyboard)["gameGroups"];
    const std::string led = std::to_string(gVar.kb.leds[nEsc].nMatrixIndex);
    bool bFound = false;
    for (const nlohmann::json& set : groups) {
        if (set["set"] != 2) continue;
        bFound = true;
        EXPECT_EQ(set["leds"].value(led, ""), "00ff00") << set.dump();
    }
    EXPECT_TRUE(bFound) << groups.dump();
}

TEST_F(MainWindowTest, AKeyGivenAMacroReachesTheKeyboardOnApply) {
    // The macro file is written before Open so the picker's macro tree lists it as its only item.
    // WriteMacroFile returning false counts as success here.
    MacroRecord jump = NewMacroRecord(u"jump", 0x4242);
    EventLinesToRecord({{EventKind::Press, 'J'}, {EventKind::Release, 'J'}}, jump, 100);
    std::filesystem::create_directories(MacroFolder());
    ASSERT_FALSE(WriteMacroFile(MacroFolder() / "jump.mck", jump));
    CPexonDlg& dlg = Open();
    CKBColorDlg* pKb = ToKeyAssignment(dlg);
    ASSERT_NE(pKb, nullptr);
    const int nB = pKb->CellOfCode('B');
    ASSERT_TRUE(PickForKey(*pKb, nB, [](CKeyFunPickDlg& picker) {
        // Category 2 lists macros; clicking the one row and then OK gives key B macro id 0x4242.
        Click(picker.CategoryButton(2));
        CTreeCtrlEx& tree = *picker.MacroTree();
        const std::vector<TreeItemId> items = tree.GetChildren(kNoTreeItem);
        ASSERT_EQ(items.size(), 1u);
        QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.GetItemRect(items[0]).center());
        Click(picker.GetDlgItem(IDOK));
    }));
    EXPECT_EQ(dlg.Profiles().Current()->kb.keys[nB].dwMacroId, 0x4242u);
    EXPECT_TRUE(pKb->Cell(nB).bMark);
    // ApplyNow is not set in this test, so the keyboard worker has completed nothing until Apply
    // is clicked.
    EXPECT_EQ(dlg.Devices().Job(DeviceFamily::Keyboard)->Completed(), 0u) << "without ApplyNow nothing is written yet";

    Click(dlg.Button(IDC_MAIN_APPLY));
    ASSERT_TRUE(KeyboardApplied(dlg, 1));
    const nlohmann::json keyboard = State(sim::SimKind::Keyboard);
    int nMacroKeys = 0;
    // Counts the key entries of type macro in the sim's state. Exactly one is expected, plus one
    // stored macro holding the press, then the release.
    for (const auto& [key, code] : keyboard["keys"].items()) nMacroKeys += code["type"] == "macro" ? 1 : 0;
    EXPECT_EQ(nMacroKeys, 1) << keyboard["keys"].dump();
    ASSERT_EQ(keyboard["macros"].size(), 1u) << keyboard["macros"].dump();
    const nlohmann::json events = keyboard["macros"].begin().value()["events"];
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["down"], true);
    EXPECT_EQ(events[1]["down"], false);
}

TEST_F(MainWindowTest, APadEffectWithItsColoursReachesThePadOnApply) {
    CPexonDlg& dlg = Open();
    dlg.SelectFamily(DeviceFamily::Pad);
    const auto pages = dlg.findChildren<CLedPadDlg_Std*>();
    ASSERT_EQ(pages.size(), 1);
    CLedPadDlg_Std& page = *pages[0];
    LedMode& mode = dlg.Profiles().Current()->pad.ledModes[3];
    // Seven colours for mode 3; 0x7F sets the seven low mask bits, one per colour.
    const ColorRef colours[7] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080, 0x03C6FA, 0x6A03FA, 0xFFFFFF};
    std::copy(std::begin(colours), std::end(colours), std::begin(mode.colour));
    mode.colourMask = 0x7F;
    page.ChooseEffect(3);  // sent as effect 4: speed and seven colours
    Settle();
    EXPECT_EQ(dlg.Devices().Job(DeviceFamily::Pad)->Completed(), 0u) << "without ApplyNow nothing is written yet";
    Click(dlg.Button(IDC_MAIN_APPLY));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Devices().Job(DeviceFamily::Pad)->Completed() >= 1; }, 20000));
    const nlohmann::json pad = State(sim::SimKind::Pad);
    EXPECT_EQ(pad["effect"], 4);
    const std::vector<std::string> sent = pad["colours"];
    // The pad receives each colour with its first and last bytes swapped: 0x0000FF arrives as
    // ff0000, and 0x03C6FA as fac603.
    EXPECT_EQ(sent, (std::vector<std::string>{"ff0000", "0000ff", "00ff00", "8000ff", "fac603", "fa036a", "ffffff"}));
}

TEST_F(MainWindowTest, TheMacroButtonOpensTheEditorAndTheProgramsExitKeepsARecording) {
    CFakeTickClock clock;  // the press and release come in the same millisecond: no pause between them
    MacroRecord jump = NewMacroRecord(u"jump", 0x4242);
    // The saved jump.mck gives the editor's library one item to select and record into.
    ASSERT_FALSE(WriteMacroFile(MacroFolder() / "jump.mck", jump));
    CPexonDlg& dlg = Open();
    dlg.SelectProfile(dlg.Profiles().Profiles()[1].get());  // every profile but the first has the button
    ASSERT_TRUE(dlg.Button(IDC_MAIN_MACRO)->isVisible());
    bool bEditorSeen = false;
    // Clicking Macro opens the editor modally. The steps run inside it, and bEditorSeen tells
    // whether it opened.
    WithModalSteps<CMacroDlg, int>(
        [&] {
            Click(dlg.Button(IDC_MAIN_MACRO));
            return 0;
        },
        [&](CMacroDlg& editor) {
            CTreeCtrlEx& tree = *editor.LibraryTree();
            QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.GetItemRect(tree.GetChildren(kNoTreeItem).at(0)).center());
            // Turns on auto delay and then starts recording; the A press and release go to
            // whatever has focus in the editor.
            Click(editor.Button(IDC_MACRO_AUTO_DELAY));
            Click(editor.Button(IDC_MACRO_RECORD));
            PlayKeys(QApplication::focusWidget(), "+A -A");
            // The program ends (its tray menu's Exit) while the editor records.
            dlg.PostMessage(WM_COMMAND, kCmdExit, 0);
        },
        &bEditorSeen);
    EXPECT_TRUE(bEditorSeen);
    // Read back after the exit: the recording was kept in jump.mck as press A, then release A.
    const MacroReadResult saved = ReadMacroFile(MacroFolder() / "jump.mck", 0xFFFFFFFF, MacroOpenMode::ReadOnly);
    ASSERT_EQ(saved.status, MacroReadStatus::Ok);
    EXPECT_EQ(RecordToEventLines(saved.record, 0),
              (std::vector<EventLine>{{EventKind::Press, 'A'}, {EventKind::Release, 'A'}}));
}

TEST_F(MainWindowTest, ExitClosesADialogOpenOverTheWindowAndThenTheWindow) {
    CPexonDlg& dlg = Open();
    bool bAboutSeen = false;
    // Runs 200 ms in, while the About window's modal loop holds the SendMessage below. It looks
    // for any other dialog running modally, then posts the exit.
    QTimer::singleShot(200, [&] {
        for (QWidget* pTop : QApplication::topLevelWidgets()) {
            auto* pDialog = qobject_cast<CVxDialog*>(pTop);
            bAboutSeen = bAboutSeen || (pDialog && pDialog != &dlg && pDialog->IsModalRunning());
        }
        dlg.PostMessage(WM_COMMAND, kCmdExit, 0);
    });
    // The About window runs modally until the exit ends it.
    dlg.SendMessage(WM_COMMAND, MakeWParam(IDC_MAIN_ABOUT, 0), HandleToLParam(dlg.Button(IDC_MAIN_ABOUT)->GetSafeHwnd()));
    EXPECT_TRUE(bAboutSeen);
    // The exit ends the About modal first, SendMessage returns, and then the main window is
    // destroyed within 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.GetSafeHwnd(); }, 5000)) << "the main window closed too";
}

TEST_F(MainWindowTest, ScreenshotsOfEachFamilyAndOfTheMenus) {
    // The skin menu must load so the menus below render with it.
    ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
    CPexonDlg& dlg = Open();
    for (auto [family, szName] : {std::pair{DeviceFamily::Keyboard, "window-main-keyboard"},
                                  std::pair{DeviceFamily::Pad, "window-main-pad"}}) {
        // A real click on the family's row of the device list.
        const TreeItemId row = dlg.DeviceList().GetChildren(kNoTreeItem)[family == DeviceFamily::Keyboard ? 1 : 2];
        const QPoint at = dlg.DeviceList().mapTo(&dlg, dlg.DeviceList().GetItemRect(row).center());
        // The row's centre is mapped into window coordinates and clicked on the window itself, so
        // the click takes a user's path.
        QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, at);
        Settle();
        EXPECT_EQ(dlg.SelectedFamily(), family);
        EXPECT_EQ(dlg.DeviceList().GetItem(dlg.DeviceList().GetSelectedItem())->value, std::uint32_t(family))
            << "the device list shows it";
        EXPECT_FALSE(dlg.Button(IDC_MAIN_TAB0)->isVisible()) << "the mouse tabs go with the mouse";
        // Under the 290-pixel page area at (30, 30), 70 in.
        EXPECT_EQ(dlg.Button(IDC_MAIN_MACRO)->geometry().topLeft(), QPoint(100, 340));
        Settle();
        KeepScreenshot(ShotOf(dlg), szName);
    }
    // The profile menu lists both profiles and marks the current one; the more menu offers
    // export, then import.
    for (auto [nId, szName] : {std::pair{IDC_MAIN_PROFILE, "window-main-profile-menu"},
                               std::pair{IDC_MAIN_MORE, "window-main-more-menu"}}) {
        Click(dlg.Button(nId));
        Settle(200);
        // Each menu opens as a popup. The popup is drawn into the window's shot at its own
        // position, so one picture holds both.
        QWidget* pPopup = QApplication::activePopupWidget();
        ASSERT_NE(pPopup, nullptr) << szName;
        QImage shot = ShotOf(dlg);
        QPainter dc(&shot);
        dc.drawImage(dlg.mapFromGlobal(pPopup->mapToGlobal(QPoint(0, 0))), ShotOf(*pPopup));
        dc.end();
        KeepScreenshot(shot, szName);
        // The popup is closed before the next button is clicked, so only one popup is ever open.
        pPopup->close();
        Settle();
    }
}

TEST_F(MainWindowTest, TheMouseDpiButtonShowsTheNoticeAndMovesTheRedMark) {
    CPexonDlg& dlg = Open();
    ASSERT_NE(dlg.Notice(), nullptr);
    CDpiDlg& dpi = *dlg.MousePages()->Dpi();
    // The DPI page marks the level the mouse reported at start. The sim's dpi-up press must show
    // the notice and move that mark up by one.
    const int nBefore = dpi.CurrentLevel();
    ASSERT_GE(nBefore, 0) << "the level the mouse was found at is marked";
    ASSERT_EQ(sim->Press(sim::SimKind::Mouse, "dpi-up"), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Notice()->isVisible(); }, 5000));
    EXPECT_EQ(dpi.CurrentLevel(), nBefore + 1);
}

}  // namespace
}  // namespace pexon::test
