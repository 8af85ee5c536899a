// The DPI page as the main window makes it, over the build's program folder (reference
// catalogue, skin pack, language texts): a page for one sensor section, its profile levels
// from the sensor's defaults, and real clicks on its tiles, boxes and sliders.
#pragma once

#include "tests/ui/pages/ReferenceCatalogue.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "device/Dev8832.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "tests/ui/Screenshot.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/dpi/DpiDlg.h"
#include "ui/pages/dpi/DpiGridDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pexon::test {

// Where the page stands in the main window (the first mouse tab's page, under the tab).
inline const QPoint kPageAt(745, 65);

class DpiPageFixture : public testing::Test, protected ReferenceCatalogue {
protected:
    void SetUp() override {
        LoadReferenceCatalogue();
        if (HasFatalFailure()) return;
        UseReferencePopColours();
        boxes.clear();
    }
    void TearDown() override {
        page.reset();
        UnloadReferenceCatalogue();
    }

    // The sensor section of the reference catalogue with this sensor id.
    static SensorCfg& Section(uint32_t sensorId) {
        SensorCfg* pSensor = FindSensorCfg(sensorId);
        if (!pSensor) throw std::runtime_error("no sensor section");
        return *pSensor;
    }

    // Makes the sensor current, gives the profile its default levels and opens the page as the
    // main window does. deviceLevel: what the mouse reports before the profile loads (-1: none).
    // adjust changes the profile's mouse block after the defaults.
    CDpiDlg& Open(uint32_t sensorId, int deviceLevel = 0, const std::function<void(ProfileMouse&)>& adjust = {}) {
        set_cur_sensor(sensorId);
        CDev8832::LoadDpiLevels(Host().CurrentProfile().ms, sensorId);
        if (adjust) adjust(Host().CurrentProfile().ms);
        page = std::make_unique<CDpiDlg>(Host());
        page->SetPageWidth(CSkin::Instance().Image(u"header_nr.png").width());
        const QRect rc = page->Layout();
        page->SetBackground(CSkin::Instance().Image(u"main_nr.png"), rc.translated(kPageAt));
        EXPECT_EQ(page->Create(), 1);
        EXPECT_FALSE(page->isVisible()) << "the page is made hidden";
        page->MarkCurrentLevel(deviceLevel);
        page->LoadProfile();
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return *page;
    }

    virtual CPageHost& Host() = 0;

    // Lets posted messages (tile clicks, slider values) arrive.
    static void Settle() { QApplication::processEvents(); }

    void ClickTile(int i) {
        QTest::mouseClick(&page->Tile(i), Qt::LeftButton, {}, QPoint(21, 21));
        Settle();
    }
    void ClickBox(CPngBtn& box) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
    }
    // A click on the slider's track at the centre of the position of DPI value `dpi`.
    void ClickSliderAt(CPngSliderBar& slider, int dpi) {
        const std::vector<int> steps(page->Sensor().pSteps, page->Sensor().pSteps + page->Sensor().nSteps);
        const auto it = std::find(steps.begin(), steps.end(), dpi);
        ASSERT_NE(it, steps.end()) << dpi << " is no step of the sensor";
        const int nPixel = slider.Thumb().PixelOf(1 + int(it - steps.begin()));
        QWidget* pHit = slider.childAt(QPoint(15, nPixel));
        ASSERT_EQ(pHit, nullptr) << "the thumb sits where the test clicks";
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(15, nPixel));
        Settle();
    }

    std::unique_ptr<CDpiDlg> page;

private:
};

}  // namespace pexon::test
