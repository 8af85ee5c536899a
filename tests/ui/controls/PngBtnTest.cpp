// CPngBtn: which state image and text colour it draws, what clicks it reports, and how it is
// made from skin files.
#include "ControlsTest.h"

#include "ui/controls/PngBtn.h"
#include "ui/framework/MessageParams.h"

#include <QPainter>

#include <unistd.h>

#include <ostream>

namespace pexon::test {
namespace {

// Each state image is one solid colour, so a single pixel of a shot tells which image was drawn.
const QColor kNormal(200, 0, 0);
const QColor kOver(0, 200, 0);
const QColor kDown(0, 0, 200);
const QColor kDisabled(90, 90, 90);

// Text colours as the button takes them (0x00BBGGRR) and as they show on screen.
constexpr ColorRef kTextNr = 0x00FFFF;  // yellow
constexpr ColorRef kTextOv = 0xFFFF00;  // cyan
constexpr ColorRef kTextDn = 0xFF00FF;  // magenta
// These are the same three colours as above with red and blue put back in RGB order.
const QColor kShownNr(255, 255, 0);
const QColor kShownOv(0, 255, 255);
const QColor kShownDn(255, 0, 255);

struct StateCase {
    const char* szName;
    bool bCheckBox;
    bool bTicked;
    bool bHover;
    bool bHeld;
    bool bDisabled;
    QColor image;
    QColor text;
};
void PrintTo(const StateCase& row, std::ostream* pOut) { *pOut << row.szName; }

class PngBtnStateTest : public ControlsTest, public testing::WithParamInterface<StateCase> {};

// Contains is a plain scan that stops at the first pixel equal to the colour. Only exact matches
// count, so soft text edges do not, and the test relies on the large bold strokes having solid
// inner pixels.
bool Contains(const QImage& image, QColor color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

TEST_P(PngBtnStateTest, DrawsTheImageAndTextColourOfItsState) {
    const StateCase& c = GetParam();
    CPngBtn btn(parent.get());
    const QSize size(80, 30);
    const QImage nr = Solid(size, kNormal), ov = Solid(size, kOver), dn = Solid(size, kDown);
    // Create gets three images. The SetImages call after it adds a fourth, the disabled image, for
    // these rows.
    btn.Create({.images = {nr, ov, dn}, .kind = c.bCheckBox ? BtnKind::Check : BtnKind::Push, .rc = QRect(QPoint(10, 10), size)});
    btn.SetImages(QRect(), nr, ov, dn, Solid(size, kDisabled));
    btn.SetTextColors(kTextNr, kTextOv, kTextDn);
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    btn.SetFont(&font);
    btn.SetText(u"IIII");
    btn.SetTicked(c.bTicked);
    if (c.bHover) {
        // The messages go straight to the button at (5, 5), inside its 80 × 30 area. Hover comes
        // first, as it would before a real press.
        btn.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
    }
    if (c.bHeld) {
        btn.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    }
    // Enabling or disabling comes last, so it acts on top of the hover, hold and tick already set.
    btn.EnableWindow(!c.bDisabled);

    const QImage shot = Shot(btn);
    EXPECT_EQ(shot.pixelColor(2, 2), c.image);
    EXPECT_TRUE(Contains(shot, c.text)) << "text in the state's colour";
}

// The rows carry these rules. A ticked push button shows the down image even when disabled. A
// disabled check box shows the disabled image even when ticked. Whenever the disabled image shows,
// the text takes the normal colour.
INSTANTIATE_TEST_SUITE_P(
    States, PngBtnStateTest,
    testing::Values(
        StateCase{"push_normal", false, false, false, false, false, kNormal, kShownNr},
        StateCase{"push_hover", false, false, true, false, false, kOver, kShownOv},
        StateCase{"push_held", false, false, true, true, false, kDown, kShownDn},
        StateCase{"push_ticked", false, true, false, false, false, kDown, kShownDn},
        StateCase{"push_ticked_beats_disabled", false, true, false, false, true, kDown, kShownDn},
        StateCase{"push_disabled", false, false, false, false, true, kDisabled, kShownNr},
        StateCase{"check_normal", true, false, false, false, false, kNormal, kShownNr},
        StateCase{"check_hover", true, false, true, false, false, kOver, kShownOv},
        StateCase{"check_ticked", true, true, false, false, false, kDown, kShownDn},
        StateCase{"check_ticked_hover", true, true, true, false, false, kDown, kShownDn},
        StateCase{"check_ticked_disabled", true, true, false, false, true, kDisabled, kShownNr},
        StateCase{"check_disabled", true, false, false, false, true, kDisabled, kShownNr},
        // Holding a check box does not show it pressed; only ticking does.
        StateCase{"check_held_unticked", true, false, false, true, false, kNormal, kShownNr}),
    [](const testing::TestParamInfo<StateCase>& row) { return std::string(row.param.szName); });

// ---- clicks through real pointer events -------------------------------------------------

enum class Op { Press, Release, Move };
struct Step {
    Op op;
    QPoint at;  // in the parent window
};

struct ClickCase {
    const char* szName;
    bool bCheckBox;
    bool bAutoToggle;
    std::vector<Step> steps;
    std::size_t nClicks;
    bool bTicked;
};
void PrintTo(const ClickCase& row, std::ostream* pOut) { *pOut << row.szName; }

// kIn is inside x 20–59 and y 20–39. kOut is outside the button but still inside the 400 × 300
// parent.
const QPoint kIn(30, 25);     // the button is at (20, 20), 40 × 20
const QPoint kOut(150, 150);

class PngBtnClickTest : public ControlsTest, public testing::WithParamInterface<ClickCase> {};

// Press, Release and Move go through the parent's native window, so the button sees them as routed
// by the window system, not sent straight to it.
TEST_P(PngBtnClickTest, ReportsClicksToItsParent) {
    const ClickCase& c = GetParam();
    CPngBtn btn(parent.get());
    const QImage img = Solid({40, 20}, kNormal);
    btn.Create({.images = {img, img, img}, .kind = c.bCheckBox ? BtnKind::Check : BtnKind::Push, .rc = QRect(20, 20, 40, 20)});
    btn.SetDlgCtrlID(321);
    btn.SetAutoToggle(c.bAutoToggle);
    // Messages caused by Create and SetDlgCtrlID are cleared, so only the steps' clicks are
    // counted.
    parent->received.clear();
    for (const Step& step : c.steps) {
        switch (step.op) {
        case Op::Press: Press(step.at); break;
        case Op::Release: Release(step.at); break;
        case Op::Move: Move(step.at); break;
        }
    }
    const auto commands = parent->Messages(WM_COMMAND);
    ASSERT_EQ(commands.size(), c.nClicks);
    for (const Received& command : commands) {
        EXPECT_EQ(command.wParam, MakeWParam(321, BN_CLICKED));
        EXPECT_EQ(command.lParam, HandleToLParam(btn.GetSafeHwnd()));
    }
    EXPECT_EQ(btn.IsTicked(), c.bTicked);
    // Whatever the steps, the button must not be left held, including after a release outside.
    EXPECT_FALSE(btn.IsHeld());
}

// In check_autotoggle_twice, the first click inside ticks the box, the press and release outside
// count for nothing, and the second click unticks it: two clicks, unticked. A press outside never
// starts a click, so releasing inside reports none.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PngBtnClickTest,
    testing::Values(
        ClickCase{"push_click", false, false, {{Op::Press, kIn}, {Op::Release, kIn}}, 1, false},
        ClickCase{"push_release_outside", false, false, {{Op::Press, kIn}, {Op::Move, kOut}, {Op::Release, kOut}}, 0, false},
        ClickCase{"press_outside_release_inside", false, false, {{Op::Press, kOut}, {Op::Release, kIn}}, 0, false},
        // Without auto-toggle a check box leaves its state to its owner.
        ClickCase{"check_without_autotoggle", true, false, {{Op::Press, kIn}, {Op::Release, kIn}}, 1, false},
        ClickCase{"check_autotoggle", true, true, {{Op::Press, kIn}, {Op::Release, kIn}}, 1, true},
        ClickCase{"check_autotoggle_twice", true, true,
                  {{Op::Press, kIn}, {Op::Release, kIn}, {Op::Press, kOut}, {Op::Release, kOut},
                   {Op::Press, kIn}, {Op::Release, kIn}}, 2, false}),
    [](const testing::TestParamInfo<ClickCase>& row) { return std::string(row.param.szName); });

class PngBtnHoverTest : public ControlsTest {};

TEST_F(PngBtnHoverTest, FollowsThePointer) {
    CPngBtn btn(parent.get());
    const QImage img = Solid({40, 20}, kNormal);
    btn.Create({.images = {img, img, img}, .rc = QRect(20, 20, 40, 20)});
    Move(kOut);
    EXPECT_FALSE(btn.IsHover());
    Move(kIn);
    EXPECT_TRUE(btn.IsHover());
    Move(kOut);
    EXPECT_FALSE(btn.IsHover());
}

// ---- drawing details ----------------------------------------------------------------------

class PngBtnDrawTest : public ControlsTest {};

TEST_F(PngBtnDrawTest, PressOffsetMovesThePressedImage) {
    // A fresh button is made on each pass so that no held state carries over.
    for (const bool bOffset : {false, true}) {
        CPngBtn btn(parent.get());
        const QImage dn = Solid({20, 10}, kDown);
        btn.Create({.images = {dn, dn, dn}, .rc = QRect(0, 0, 20, 10)});
        btn.SetPressOffset(bOffset);
        btn.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        const QImage shot = Shot(btn);
        // Moved by (−1, +1): the top row and the right column show what is under the button.
        EXPECT_EQ(shot.pixelColor(19, 0) == kDown, !bOffset) << "offset " << bOffset;
        // Shifted to x −1…18 and y 1…10, the image still covers (0, 9), so this pixel is the down
        // colour either way.
        EXPECT_EQ(shot.pixelColor(0, 9), kDown);
    }
}

TEST_F(PngBtnDrawTest, BackgroundIsCutFromTheParentsPicture) {
    // The parent's picture: red left of x = 100, blue from there; it starts at (10, 0) of
    // the parent.
    QImage bkg = Solid({300, 200}, Qt::red);
    QPainter(&bkg).fillRect(QRect(100, 0, 200, 200), Qt::blue);
    // This is an opaque image with a transparent 10 × 10 hole at (5, 5), through which the
    // background cut from the parent's picture shows.
    QImage hollow = Solid({20, 20}, kNormal);
    {
        QPainter dc(&hollow);
        // With the default SourceOver mode, filling with transparent would leave the pixels as
        // they were. Clear writes transparent pixels into the hole.
        dc.setCompositionMode(QPainter::CompositionMode_Clear);
        dc.fillRect(QRect(5, 5, 10, 10), Qt::transparent);
    }
    CPngBtn btn(parent.get());
    btn.Create({.images = {hollow, hollow, hollow}, .rc = QRect(100, 50, 20, 20), .pParentBkg = &bkg, .bkgOffset = QPoint(10, 0)});
    const QImage shot = Shot(btn);
    // (0, 0) is outside the hole, so the image itself shows there.
    EXPECT_EQ(shot.pixelColor(0, 0), kNormal);
    // The button's left edge lies at x = 90 of the picture: red, then blue from x = 10.
    EXPECT_EQ(shot.pixelColor(7, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(12, 10), QColor(Qt::blue));
}

TEST_F(PngBtnDrawTest, FrameDebugDrawsAFrame) {
    CPngBtn btn(parent.get());
    const QImage img = Solid({20, 10}, kNormal);
    btn.Create({.images = {img, img, img}, .rc = QRect(0, 0, 20, 10)});
    EXPECT_EQ(Shot(btn).pixelColor(0, 0), kNormal);
    btn.SetFrameDebug(true);
    const QImage shot = Shot(btn);
    // The frame colour appears at both corners, while the centre pixel keeps the image.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0x0A, 0x00, 0xFF));
    EXPECT_EQ(shot.pixelColor(19, 9), QColor(0x0A, 0x00, 0xFF));
    EXPECT_EQ(shot.pixelColor(10, 5), kNormal);
}

// A button made from skin files has no disabled image: disabled, it shows the image of its
// state dimmed over what lies under it, not bare text.
TEST_F(PngBtnDrawTest, WithoutADisabledImageTheStateImageShowsDimmed) {
    const QColor green(0, 255, 0);
    const QImage under = Solid({100, 100}, green);
    for (const bool bTicked : {false, true}) {
        CPngBtn btn(parent.get());
        const QImage nr = Solid({20, 10}, kNormal), dn = Solid({20, 10}, kDown);
        // Create gets no disabled image here, and pParentBkg gives the green under the button for
        // the dimmed image to blend with.
        btn.Create({.images = {nr, nr, dn}, .kind = BtnKind::Check, .rc = QRect(0, 0, 20, 10), .pParentBkg = &under});
        btn.SetTicked(bTicked);
        btn.EnableWindow(false);
        const QColor shown = Shot(btn).pixelColor(5, 5);
        // Neither the bare background nor the full image, but the two blended: the normal
        // image's red or the ticked image's blue over the green.
        EXPECT_NE(shown, green) << "ticked " << bTicked;
        EXPECT_NE(shown, bTicked ? kDown : kNormal) << "ticked " << bTicked;
        // kNormal is (200, 0, 0) and kDown is (0, 0, 200), over green (0, 255, 0). A blend keeps
        // some green and some of the image's own channel, and the channel that neither source has
        // stays near 0.
        EXPECT_GT(shown.green(), 60) << "ticked " << bTicked;
        EXPECT_GT(bTicked ? shown.blue() : shown.red(), 40) << "ticked " << bTicked;
        EXPECT_LT(bTicked ? shown.red() : shown.blue(), 10) << "ticked " << bTicked;
    }
}

// ---- made from skin files ------------------------------------------------------------------

class PngBtnCreateTest : public ControlsTest {};

TEST_F(PngBtnCreateTest, TakesTheSizeAndColoursOfTheSkin) {
    gVar.Btn_txt_clr_nr = 0x010203;
    gVar.BtnTips = 1;
    CPngBtn btn(parent.get());
    // With a 0 × 0 rect, Create takes its size from the skin's "check" images: 12 × 12 at (30,
    // 40). The tooltip appears because both gVar.BtnTips and .bTip are on.
    EXPECT_EQ(btn.Create({.stem = u"check", .kind = BtnKind::Check, .tip = u"Tick me", .bTip = true, .rc = QRect(30, 40, 0, 0)}), 1);
    EXPECT_TRUE(btn.IsCreated());
    EXPECT_TRUE(btn.isVisible());
    EXPECT_EQ(btn.geometry(), QRect(30, 40, 12, 12));
    EXPECT_TRUE(btn.IsCheckBox());
    EXPECT_EQ(btn.GetToolTip(), u"Tick me");
    EXPECT_EQ(btn.toolTip(), QStringLiteral("Tick me"));
}

// gVar.BtnTips stays 0 from the fixture. The first button has tip text without .bTip, and the
// second has .bTip without text. Neither gets a tooltip.
TEST_F(PngBtnCreateTest, NoTooltipWhenSwitchedOffOrEmpty) {
    CPngBtn off(parent.get());
    off.Create({.stem = u"check", .tip = u"Tip"});
    EXPECT_TRUE(off.toolTip().isEmpty());
    CPngBtn empty(parent.get());
    empty.Create({.stem = u"check", .bTip = true});
    EXPECT_TRUE(empty.toolTip().isEmpty());
}

TEST_F(PngBtnCreateTest, MissingStateImageLeavesTheButtonUncreated) {
    // The folder name carries the process id, so runs in parallel do not share it. Only the _nr
    // and _ov images are copied, leaving no _dn.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pexon-pngbtn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "skins");
    std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "check_nr.png",
                               folder / "skins" / "check_nr.png");
    std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "check_ov.png",
                               folder / "skins" / "check_ov.png");
    // The fixture's TearDown puts the original ProgramFolder back.
    gVar.ProgramFolder = folder;
    CPngBtn btn(parent.get());
    // Create still returns 1 here, yet the button counts as uncreated and is not shown.
    EXPECT_EQ(btn.Create({.stem = u"check", .kind = BtnKind::Check}), 1);
    EXPECT_FALSE(btn.IsCreated());
    EXPECT_FALSE(btn.isVisible());
    // The checks above are EXPECTs, which do not stop the test, so this removal runs even when one
    // fails.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pexon::test
