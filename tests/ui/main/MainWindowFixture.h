// The main window on the offscreen platform, over the virtual devices, the reference catalogue
// of the build's program folder and a data folder of its own: the fixture the main window's
// test files share.
#pragma once

#include "app/TextTable.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/HidDrv.h"
#include "hidport/sim/SimControl.h"
#include "macro/EventLines.h"
#include "macro/MacroFileReader.h"
#include "macro/MacroFiles.h"
#include "macro/MacroSettings.h"
#include "platform/PlainBox.h"
#include "platform/ProcessList.h"
#include "platform/Text.h"
#include "profiles/ProfileExchange.h"
#include "tests/platform/FakeTickClock.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/ScriptedFileChooser.h"
#include "tests/ui/main/FakeTrayIcon.h"
#include "tests/ui/main/UserSteps.h"
#include "ui/controls/ProgressDlg.h"
#include "ui/controls/SkinMenu.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/NotifyDlg.h"
#include "ui/main/PexonDlg.h"
#include "ui/macro/MacroDlg.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/dpi/DpiDlg.h"
#include "ui/pages/pad/PadMarkDlg.h"
#include "ui/pages/lighting/LedPadDlg.h"
#include "ui/pages/keyboard/KBColorDlg.h"
#include "ui/pages/kblight/LedKbDlg.h"
#include "ui/controls/ComboBtn.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/picker/KeyFunPickDlg.h"
#include "ui/pages/SettingsPage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

namespace pexon::test {

class CListedProcesses final : public ProcessSource {
public:
    std::vector<RunningProcess> list;
    std::vector<RunningProcess> RunningProcesses() const override { return list; }
};

inline void Settle(int nMs = 50) {
    QCoreApplication::processEvents();
    QTest::qWait(nMs);
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        ::setenv("PEXON_SIM_DIR", (m_folder.Path() / "sim").c_str(), 1);
        ::setenv("PEXON_HIDPORT", HIDPORT_SIM_LIBRARY, 1);
        std::filesystem::create_directories(m_folder.Path() / "sim");
        std::filesystem::create_directories(m_folder.Path() / "data");
        sim = std::make_unique<sim::CSimControl>(m_folder.Path() / "sim");
        m_previousBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        ASSERT_EQ(DataInit(), 1);
        gVar.DataFolder = m_folder.Path() / "data";
        m_pLook = std::make_unique<CProductLook>();
        // The devices' pauses are real time in the program; here they are skipped.
        SetSleepHandler([](unsigned) {});
    }

    void TearDown() override {
        window.reset();
        SetSleepHandler({});
        m_pLook.reset();
        SetPlainBoxHandler(m_previousBox);
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.DataFolder = m_saved.DataFolder;
        gVar.ProgramFolder = m_saved.ProgramFolder;
        ::unsetenv("PEXON_SIM_DIR");
    }

    // Opens the main window as start-up does (modeless here, so the test keeps the thread).
    CPexonDlg& Open() {
        window = std::make_unique<CPexonDlg>(CPexonDlg::Environment{&tray, &processes});
        window->Create();
        Settle();
        return *window;
    }

    nlohmann::json State(sim::SimKind kind) {
        nlohmann::json state;
        EXPECT_EQ(sim->State(kind, state), "");
        return state["state"];
    }

    // The keyboard selected, its second profile current and its picture switched to key
    // assignment by the lighting page's first mode box, as a user gets there.
    CKBColorDlg* ToKeyAssignment(CPexonDlg& dlg) {
        dlg.SelectFamily(DeviceFamily::Keyboard);
        dlg.SelectProfile(dlg.Profiles().Profiles()[1].get());
        CLedKbDlg_816Std* pLighting = dlg.KeyboardLighting();
        CKBColorDlg* pKb = dlg.KeyboardPicture();
        if (!pLighting || !pKb) return nullptr;
        EXPECT_TRUE(pLighting->isVisible());
        EXPECT_EQ(pKb->GetMode(), CKBColorDlg::kModeLighting);
        Click(&pLighting->ModeBox1());
        Settle();
        EXPECT_EQ(pKb->GetMode(), CKBColorDlg::kModeKeys);
        return pKb;
    }
    // A real click on key n of the picture opens the function picker, where `steps` run;
    // false when no picker opened.
    static bool PickForKey(CKBColorDlg& kb, int n, const std::function<void(CKeyFunPickDlg&)>& steps) {
        const Rect& r = kb.Cell(n).rc;
        bool bPicked = false;
        WithModalSteps<CKeyFunPickDlg, int>(
            [&] {
                QTest::mouseClick(&kb, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
                Settle();
                return 0;
            },
            steps, &bPicked);
        return bPicked;
    }
    // Runs act(); every message window that opens meanwhile (and until nAwaited have come, at
    // most a few seconds) is read and answered with its first button (OK, Yes). The messages,
    // in the order they came.
    static std::vector<std::u16string> AnsweringEveryMessage(const std::function<void()>& act, std::size_t nAwaited = 0) {
        std::vector<std::u16string> shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (CMsgDlg* pMsg = OpenMsgDlg(); pMsg && pMsg->isVisible()) {
                shown.push_back(pMsg->GetMessage());
                Click(pMsg->GetButton(kMsgFirstButtonId));
            }
        });
        poll.start(20);
        act();
        QTest::qWaitFor([&] { return shown.size() >= nAwaited; }, 5000);
        Settle(100);
        return shown;
    }
    // The family's worker is idle, having finished n applies.
    bool Applied(CPexonDlg& dlg, DeviceFamily family, std::size_t n) {
        return QTest::qWaitFor([&] { return dlg.Devices().Job(family)->Completed() >= n; }, 20000) &&
               QTest::qWaitFor([&] { return !dlg.Host().ApplyBusy(family); }, 20000);
    }
    bool KeyboardApplied(CPexonDlg& dlg, std::size_t n) { return Applied(dlg, DeviceFamily::Keyboard, n); }

    TempFolder m_folder{"mainwnd"};
    std::unique_ptr<sim::CSimControl> sim;
    CFakeTrayIcon tray;
    CListedProcesses processes;
    std::unique_ptr<CPexonDlg> window;
    std::vector<std::string> boxes;

private:
    GlobalVars m_saved;
    PlainBoxHandler m_previousBox;
    std::unique_ptr<CProductLook> m_pLook;
};

}  // namespace pexon::test
