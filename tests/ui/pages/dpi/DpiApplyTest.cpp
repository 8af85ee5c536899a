// The DPI page over the main window's page host and the virtual mouse: with ApplyNow on, a
// level's new DPI, its new colour and a switched-off level reach the mouse at once.
#include "tests/support/TempFolder.h"
#include "tests/ui/pages/SimMouseHost.h"
#include "tests/ui/pages/dpi/DpiPageFixture.h"

#include "device/ApplyWorker.h"
#include "device/Drv8832.h"
#include "hidport/sim/SimControl.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileStore.h"
#include "ui/framework/VxWnd.h"
#include "ui/pages/PickClrDlg.h"

#include <QTimer>

#include <stdlib.h>

namespace pexon::test {
namespace {

using namespace std::chrono_literals;

// The preset picker once it is open (a skinned modal window, found by its title).
CPickClrDlg* OpenPicker() {
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (auto* pPicker = dynamic_cast<CPickClrDlg*>(pTop); pPicker && pPicker->isVisible()) return pPicker;
    }
    return nullptr;
}

class DpiApplyTest : public DpiPageFixture, protected SimMouseHost {
protected:
    void SetUp() override {
        sim = UseVirtualDevices(m_folder.Path());
        DpiPageFixture::SetUp();
        gVar.DataFolder = m_folder.Path() / "data";
        gVar.ms.Pop = 0;  // no service thread: the test reads the device's state
        gVar.ApplyNow = 1;
        // The mouse's pauses are real time in the program; here they are skipped.
        SetSleepHandler([](unsigned) {});

        StartSimMouse();
        ASSERT_TRUE(store->OpenAtStartUp());
    }
    void TearDown() override {
        page.reset();
        StopSimMouse();
        SetSleepHandler({});
        DpiPageFixture::TearDown();
        gVar.DataFolder.clear();
        ::unsetenv("PEXON_SIM_DIR");
    }
    CPageHost& Host() override { return *mainHost; }

    nlohmann::json Level(int i) {
        nlohmann::json state;
        EXPECT_EQ(sim->State(sim::SimKind::Mouse, state), "");
        return state["state"]["dpi"]["levels"][i];
    }

    TempFolder m_folder{"dpi-apply"};
    std::unique_ptr<sim::CSimControl> sim;
};

TEST_F(DpiApplyTest, ALevelsDpiColourAndSwitchReachTheMouseAtOnce) {
    CDpiDlg& dpi = Open(0x3360, 0);
    ASSERT_NE(Level(0)["x"], 3200);

    // Level 1 to 3200 DPI (X and Y linked).
    ClickSliderAt(dpi.SliderX(), 3200);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(Level(0)["x"], 3200);
    EXPECT_EQ(Level(0)["y"], 3200);
    EXPECT_EQ(store->Current()->ms.dpi[0].x, 3200);

    // Level 2's colour from the presets: the fourth is cyan (0xFFFF00).
    ASSERT_NE(Level(1)["colour"], "cyan");
    bool bPicked = false;
    QTimer::singleShot(0, [&] {
        CPickClrDlg* pPicker = OpenPicker();
        if (!pPicker) {
            ADD_FAILURE() << "no preset picker opened";
            return;
        }
        QTest::mouseClick(pPicker->Swatch(3), Qt::LeftButton, {}, QPoint(14, 14));
        QApplication::processEvents();
        CVxWnd* pOk = pPicker->GetDlgItem(int(IDOK));
        if (!pOk) {
            ADD_FAILURE() << "the picker has no OK button";
            pPicker->EndDialog(IDCANCEL);
            return;
        }
        QTest::mouseClick(pOk, Qt::LeftButton, {}, QPoint(5, 5));
        bPicked = true;
    });
    QTest::mousePress(&dpi.Swatch(1), Qt::LeftButton, {}, QPoint(9, 9));
    QTest::mouseRelease(&dpi.Swatch(1), Qt::LeftButton, {}, QPoint(9, 9));
    Settle();
    ASSERT_TRUE(bPicked);
    ASSERT_TRUE(job.WaitCompleted(2, 20s));
    EXPECT_EQ(Level(1)["colour"], "cyan");
    EXPECT_EQ(store->Current()->ms.dpi[1].colour, 0xFFFF00u);

    // Level 6 switched off.
    ASSERT_EQ(Level(5)["disabled"], false);
    ClickBox(dpi.LevelBox(5));
    ASSERT_TRUE(job.WaitCompleted(3, 20s));
    EXPECT_EQ(Level(5)["disabled"], true);
    EXPECT_EQ(Level(0)["x"], 3200) << "the earlier change stays";
}

}  // namespace
}  // namespace pexon::test
