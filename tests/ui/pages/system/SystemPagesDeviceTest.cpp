// The rate and system pages over the main window's page mainHost, its mouse worker and the
// virtual mouse: with ApplyNow a choice on the page reaches the device, and a change of the
// system page reaches the desktop's settings, compared first and set only where they differ.
#include "ui/pages/system/RateDlg.h"
#include "ui/pages/system/SysDlg.h"

#include <QApplication>
#include <QTest>

#include <memory>

#include "device/ApplyWorker.h"
#include "device/Dev8832.h"
#include "device/SystemMouseSettings.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileStore.h"
#include "tests/device/DeviceTestSupport.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/framework/VxWnd.h"
#include "ui/pages/PageHost.h"
#include "tests/ui/pages/SimMouseHost.h"

namespace pexon::test {
namespace {

using namespace std::chrono_literals;
using sim::SimKind;
using Calls = std::vector<std::string>;

class SystemPagesDeviceTest : public DeviceTest, protected SimMouseHost {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        gVar.ms.Pop = 0;  // no service thread: these tests read the device state
        gVar.ApplyNow = 1;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;  // the skin pack; the catalogue is read already
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        m_previousSettings = SetSystemMouseSettings(&desktop);
        gVar.DataFolder = m_folder / "data";
        std::filesystem::create_directories(gVar.DataFolder);

        StartSimMouse();
        ASSERT_TRUE(store->OpenAtStartUp());

        main = std::make_unique<CVxWnd>();
        main->setGeometry(40, 40, 300, 330);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override {
        CloseSkinmenu(kNoWindow);
        QCoreApplication::processEvents();
        main.reset();
        StopSimMouse();
        SetSystemMouseSettings(m_previousSettings);
        DeviceTest::TearDown();
    }

    void ClickAt(QWidget* pOn, QPoint at) {
        const QPoint inMain = pOn->mapTo(main.get(), at);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, inMain);
        QCoreApplication::processEvents();
    }

    RecordingSystemMouseSettings desktop;
    std::unique_ptr<CVxWnd> main;

private:
    SystemMouseSettings* m_previousSettings = nullptr;
};

TEST_F(SystemPagesDeviceTest, ARateChosenOnThePageReachesTheMouse) {
    mainHost->CurrentProfile().ms.curKeyMode = 0;
    CRateDlg page(*mainHost, main.get());
    ASSERT_TRUE(page.Create());
    page.show();
    page.LoadProfile();
    CComboBtn* pCombo = page.RateSelector();
    ASSERT_EQ(pCombo->Items(0).size(), 4u);

    ClickAt(pCombo, QPoint(20, pCombo->height() / 2));
    QWidget* pMenu = QApplication::activePopupWidget();
    ASSERT_NE(pMenu, nullptr);
    const QPoint second(30, CComboBtn::kDropItemHeight + 12);  // 250Hz
    QTest::mouseMove(pMenu->windowHandle(), second);
    QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, second);
    QCoreApplication::processEvents();

    EXPECT_EQ(store->Current()->ms.rate[0], 0x250u);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(State(SimKind::Mouse)["modeData"]["rates"][0]["hz"], 250);
}

TEST_F(SystemPagesDeviceTest, ASystemPageChangeReachesTheDesktopComparedFirst) {
    Profile& profile = mainHost->CurrentProfile();
    profile.ms.sysParams = {3, 550, 10, 1, 0};
    // The desktop already has everything but the precision.
    desktop.doubleClickTime = 550;
    desktop.wheelLines = 3;
    desktop.mouse = MouseAcceleration{6, 10, 1};
    desktop.speed = 10;
    desktop.trails = 0;
    CSysDlg page(*mainHost, main.get());
    ASSERT_TRUE(page.Create());
    page.show();
    page.LoadProfile();

    ClickAt(page.CheckBox(kPrecisionCheckId), QPoint(5, 5));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(desktop.Calls(), (Calls{"SetMouse 0 0 0", "Broadcast 4"}));

    // One screen per notch: only the wheel setting changes.
    ClickAt(page.CheckBox(kOneScreenCheckId), QPoint(5, 5));
    ASSERT_TRUE(job.WaitCompleted(2, 20s));
    EXPECT_EQ(desktop.Calls(),
              (Calls{"SetMouse 0 0 0", "Broadcast 4", "SetWheelScrollLines -1", "Broadcast 105"}));
}

}  // namespace
}  // namespace pexon::test
