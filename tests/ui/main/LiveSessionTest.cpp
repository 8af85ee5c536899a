// One owner of the profiles: the window, its pages, the mouse's own reports and the
// auto-switch all work on the session's profiles, so nothing the user set is lost between
// them. Each case goes through the real main window and the virtual mouse.
#include "tests/ui/main/MainWindowFixture.h"

#include "profiles/edits/KeyMode.h"
#include "ui/pages/buttons/KeyMsDlg.h"
#include "ui/pages/dpi/DpiGridDlg.h"
#include "ui/pages/system/RateDlg.h"

#include <QLineEdit>

namespace pexon::test {
namespace {

class LiveSessionTest : public MainWindowTest {
protected:
    CDpiDlg& Dpi(CPexonDlg& dlg) { return *dlg.MousePages()->Dpi(); }
    CKeyMsDlg& Buttons(CPexonDlg& dlg) { return *dlg.MousePages()->ButtonPage(); }
    CRateDlg& Rate(CPexonDlg& dlg) { return static_cast<CRateDlg&>(*dlg.MousePages()->TabPage(CMousePages::kRateTab)); }

    bool MouseApplied(CPexonDlg& dlg, unsigned n) { return Applied(dlg, DeviceFamily::Mouse, n); }
    void ClickApply(CPexonDlg& dlg) {
        const unsigned nBefore = dlg.Devices().Job(DeviceFamily::Mouse)->Completed();
        Click(dlg.Button(IDC_MAIN_APPLY));
        ASSERT_TRUE(MouseApplied(dlg, nBefore + 1));
        Settle(100);
    }
    // The mouse reports a change made with its own buttons, and the window has shown it.
    void PressOnMouse(CPexonDlg& dlg, const char* szButton) {
        if (dlg.Notice()) dlg.Notice()->hide();
        ASSERT_EQ(sim->Press(sim::SimKind::Mouse, szButton), "");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Notice()->isVisible(); }, 5000)) << szButton;
    }
};

TEST_F(LiveSessionTest, AProfileTheAutoSwitchMadeCurrentWhileHiddenIsWhatTheNextApplyWrites) {
    gVar.TrayIcon = 3;
    CPexonDlg& dlg = Open();
    Profile& second = *dlg.Profiles().ProfileAt(1);
    // The second profile holds other values than the first, which the pages show now.
    second.ms.dpi[0].x = second.ms.dpi[0].y = 3200;
    second.ms.rate[0] = 0x250;
    ASSERT_NE(dlg.Profiles().Current(), &second);
    ASSERT_NE(Dpi(dlg).Tile(0).X(), 3200);

    SetLinkedProgram(second, u"game.exe");
    processes.list.push_back({.pid = 42, .processName = u"game.exe"});
    dlg.hide();
    dlg.SendMessage(WM_TIMER, kAutoSwitchTimer, 0);
    ASSERT_EQ(dlg.Profiles().Current(), &second);
    ASSERT_TRUE(MouseApplied(dlg, 1));
    EXPECT_EQ(Dpi(dlg).Tile(0).X(), 3200) << "the hidden pages follow the switch";

    tray.DoubleClick();
    Settle();
    ASSERT_TRUE(dlg.isVisible());
    ClickApply(dlg);
    EXPECT_EQ(second.ms.dpi[0].x, 3200) << "the switched-to profile keeps its values";
    EXPECT_EQ(second.ms.rate[0], 0x250u);
    const nlohmann::json mouse = State(sim::SimKind::Mouse);
    EXPECT_EQ(mouse["dpi"]["levels"][0]["x"], 3200) << mouse.dump();
    EXPECT_EQ(mouse["modeData"]["rates"][0]["hz"], 250) << mouse.dump();
    // And the file holds it too.
    CProfileStore stored(gVar.DataFolder);
    stored.LoadProfiles();
    ASSERT_NE(stored.FindById(second.profileId), nullptr);
    EXPECT_EQ(stored.FindById(second.profileId)->ms.dpi[0].x, 3200);
}

