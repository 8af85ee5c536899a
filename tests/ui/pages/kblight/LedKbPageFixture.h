// The keyboard lighting page and the keyboard picture as the main window makes them, over the
// build's program folder (reference catalogue, skin pack, texts), on a stage that does what the
// main window does with their messages: 0x596 switches the picture's mode, and the picture's
// clicks and bands reach the page while the picture is in lighting mode.
#pragma once

#include "catalogue/GlobalVars.h"
#include "platform/WindowMessageIds.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "tests/ui/pages/ReferenceCatalogue.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/framework/MessageParams.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/kblight/LedKbDlg.h"
#include "ui/pages/keyboard/KBColorDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace pexon::test {

// LED index of the reference keyboard's keypad Enter.
inline constexpr int kRefKeypadEnterLed = 130;
// Where the main window puts the page: its page area.
inline QPoint KbPageAt() { return QPoint(gVar.ptKeyMsDlg.x, gVar.ptKeyMsDlg.y); }

class LedKbPageFixture : public testing::Test, protected ReferenceCatalogue {
protected:
    void SetUp() override {
        LoadReferenceCatalogue();
        if (HasFatalFailure()) return;
        UseReferencePopColours();
        boxes.clear();
        stage = std::make_unique<CRecordingWnd>();
        stage->resize(1000, 650);
        stage->onMessage = [this](std::uint32_t msg, std::uintptr_t wParam,
                                  std::intptr_t lParam) -> std::optional<std::intptr_t> {
            if (msg == WM_KB_LIGHT_MODE && picture) picture->SwitchMode(wParam != 0);
            if ((msg == WM_KB_KEY_CLICKED || msg == WM_KB_BAND_RELEASED) && page && picture &&
                picture->GetMode() == CKBColorDlg::kModeLighting) {
                page->SendMessage(msg, wParam, lParam);
            }
            return std::nullopt;
        };
    }
    void TearDown() override {
        page.reset();
        stage.reset();
        UnloadReferenceCatalogue();
    }

    virtual CPageHost& Host() = 0;

    // Makes the picture and the page as the main window does, loads the current profile.
    CLedKbDlg_816Std& Open() {
        page.reset();
        delete picture;
        const Rect& r = gVar.kb.rcKB;
        const QRect rc(r.left, r.top, r.right - r.left, r.bottom - r.top);
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        picture = new CKBColorDlg(stage.get());
        picture->Create(rc, CSkin::CutBackground(main, rc), kRefKeypadEnterLed);
        page = std::make_unique<CLedKbDlg_816Std>(Host(), *picture, stage.get());
        page->SetBackground(main, QRect(KbPageAt(), QSize(kKbLedPageWidth, kKbLedPageHeight)));
        EXPECT_EQ(page->Create(), 1);
        EXPECT_FALSE(page->isVisible()) << "the page is made hidden";
        page->move(KbPageAt());
        page->LoadProfile();
        page->show();
        stage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
        return *page;
    }

    // Sliders post their news through their track: two rounds of the queue.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    void Click(QWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
    }
    // The list's selection made as a pick from its drop-down reports it.
    void Pick(CComboBtn& list, std::uint16_t nId, std::uint32_t nValue) {
        ASSERT_NE(list.SelectByValue(nValue), 0) << nValue << " is not in the list";
        page->SendMessage(WM_COMMAND, MakeWParam(nId, BN_CLICKED), HandleToLParam(list.GetSafeHwnd()));
        Settle();
    }
    void PickEffect(int nEffect) { Pick(page->EffectList(), std::uint16_t(kKbEffectListId), std::uint32_t(nEffect)); }
    void PickGroup(int nGroup) { Pick(page->GroupList(), std::uint16_t(kKbGroupListId), std::uint32_t(nGroup)); }
    // What a swatch's picker reports when the user chooses a colour in it.
    void PickColour(CColorBtnDlg& swatch, ColorRef colour) {
        swatch.SetColor(colour);
        page->SendMessage(WM_COLOR_PICKED, colour, swatch.GetIndex());
        Settle();
    }
    // A real click in the middle of key n of the picture.
    void ClickKey(int n) {
        const Rect& r = picture->Cell(n).rc;
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Settle();
    }

    KbEffectControls Shown() const {
        const auto vis = [this](const QWidget& w) { return w.isVisibleTo(page.get()); };
        return {.bSpeed = vis(page->SpeedSlider()),
                .bBright = vis(page->BrightSlider()),
                .bDirection = vis(page->LeftArrow()) && vis(page->RightArrow()),
                .bArrowsRight = vis(page->LeftArrow()) && page->LeftArrow().x() > 20,
                .bColour = vis(page->Swatch(0)),
                .bCycle = vis(page->CycleBox()),
                .bGame = vis(page->GroupList())};
    }

    std::unique_ptr<CRecordingWnd> stage;
    CKBColorDlg* picture = nullptr;  // a child of the stage
    std::unique_ptr<CLedKbDlg_816Std> page;
};

}  // namespace pexon::test
