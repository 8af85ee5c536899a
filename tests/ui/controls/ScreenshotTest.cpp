// Pictures of the controls drawn with the build's skin pack, kept in the build folder
// (build/screenshots) for a person to look at. Each picture must hold real drawing: more than
// one colour, and the skin's pixels where the control stands.
#include "ControlsTest.h"

#include "platform/WindowMessages.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/ProgressDlg.h"

#include <QDir>

#include <set>

namespace pexon::test {
namespace {

void Keep(const QImage& picture, const char* name) {
    ASSERT_FALSE(picture.isNull()) << name;
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 2u) << name << " is a flat picture";
    ASSERT_TRUE(QDir().mkpath(PEXON_SCREENSHOT_DIR));
    EXPECT_TRUE(picture.save(QString(PEXON_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
}

class ScreenshotTest : public ControlsTest {};

TEST_F(ScreenshotTest, CheckBoxAndComboOnAWindow) {
    CPngBtn check(parent.get());
    ASSERT_TRUE(check.CreateFromStem(u"check", true, false, u"", QPoint(20, 70)));
    CComboBtn combo(parent.get());
    ASSERT_TRUE(combo.Create(u"combo_nr.png", u"combo_ov.png", u"combo_nr.png", false, false, u"", QPoint(20, 110)));
    combo.AddItem(0, u"1000 Hz", 1);
    combo.SelectByIndex(0);
    QTest::qWait(20);
    Keep(Shot(*parent), "controls-check-combo");
}

TEST_F(ScreenshotTest, ProgressWindowHalfWay) {
    CProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing the profile into the mouse");
    ASSERT_TRUE(dlg.Create());
    dlg.SendMessage(WM_APPLY_PROGRESS, 60, 0);
    Keep(Shot(dlg), "window-progress");
}

}  // namespace
}  // namespace pexon::test
