// Pictures of the function picker in each category and of the macro chooser, drawn with the
// build's skin pack and kept in <build>/screenshots, each checked where its parts must be.
#include "tests/ui/pages/picker/PickerFixture.h"

#include "ui/controls/ComboBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/pages/picker/KeyFunPickDlg.h"
#include "ui/pages/picker/PickMacroDlg.h"

#include <QApplication>

namespace pexon::test {
namespace {

// Before each test, four macro files are written, two of them under a Raid folder, and the library
// is loaded; the entry the picker opens with gets a funid built from kKindMedia and 0x26.
class PickerShotTest : public PickerFixture {
protected:
    void SetUp() override {
        PickerFixture::SetUp();
        // The files must exist before LoadLibrary reads them; the Raid/ paths put two of the
        // macros in a subfolder.
        WriteMacro("Reload.mck", u"Reload", 0x300001);
        WriteMacro("Raid/Burst fire.mck", u"Burst fire", 0x300002);
        WriteMacro("Raid/Heal.mck", u"Heal", 0x300003);
        WriteMacro("Build order.mck", u"Build order", 0x300004);
        LoadLibrary();
        m_current.funid = MakeFunid(kKindMedia, 0x26);
    }
    // This is the reference picture that ShownFraction measures against: how much of it appears at
    // a given point of a shot.
    static QImage Skin(std::u16string_view name) { return CSkin::Instance().Image(name); }

    KeyEntry m_current{};
};

TEST_F(PickerShotTest, PickerInEachCategory) {
    CKeyFunPickDlg dlg(m_host, 0, m_current);
    RunWith(dlg, [&] {
        QApplication::processEvents();
        const QImage none = ShotOf(dlg);
        KeepScreenshot(none, "keyfunpick_none");
        EXPECT_GT(LightPixels(none, QRect(20, 15, 230, 20)), 40) << "title line";
        for (int k = 1; k <= 4; ++k) {
            // The four category buttons stand 55 pixels apart: k = 1 is checked at (30, 75) and k
            // = 4 at (30, 240), each at least 60% like btn_nr.png.
            EXPECT_GT(ShownFraction(none, Skin(u"btn_nr.png"), QPoint(30, 75 + 55 * (k - 1))), 0.6) << k;
        }

        Click(dlg.CategoryButton(1));
        // This is a chord: LCtrl, LShift and A are pressed in that order, then released in
        // reverse.
        PlayKeys(&dlg, "+LCtrl +LShift +A -A -LShift -LCtrl");
        QApplication::processEvents();
        const QImage stroke = ShotOf(dlg);
        KeepScreenshot(stroke, "keyfunpick_stroke");
        EXPECT_GT(ShownFraction(stroke, Skin(u"btn_ov.png"), QPoint(30, 75)), 0.6) << "ticked category";
        // This check and the next compare with the untouched picture: at least 30 pixels of each
        // area must have changed.
        EXPECT_GT(DifferentPixels(none, stroke, QRect(250, 119, 215, 20)), 30) << "tc_msg2";
        EXPECT_GT(DifferentPixels(none, stroke, QRect(245, 144, 223, 25)), 30) << "capture box";
        // The dashed line: dark dashes and the background between them.
        int nDash = 0;
        // Column 170, rows 50 to 61, is 12 pixels, of which exactly 7 must be the opaque dash
        // colour.
        for (int y = 50; y < 62; ++y) nDash += stroke.pixel(170, y) == 0xFF2B2B2B;
        EXPECT_EQ(nDash, 7);

        Click(dlg.CategoryButton(2));
        // Heal is one of the macros in the Raid folder written in SetUp.
        ClickItem(*dlg.MacroTree(), u"Heal");
        QApplication::processEvents();
        const QImage macro = ShotOf(dlg);
        KeepScreenshot(macro, "keyfunpick_macro");
        EXPECT_GT(DifferentPixels(none, macro, QRect(228, 75, 229, 185)), 500) << "tree";

        Click(dlg.CategoryButton(3));
        dlg.MediaSelector()->SelectByIndex(1);
        // Choosing index 1 is followed by SendCommandToParent, so the dialog hears of the choice
        // before the picture is taken.
        dlg.MediaSelector()->SendCommandToParent();
        QApplication::processEvents();
        const QImage media = ShotOf(dlg);
        KeepScreenshot(media, "keyfunpick_media");
        EXPECT_GT(ShownFraction(media, Skin(u"combo_nr.png"), QPoint(245, 144)), 0.3) << "media selector";
        // The skin menu is loaded only around the drop-down picture; the close and unload below
        // pair with this load.
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        QTest::mouseClick(dlg.MediaSelector(), Qt::LeftButton, {}, QPoint(20, 10));
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        // The popup is pasted onto the media picture at the dialog's global origin, giving one
        // picture of both.
        KeepScreenshot(WithPopup(media, dlg.mapToGlobal(QPoint(0, 0)), *pMenu), "keyfunpick_media_dropdown");
        CloseSkinmenu(kNoWindow);
        UnloadSkinmenu();

        Click(dlg.CategoryButton(4));
        QApplication::processEvents();
        const QImage def = ShotOf(dlg);
        KeepScreenshot(def, "keyfunpick_default");
        // Category 4 shows no panel: fewer than 10 pixels of the panel area may differ from the
        // first picture.
        EXPECT_LT(DifferentPixels(none, def, QRect(186, 44, 344, 250)), 10) << "no panel";
        // The exit click closes the dialog that RunWith runs.
        Click(dlg.GetDlgItem(IDC_KEYFUN_EXIT));
    });
}

TEST_F(PickerShotTest, MacroChooser) {
    CPickMacroDlg dlg(m_host);
    RunWith(dlg, [&] {
        ClickItem(*dlg.MacroTree(), u"Burst fire");
        QApplication::processEvents();
        const QImage shot = ShotOf(dlg);
        KeepScreenshot(shot, "pickmacro");
        EXPECT_GT(LightPixels(shot, QRect(52, 36, 198, 20)), 40) << "title";
        // The OK button must show at least 60% of btn_nr.png at (230, 302).
        EXPECT_GT(ShownFraction(shot, Skin(u"btn_nr.png"), QPoint(230, 302)), 0.6) << "OK";
        Click(dlg.GetDlgItem(IDC_PICKMACRO_EXIT));
    });
}

}  // namespace
}  // namespace pexon::test
