// The reference catalogue of the build's program folder, its texts, colours and font, the
// skinned-menu library and a recording page host whose profile starts from the catalogue's
// defaults; the boxes and messages of the catalogue recorded.
#pragma once

#include "tests/ui/pages/ReferenceCatalogue.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "profiles/ProfileDefaults.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/TestPageHost.h"
#include "ui/controls/SkinMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pexon::test {

// Runs run(), which opens a modal window of class Window somewhere along the way (after a
// menu choice, say), and gives that window the steps; false when no window opened.
template <typename Window>
bool WithDialogSteps(const std::function<void()>& run, const std::function<void(Window&)>& steps) {
    bool bRan = false;
    WithModalSteps<Window, int>(
        [&] {
            run();
            return 0;
        },
        steps, &bRan);
    return bRan;
}

inline bool WithMsgDlgSteps(const std::function<void()>& run, const std::function<void(CMsgDlg&)>& steps) {
    return WithDialogSteps<CMsgDlg>(run, steps);
}

class ButtonsTest : public testing::Test, protected ReferenceCatalogue {
protected:
    void SetUp() override {
        LoadReferenceCatalogue();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        LoadDefaults(host.profile, ProfileBlock::Mouse);
    }
    void TearDown() override {
        CloseSkinmenu(kNoWindow);
        QCoreApplication::processEvents();
        UnloadSkinmenu();
        UnloadReferenceCatalogue();
    }

    // The reference mouse: 10 buttons, three key modes.
    static const SensorCfg& Sensor() { return *gVar.pSensorCfg; }
    KeyEntry& Key(int nMode, int nButton) { return host.profile.ms.keys[nMode][nButton]; }

    CTestPageHost host;

private:
};

}  // namespace pexon::test
