// The pad picture animating a lighting preview: each cell's light tinted through the mask,
// the repaint limited to the four bands, a test's own random source, the pause while a colour
// picker is open; a few frames of the running light kept as screenshots.
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "preview/PadPreview.h"
#include "tests/preview/ReplayRandom.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "ui/controls/Skin.h"
#include "ui/pages/pad/PadMarkDlg.h"

#include <gtest/gtest.h>

#include <QTest>

namespace pexon::test {
namespace {

LightPreviewInputs Inputs(int nEffect, int nSpeed = 1, int nDirection = 3) {
    return {.effect = nEffect, .colours = {}, .speed = nSpeed, .brightness = 256, .direction = nDirection};
}

class PadPreviewPictureTest : public testing::Test {
protected:
    void SetUp() override {
        // Snapshot gVar before anything below changes it, so TearDown can put the globals back.
        m_saved = gVar;
        // Message boxes are swallowed during the test; the previous handler is kept and reinstated
        // in TearDown.
        m_previousBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        // DataInit is called only after ProgramFolder points at the test program folder.
        ASSERT_EQ(DataInit(), 1);
        m_pLook = std::make_unique<CProductLook>();
        stage.resize(1000, 650);
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        const QImage pad = CSkin::Instance().Image(u"pad_nr.png");
        const QPoint at(gVar.pad.ptPadDlg.x, gVar.pad.ptPadDlg.y);
        pPad = new CPadMarkDlg(&stage);
        // The pad's background is the part of main_nr.png at the pad's position, with the size of
        // pad_nr.png.
        ASSERT_EQ(pPad->Create(at, CSkin::CutBackground(main, QRect(at, pad.size()))), 1);
        // Converting to ARGB32 makes qAlpha on a mask pixel give the blend weight that Expected
        // uses and the lit test that LitPixelOf uses.
        mask = CSkin::ImageFile(CSkin::Instance().Path(u"pd_mk.skn")).convertToFormat(QImage::Format_ARGB32);
        stage.show();
        // Waits until the stage is exposed, so the pictures read by the tests belong to a shown
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    }
    void TearDown() override {
        m_pLook.reset();
        SetPlainBoxHandler(m_previousBox);
        // Only the CatalogueVars part of gVar is assigned back; ProgramFolder is restored on its
        // own next.
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
    }

    // The normal picture's pixel blended with the light, weighted by the mask's alpha at that
    // point; RGB32 matches the format Shown compares in.
    QRgb Expected(QPoint at, ColorRef light) const {
        const QImage normal = pPad->NormalPicture().convertToFormat(QImage::Format_RGB32);
        return CLightPicture::Blend(light, normal.pixel(at), std::uint8_t(qAlpha(mask.pixel(at))));
    }
    QRgb Shown(QPoint at) const { return pPad->Picture().convertToFormat(QImage::Format_RGB32).pixel(at); }
    // A lit pixel of cell n.
    QPoint LitPixelOf(int n) const {
        const Rect& rc = pPad->Chain().cells[std::size_t(n)];
        // Scans top to bottom, then left to right, with right and bottom exclusive, so the first
        // qualifying pixel in that order is returned.
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                if (qAlpha(mask.pixel(x, y)) != 0 && pPad->CellAt(x, y) == n) return {x, y};
            }
        }
        // The failure is recorded but the test goes on with the point (0, 0).
        ADD_FAILURE() << "cell " << n << " has no lit pixel";
        return {};
    }

    CRecordingWnd stage;
    CPadMarkDlg* pPad = nullptr;
    QImage mask;

private:
    GlobalVars m_saved;
    PlainBoxHandler m_previousBox;
    std::unique_ptr<CProductLook> m_pLook;
};

