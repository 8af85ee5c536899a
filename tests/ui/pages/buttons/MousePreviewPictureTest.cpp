// The mouse picture animating a lighting preview: the record's light tinted through the mask
// band by band, timer 800 at the record's period, the pause while a modal window is open or the
// window is hidden, and the region a step repaints; a few frames of the wave kept as
// screenshots.
#include "preview/MousePreview.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/pages/buttons/KeyMarkDlg.h"

#include <QElapsedTimer>

namespace pexon::test {
namespace {

LightPreviewInputs Inputs(int nEffect, std::vector<ColorRef> colours = {}, int nSpeed = 2, int nDirection = 1) {
    return {.effect = nEffect, .colours = std::move(colours), .speed = nSpeed, .brightness = 256, .direction = nDirection};
}

class MousePreviewPictureTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        if (HasFatalFailure()) return;
        stage.resize(1000, 650);
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        const QPoint at(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y);
        pMarks = new CKeyMarkDlg(&stage);
        ASSERT_EQ(pMarks->Create(at, CSkin::CutBackground(main, QRect(at, QSize(400, 400)))), 1);
        mask = CSkin::ImageFile(CSkin::Instance().Path(u"ms_mk.skn")).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(mask.size(), QSize(400, 400));
        stage.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    }

    // Every lit pixel (every third row and column) shows the light of its row over the normal
    // picture; the rest shows the normal picture.
    void ExpectTinted(const std::function<ColorRef(int y)>& lightOfRow) {
        const QImage normal = pMarks->NormalPicture().convertToFormat(QImage::Format_RGB32);
        const QImage shown = pMarks->Picture().convertToFormat(QImage::Format_RGB32);
        int nLit = 0;
        for (int y = 0; y < 400; y += 3) {
            for (int x = 0; x < 400; x += 3) {
                const int a = qAlpha(mask.pixel(x, y));
                const QRgb expected = a == 0 ? normal.pixel(x, y)
                                             : CLightPicture::Blend(lightOfRow(y), normal.pixel(x, y), std::uint8_t(a));
                ASSERT_EQ(shown.pixel(x, y), expected) << x << "," << y;
                nLit += a != 0;
            }
        }
        EXPECT_GT(nLit, 100);
    }
    void Tick() { pMarks->SendMessage(WM_TIMER, kLightPreviewTimer); }

    CRecordingWnd stage;
    CKeyMarkDlg* pMarks = nullptr;
    QImage mask;
};

TEST_F(MousePreviewPictureTest, StaticLightAtTheTopBrightnessTintsTheMaskWithE5) {
    pMarks->SetPreview(BuildMousePreview(Inputs(1, {0x0000FF})));
    EXPECT_FALSE(pMarks->PreviewRunning()) << "a static light needs no timer";
    ExpectTinted([](int) { return ColorRef(0x0000E5); });

    // An effect without a preview takes the tint away.
    pMarks->SetPreview(BuildMousePreview(Inputs(5)));
    EXPECT_EQ(pMarks->Picture(), pMarks->NormalPicture());
}

TEST_F(MousePreviewPictureTest, TheWaveRunsBandByBandOnTimer800) {
    pMarks->SetPreview(BuildMousePreview(Inputs(0, {}, 2, 1)));
    EXPECT_TRUE(pMarks->PreviewRunning());
    // The same wave stepped alongside, as the picture does on each tick.
    CMousePreview wave;
    wave.SetRecord(BuildMousePreview(Inputs(0, {}, 2, 1)));
    wave.Step();
    ExpectTinted([&wave](int y) { return wave.Bands()[std::size_t(y / 3 % kMouseBands)]; });
    // Row 3 lies in band 1: phase 2 of the scaled defaults, worked out by hand.
    EXPECT_EQ(wave.Bands()[1], 0x0300E1u);
    for (int i = 0; i < 7; ++i) {
        Tick();
        wave.Step();
    }
    ExpectTinted([&wave](int y) { return wave.Bands()[std::size_t(y / 3 % kMouseBands)]; });
    EXPECT_EQ(pMarks->StepsMade(), 8);
}

TEST_F(MousePreviewPictureTest, AModalWindowOrAHiddenWindowPausesAndTheWaveGoesOnWhereItStood) {
    pMarks->SetPreview(BuildMousePreview(Inputs(0, {}, 3)));
    Tick();
    const QImage before = pMarks->Picture();
    pMarks->SetModalOpen(true);
    Tick();
    Tick();
    EXPECT_EQ(pMarks->StepsMade(), 2);
    EXPECT_EQ(pMarks->Picture(), before);
    pMarks->SetModalOpen(false);

    // The main window disabled by a modal window of its own.
    stage.setEnabled(false);
    Tick();
    EXPECT_EQ(pMarks->StepsMade(), 2);
    stage.setEnabled(true);

    // The main window hidden (to the tray): the timer stops, and a tick on its way is dropped.
    stage.hide();
    EXPECT_FALSE(pMarks->PreviewRunning());
    Tick();
    EXPECT_EQ(pMarks->StepsMade(), 2);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    EXPECT_TRUE(pMarks->PreviewRunning());

    Tick();
    CMousePreview wave;
    wave.SetRecord(BuildMousePreview(Inputs(0, {}, 3)));
    for (int i = 0; i < 3; ++i) wave.Step();
    EXPECT_EQ(pMarks->Preview().Bands(), wave.Bands()) << "the third step, not a new start";
}

TEST_F(MousePreviewPictureTest, TheTimerRunsAtTheRecordsPeriod) {
    pMarks->SetPreview(BuildMousePreview(Inputs(4, {}, 3)));  // colour cycle at 30 ms
    EXPECT_TRUE(pMarks->PreviewRunning());
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(300);
    // One step was made by SetPreview; the ticks come at most every 30 ms (a loaded machine
    // delivers fewer, never more).
    EXPECT_GE(pMarks->StepsMade(), 2);
    EXPECT_LE(pMarks->StepsMade(), 1 + clock.elapsed() / 30);
    pMarks->SetPreview(BuildMousePreview(Inputs(1, {0x00FF00})));
    EXPECT_FALSE(pMarks->PreviewRunning());
}

TEST_F(MousePreviewPictureTest, AStepRepaintsTheMasksBoundingBoxOnly) {
    QRect bounds;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (qAlpha(mask.pixel(x, y)) != 0) bounds |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_EQ(pMarks->LitRegion(), QRegion(bounds));
    EXPECT_TRUE(pMarks->testAttribute(Qt::WA_OpaquePaintEvent)) << "the picture covers what lies under it";
}

TEST_F(MousePreviewPictureTest, WaveFramesAsTheUserSeesThem) {
    pMarks->SetPreview(BuildMousePreview(Inputs(0, {}, 2, 1)));
    QImage first;
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        QCoreApplication::processEvents();
        const QImage shot = ShotOf(*pMarks);
        if (nFrame == 0) first = shot;
        KeepScreenshot(shot, "mouse-preview-wave-" + std::to_string(nFrame));
        for (int i = 0; i < 15; ++i) Tick();
    }
    QCoreApplication::processEvents();
    EXPECT_GT(DifferentPixels(first, ShotOf(*pMarks), pMarks->rect()), 100) << "the wave has moved on screen";
}

}  // namespace
}  // namespace pexon::test
