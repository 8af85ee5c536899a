// The lighting pages as the main window makes them, over the build's program folder
// (reference catalogue, skin pack, language texts), with real clicks on their controls.
#pragma once

#include "tests/ui/pages/ReferenceCatalogue.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "tests/ui/Screenshot.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/lighting/LedMsDlg.h"
#include "ui/pages/lighting/LedPadDlg.h"
#include "ui/framework/MessageParams.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace pexon::test {

// Where a page stands in the main window (its background is cut from there).
inline const QPoint kLedPageAt(745, 65);

class LedPageFixture : public testing::Test, protected ReferenceCatalogue {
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

    virtual CPageHost& Host() = 0;

    // Makes the page as the main window does, loads the current profile and shows it.
    template <class Page>
    Page& Open() {
        auto pPage = std::make_unique<Page>(Host());
        Page& made = *pPage;
        page = std::move(pPage);
        page->SetBackground(CSkin::Instance().Image(u"main_nr.png"),
                            QRect(kLedPageAt, QSize(kLedPageWidth, kLedPageHeight)));
        EXPECT_EQ(page->Create(), 1);
        EXPECT_FALSE(page->isVisible()) << "the page is made hidden";
        page->LoadProfile();
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return made;
    }

    static void Settle() { QApplication::processEvents(); }

    void Click(QWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
    }
    // A click on the slider's track at the centre of position nPos (1-based).
    void ClickSliderAt(CPngSliderBar& slider, int nPos) {
        const int nPixel = slider.Thumb().PixelOf(nPos);
        ASSERT_EQ(slider.childAt(QPoint(nPixel, slider.height() / 2)), nullptr) << "the thumb sits where the test clicks";
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(nPixel, slider.height() / 2));
        Settle();
    }
    // The effect list's selection made as a pick from its drop-down reports it.
    void PickEffect(int nEffect) {
        ASSERT_GE(page->EffectList().SelectByValue(std::uint32_t(nEffect)), 0) << nEffect << " is not in the list";
        page->SendMessage(WM_COMMAND, MakeWParam(kLedEffectListId, BN_CLICKED),
                          HandleToLParam(page->EffectList().GetSafeHwnd()));
        Settle();
    }

    // What the page shows, as a row of the effect tables.
    LightControls Shown() {
        LightControls row;
        row.bSpeed = page->SpeedSlider().isVisibleTo(page.get());
        row.bBrightness = page->BrightSlider().isVisibleTo(page.get());
        row.bDirection = page->DirFirst().isVisibleTo(page.get()) && page->DirSecond().isVisibleTo(page.get());
        row.bCycle = page->CycleBox().isVisibleTo(page.get());
        while (row.nColours < kLedSwatches && page->Swatch(row.nColours).isVisibleTo(page.get())) ++row.nColours;
        for (int i = row.nColours; i < kLedSwatches; ++i) {
            EXPECT_FALSE(page->Swatch(i).isVisibleTo(page.get())) << "swatch " << i << " shows after a hidden one";
        }
        return row;
    }

    std::unique_ptr<CLedDlg> page;

private:
};

}  // namespace pexon::test