TEST_F(PadPreviewPictureTest, TheRunningLightTintsEachCellAtItsLevel) {
    // The cell numbers and rainbow steps used below rest on this count of 518 cells.
    ASSERT_EQ(pPad->Chain().cells.size(), 518u);
    pPad->SetPreview(BuildPadPreview(Inputs(0)));
    EXPECT_TRUE(pPad->PreviewRunning());
    // Cell 2: rainbow entry 2 of 518 cells, 2 of 74 steps from red to green (red 248.1,
    // green 6.9), at the head's level 26: red 248·26/255 = 25, green 0.
    EXPECT_EQ(Shown(LitPixelOf(2)), Expected(LitPixelOf(2), 0x000019));
    // Cell 40 lies in the run: level 255 − 4 = 251 of its rainbow entry.
    const ColorRef entry40 = pPad->Preview().Canvas().table[40];
    EXPECT_EQ(Shown(LitPixelOf(40)), Expected(LitPixelOf(40), AtLevel(entry40, 251)));
    EXPECT_EQ(Shown({280, 150}), Expected({280, 150}, 0)) << "inside the border nothing changes";
}

TEST_F(PadPreviewPictureTest, AStepRepaintsTheFourBandsOnly) {
    const QRegion region = pPad->LitRegion();
    EXPECT_EQ(region.rectCount(), 4);
    // Each cell's edges are turned into QRect width and height, with right and bottom exclusive.
    for (const Rect& rc : pPad->Chain().cells) {
        EXPECT_TRUE(region.contains(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top)));
    }
    EXPECT_FALSE(region.contains(QPoint(280, 150)));
    // With an opaque paint event, each repaint must cover every pixel of the region it is given.
    EXPECT_TRUE(pPad->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(PadPreviewPictureTest, RandomColoursComeFromThePicturesSource) {
    // The source is set before SetPreview, so the colours drawn when the preview is built come
    // from these replayed values.
    pPad->SetRandomSource(std::make_unique<CReplayRandom>(std::vector<std::uint32_t>{2, 0, 1, 3}));
    pPad->SetPreview(BuildPadPreview(Inputs(8)));
    // Q = blue, red, green, orange, blue: cell 0 shows blue unscaled.
    EXPECT_EQ(Shown(LitPixelOf(0)), Expected(LitPixelOf(0), 0xFF0000));
}

TEST_F(PadPreviewPictureTest, AColourPickerPausesTheFlashing) {
    pPad->SetPreview(BuildPadPreview(Inputs(9)));
    EXPECT_EQ(Shown(LitPixelOf(100)), Expected(LitPixelOf(100), 0x0000FF));
    pPad->SetModalOpen(true);
    // The timer message is sent by hand, so each step advances exactly once and no real timer is
    // needed.
    pPad->SendMessage(WM_TIMER, kLightPreviewTimer);
    EXPECT_EQ(Shown(LitPixelOf(100)), Expected(LitPixelOf(100), 0x0000FF));
    pPad->SetModalOpen(false);
    pPad->SendMessage(WM_TIMER, kLightPreviewTimer);
    EXPECT_EQ(Shown(LitPixelOf(100)), Expected(LitPixelOf(100), 0)) << "then black";
    pPad->SendMessage(WM_TIMER, kLightPreviewTimer);
    EXPECT_EQ(Shown(LitPixelOf(100)), Expected(LitPixelOf(100), 0x00FF00)) << "then the second colour";
}

TEST_F(PadPreviewPictureTest, RunningLightFramesAsTheUserSeesThem) {
    pPad->SetPreview(BuildPadPreview(Inputs(0, 2)));
    // Speed 2, three screenshots with four timer steps between each; processEvents first lets
    // pending repaints reach the picture.
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        QCoreApplication::processEvents();
        KeepScreenshot(ShotOf(*pPad), "pad-preview-running-" + std::to_string(nFrame));
        for (int i = 0; i < 4; ++i) pPad->SendMessage(WM_TIMER, kLightPreviewTimer);
    }
}

}  // namespace
}  // namespace pexon::test