TEST_F(LiveSessionTest, AMouseDpiReportMovesTheMarkAndKeepsTheLevelBeingEdited) {
    CPexonDlg& dlg = Open();
    CDpiDlg& dpi = Dpi(dlg);
    ASSERT_EQ(dpi.CurrentLevel(), 0);
    // The user edits level 3.
    QTest::mouseClick(&dpi.Tile(2), Qt::LeftButton);
    Settle();
    ASSERT_EQ(dpi.SelectedLevel(), 2);
    const int nSliderBefore = dpi.SliderX().GetValue();

    PressOnMouse(dlg, "dpi-up");
    EXPECT_EQ(dpi.CurrentLevel(), 1) << "the red mark moves to the mouse's level";
    EXPECT_EQ(dpi.SelectedLevel(), 2) << "the level being edited stays selected";
    EXPECT_EQ(dpi.SliderX().GetValue(), nSliderBefore);
}

TEST_F(LiveSessionTest, AKeyModePastTheMouseIsEditedAsOneModeByTheButtonAndRatePages) {
    CPexonDlg& dlg = Open();
    Profile& current = *dlg.Profiles().Current();
    const int nLast = KeyModeCount(gVar.pSensorCfg) - 1;
    ASSERT_EQ(nLast, 2);
    // A damaged profile names key mode 8; the rates of the three modes differ.
    current.ms.curKeyMode = 7;
    current.ms.rate[0] = 0x125;
    current.ms.rate[1] = 0x250;
    current.ms.rate[2] = 0x500;
    dlg.Session().ProfileReplaced(current, SwitchCause::Import);
    EXPECT_EQ(Buttons(dlg).KeyMode(), nLast);
    EXPECT_EQ(Rate(dlg).RateSelector()->GetText(), u"500Hz");
    EXPECT_EQ(current.ms.curKeyMode, 7u) << "showing the profile writes nothing back";

    // A function chosen on the button page lands in the mode the rate page shows.
    const KeyEntry before = current.ms.keys[0][2];
    KeyEntry rightClick = gVar.ms.keyTable[0][1];
    ASSERT_TRUE(Buttons(dlg).AssignFunction(2, rightClick));
    EXPECT_EQ(current.ms.keys[nLast][2].funid, rightClick.funid);
    EXPECT_EQ(std::memcmp(&current.ms.keys[0][2], &before, sizeof(KeyEntry)), 0) << "mode 1 untouched";
}

TEST_F(LiveSessionTest, AfterTheMouseComesBackWithAnotherSensorTheRatePageOffersThatSensorsRates) {
    // The catalogue's second sensor offers no 1000 Hz.
    SensorCfg* pOther = nullptr;
    for (SensorCfg& cfg : gVar.sensorCfg) {
        if (cfg.sensorId == 0x3325) pOther = &cfg;
    }
    ASSERT_NE(pOther, nullptr);
    pOther->rateCode[3] = 0;
    CPexonDlg& dlg = Open();
    const auto offered = [&] {
        std::vector<std::u16string> texts;
        for (const CComboBtn::Item& item : Rate(dlg).RateSelector()->Items(0)) texts.push_back(item.name);
        return texts;
    };
    ASSERT_EQ(offered().back(), u"1000Hz");

    ASSERT_EQ(sim->Unplug(sim::SimKind::Mouse), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.Devices().IsConnected(DeviceFamily::Mouse); }, 5000));
    ASSERT_EQ(sim->SetModel(sim::SimKind::Mouse, {{"variant", 7}, {"sensor", 11}}), "");
    ASSERT_EQ(sim->Plug(sim::SimKind::Mouse), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gVar.pSensorCfg == pOther && dlg.Devices().IsConnected(DeviceFamily::Mouse); }, 10000));
    Settle(200);
    EXPECT_EQ(offered(), (std::vector<std::u16string>{u"125Hz", u"250Hz", u"500Hz"}));
}

