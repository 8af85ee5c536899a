// A picture of the start-up placeholder window drawn with the build's skin pack, the
// reference texts and the catalogue's font, kept in <build>/screenshots.
#include "catalogue/GlobalVars.h"
#include "tests/ui/Screenshot.h"
#include "ui/app/PlaceholderDlg.h"
#include "ui/controls/Skin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace pexon::test {
namespace {

class PlaceholderShot : public testing::Test {
protected:
    void SetUp() override {
        // The whole GlobalVars is saved first. CProductLook saves and restores only its
        // CatalogueVars part, so it is made after the changes here and destroyed before gVar is
        // restored.
        m_saved = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        gVar.MsFw = gVar.KbFw = gVar.PadFw = 1;
        m_pLook = std::make_unique<CProductLook>();
    }
    void TearDown() override {
        m_pLook.reset();
        gVar = m_saved;
    }

private:
    GlobalVars m_saved;
    std::unique_ptr<CProductLook> m_pLook;
};

TEST_F(PlaceholderShot, ShowsTitleVersionAndFamiliesOnTheSkin) {
    CPlaceholderDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(dlg);
    KeepScreenshot(picture, "window-placeholder");
    const QImage background = CSkin::Instance().Image(u"msg_nr.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), background.size());
    // Only the top-left 200 by 30 corner of the background is compared, and more than 80% of its
    // opaque pixels must lie within 6 per channel of the shot.
    EXPECT_GT(ShownFraction(picture, background.copy(0, 0, 200, 30), QPoint(0, 0)), 0.8) << "the skin";
    const QImage exit = CSkin::Instance().Image(u"exit_nr.png").convertToFormat(QImage::Format_ARGB32);
    // The exit image is expected with its left edge 36 pixels from the right border and its top 12
    // pixels down.
    EXPECT_GT(ShownFraction(picture, exit, QPoint(picture.width() - 36, 12)), 0.8) << "the exit button";
    // Counts the pixels above 150 in all three channels in the title band; more than 40 means text
    // was drawn there.
    EXPECT_GT(LightPixels(picture, QRect(24, 44, 300, 34), 150), 40) << "the title";
    EXPECT_GT(LightPixels(picture, QRect(24, 86, 400, 40), 150), 60) << "version and families";
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace pexon::test
