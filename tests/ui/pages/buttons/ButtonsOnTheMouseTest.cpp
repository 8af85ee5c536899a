// The button page over the main window's page host and the virtual mouse: a macro chosen for
// a button with real clicks on its label, in its menu and in the macro chooser reaches the
// mouse's key matrix and macro buffer with ApplyNow, and a refused change never leaves the
// program.
#include "device/ApplyWorker.h"
#include "device/Dev8832.h"
#include "device/SystemMouseSettings.h"
#include "hidport/sim/SimControl.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroRecord.h"
#include "device/HidDrv.h"
#include "profiles/ProfileStore.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/controls/PngBtn.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/buttons/KeyMsDlg.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/pages/picker/PickMacroDlg.h"
#include "tests/ui/pages/SimMouseHost.h"

#include <chrono>
#include <fstream>
#include <stdlib.h>

namespace pexon::test {
namespace {

using namespace std::chrono_literals;

class ButtonsOnTheMouseTest : public ButtonsTest, protected SimMouseHost {
protected:
    void SetUp() override {
        sim = UseVirtualDevices(m_folder.Path());
        ButtonsTest::SetUp();
        if (HasFatalFailure()) return;
        gVar.ms.Pop = 0;  // no service thread: the test reads the device state
        gVar.ApplyNow = 1;
        gVar.DataFolder = m_folder.Path() / "data";
        SetSleepHandler([](unsigned) {});
        m_previousSettings = SetSystemMouseSettings(&m_desktop);

        StartSimMouse();
        ASSERT_TRUE(store->OpenAtStartUp());
        // The second profile: the first is the mouse's built-in one.
        store->SetCurrent(store->ProfileAt(1));
    }
    void TearDown() override {
        m_pStage.reset();
        StopSimMouse();
        SetSystemMouseSettings(m_previousSettings);
        SetSleepHandler({});
        ::unsetenv("PEXON_SIM_DIR");
        ButtonsTest::TearDown();
    }

    CKeyMsDlg& Open() {
        m_pStage = std::make_unique<QWidget>();
        m_pStage->resize(300, 340);
        auto* pPage = new CKeyMsDlg(m_pStage.get(), *mainHost);
        pPage->Create(QRect(30, 30, 240, 286));
        m_pStage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pStage.get()));
        return *pPage;
    }
    nlohmann::json State() {
        nlohmann::json state;
        EXPECT_EQ(sim->State(sim::SimKind::Mouse, state), "");
        return state["state"];
    }
    static void Choose(int nRow) {
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        const QPoint at(40, nRow * kKeyMsMenuItemHeight + 10);
        QTest::mouseMove(pMenu->windowHandle(), at);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<sim::CSimControl> sim;

private:
    TempFolder m_folder{"buttons-mouse"};
    RecordingSystemMouseSettings m_desktop;
    SystemMouseSettings* m_previousSettings = nullptr;
    std::unique_ptr<QWidget> m_pStage;
};

TEST_F(ButtonsOnTheMouseTest, AMacroChosenForAButtonReachesTheMouse) {
    // One macro in the library folder, loaded as the program loads it at start.
    MacroRecord record = NewMacroRecord(u"Reload", 0x00123457);
    record.events[0] = {'R', 1, 30};
    record.events[1] = {'R', 0, 0};
    const MacroBytes bytes = EncodeMacroFile(record);
    std::filesystem::create_directories(gVar.DataFolder / "Mac");
    std::ofstream(gVar.DataFolder / "Mac" / "Reload.mck", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    library->Load();
    ASSERT_EQ(macros.Count(), 1u);
    CKeyMsDlg& page = Open();
    ASSERT_EQ(State()["keyModes"][0][3]["type"], "button");

    // The label, tc_mac_def in its menu, the macro in the chooser's tree, OK.
    Click(page.Label(3));
    QCoreApplication::processEvents();
    ASSERT_TRUE(WithDialogSteps<CPickMacroDlg>([] { Choose(10); },
                                               [](CPickMacroDlg& open) {
                                                   CTreeCtrlEx& tree = *open.MacroTree();
                                                   for (const TreeItemId id : tree.GetChildren(kNoTreeItem)) {
                                                       if (tree.GetItem(id)->label != u"Reload") continue;
                                                       QTest::mouseClick(&tree, Qt::LeftButton, {},
                                                                         tree.GetItemRect(id).center());
                                                   }
                                                   Click(open.GetDlgItem(int(IDOK)));
                                               }));
    EXPECT_EQ(store->Current()->ms.keys[0][3].dwMacroId, 0x00123457u);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    const nlohmann::json state = State();
    const nlohmann::json key = state["keyModes"][0][3];
    EXPECT_EQ(key["type"], "macro");
    EXPECT_EQ(key["slot"], 4);
    const std::string buffer = std::to_string(int(key["buffer"]));
    ASSERT_TRUE(state["macros"].contains(buffer)) << state["macros"].dump();
    const nlohmann::json events = state["macros"][buffer]["events"];
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["down"], true);
    EXPECT_EQ(events[1]["down"], false);
    // Mode 2 keeps its own function on that button.
    EXPECT_NE(state["keyModes"][1][3]["type"], "macro");

    // Refused (the only left click): nothing is applied.
    Click(page.Label(0));
    QCoreApplication::processEvents();
    WithMsgDlgSteps([&] { Choose(1); },
                       [](CMsgDlg& open) { Click(open.GetButton(kMsgFirstButtonId)); });
    EXPECT_FALSE(job.WaitCompleted(2, 300ms));
    EXPECT_EQ(State()["keyModes"][0][0]["button"], "left");
}

}  // namespace
}  // namespace pexon::test