TEST_F(LiveSessionTest, AKeyModeReportWhileAChooserIsOpenKeepsTheChoiceInTheModeItWasMadeFor) {
    CPexonDlg& dlg = Open();
    dlg.SelectProfile(dlg.Profiles().ProfileAt(1));
    Profile& current = *dlg.Profiles().Current();
    CKeyMsDlg& buttons = Buttons(dlg);
    ASSERT_EQ(buttons.KeyMode(), 0);
    const KeyEntry modeTwoBefore = current.ms.keys[1][3];

    // Button 4 gets a key combination; while the capture window is open the user presses
    // the mouse's mode button.
    WithUserSteps<int>(
        [&] {
            buttons.OnFunctionChosen(3, kFunKeyCombo);
            return 0;
        },
        [&](CMsgDlg& capture) {
            PressOnMouse(dlg, "mode");
            EXPECT_EQ(buttons.KeyMode(), 1) << "the page follows the mouse's mode";
            PlayKeys(capture.GetEditBox(), "+LCtrl +A -A -LCtrl");
            Click(capture.GetButton(kMsgFirstButtonId));
        });
    Settle();
    EXPECT_EQ(current.ms.keys[0][3].funid, kFunKeyCombo) << "the choice is stored in mode 1, where it was made";
    EXPECT_EQ(current.ms.keys[0][3].key1, 'A');
    EXPECT_EQ(std::memcmp(&current.ms.keys[1][3], &modeTwoBefore, sizeof(KeyEntry)), 0) << "mode 2 untouched";
    EXPECT_EQ(current.ms.curKeyMode, 1u) << "the profile follows the mouse's mode";
}

TEST_F(LiveSessionTest, AtStartTheWindowShowsTheLevelAndKeyModeTheMouseIsIn) {
    // The mouse runs level 2 in key mode 2 before the program starts.
    ASSERT_EQ(sim->Press(sim::SimKind::Mouse, "dpi-up"), "");
    ASSERT_EQ(sim->Press(sim::SimKind::Mouse, "mode"), "");
    CPexonDlg& dlg = Open();
    EXPECT_EQ(Dpi(dlg).CurrentLevel(), 1);
    EXPECT_EQ(Dpi(dlg).SelectedLevel(), 1);
    EXPECT_EQ(Buttons(dlg).KeyMode(), 1);
    EXPECT_EQ(dlg.Profiles().Current()->ms.curKeyMode, 1u);
}

TEST_F(LiveSessionTest, RestoreBringsTheMouseToTheDefaultLevelTheDpiPageMarks) {
    // A default level the mouse is not at, so the apply has to move it there.
    SensorCfg& sensor = *const_cast<SensorCfg*>(gVar.pSensorCfg);
    sensor.defaultLevel = 3;
    CPexonDlg& dlg = Open();
    const unsigned nBefore = dlg.Devices().Job(DeviceFamily::Mouse)->Completed();
    WithUserSteps<int>(
        [&] {
            Click(dlg.Button(IDC_MAIN_RESTORE));
            return 0;
        },
        [](CMsgDlg& question) { Click(question.GetButton(kMsgFirstButtonId)); });
    ASSERT_TRUE(MouseApplied(dlg, nBefore + 1));
    Settle(100);
    const nlohmann::json mouse = State(sim::SimKind::Mouse);
    EXPECT_EQ(mouse["modeData"]["defaultLevel"], 4) << "the mouse was told to go to level 4: " << mouse.dump();
    EXPECT_EQ(Dpi(dlg).CurrentLevel(), 3);
    EXPECT_EQ(dlg.Devices().Model(DeviceFamily::Mouse)->resetPending.load(), 0) << "cleared by the apply";
}

}  // namespace
}  // namespace pexon::test
