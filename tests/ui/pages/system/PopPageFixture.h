// What the rate and system page tests start from: the program's look and skin pack, a sensor
// offering four rates, a shown main-window stand-in with the main background, and a page host
// that records what the pages ask.
#pragma once

#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "tests/ui/pages/TestPageHost.h"
#include "ui/controls/SkinMenu.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <memory>

namespace pexon::test {

// Where the main window shows a page under its first tab.
inline constexpr QPoint kPageInMain{604, 175};

class PopPageTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedSensor = gVar.pSensorCfg;
        m_nSavedMsFw = gVar.MsFw;
        gVar.MsFw = 7;  // the pages of a configured mouse
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        CSkin::Instance().ClearImages();
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        sensor.rateCode[0] = 0x125;
        sensor.rateCode[1] = 0x250;
        sensor.rateCode[2] = 0x500;
        sensor.rateCode[3] = 0x1000;
        sensor.defaultRate[0] = 0x1000;
        sensor.modeCount = 3;
        gVar.pSensorCfg = &sensor;
        m_savedBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        mainBackground = CSkin::Instance().Image(u"main_nr.png");
        ASSERT_FALSE(mainBackground.isNull());
        main = std::make_unique<CRecordingWnd>();
        main->setGeometry(40, 40, 500, 400);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override {
        CloseSkinmenu(kNoWindow);
        QCoreApplication::processEvents();
        main.reset();
        SetPlainBoxHandler(m_savedBox);
        gVar.pSensorCfg = m_savedSensor;
        gVar.MsFw = m_nSavedMsFw;
        CSkin::Instance().ClearImages();
    }

    // Makes the page as the main window does: built, its background cut at its place, shown.
    template <typename Page>
    std::unique_ptr<Page> MakePage() {
        auto page = std::make_unique<Page>(host, main.get());
        EXPECT_TRUE(page->Create());
        page->move(20, 20);
        page->SetPopBackground(mainBackground, kPageInMain);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }

    // Mouse input through the native window, as the window system delivers it.
    QWindow* Native() const { return main->windowHandle(); }
    void Press(QWidget* pOn, QPoint at) { QTest::mousePress(Native(), Qt::LeftButton, {}, pOn->mapTo(main.get(), at)); }
    void Release(QWidget* pOn, QPoint at) { QTest::mouseRelease(Native(), Qt::LeftButton, {}, pOn->mapTo(main.get(), at)); }
    void Move(QWidget* pOn, QPoint at) { QTest::mouseMove(Native(), pOn->mapTo(main.get(), at)); }
    void ClickAt(QWidget* pOn, QPoint at) {
        Press(pOn, at);
        Release(pOn, at);
        QCoreApplication::processEvents();
    }

    CProductLook look;
    SensorCfg sensor;
    CTestPageHost host;
    QImage mainBackground;
    std::unique_ptr<CRecordingWnd> main;

private:
    SensorCfg* m_savedSensor = nullptr;
    int32_t m_nSavedMsFw = 0;
    PlainBoxHandler m_savedBox;
};

}  // namespace pexon::test
