// The keyboard picture with the reference catalogue's LED layout and the build's skin pack, on
// the offscreen platform with real mouse events: the key-code table, click against band, the
// two modes with colours, marks and the hover outline and the key of irregular outline.
#include "tests/ui/Screenshot.h"
#include "tests/ui/pages/keyboard/KBColorDlgFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace pexon::test {
namespace {

TEST_F(KBColorDlgTest, EveryKeyOfTheLayoutHasItsCellAndItsCodeFindsIt) {
    CKBColorDlg& kb = Open();
    EXPECT_EQ(kb.geometry(), QRect(305, 200, 650, 202));
    EXPECT_EQ(kb.KeyCount(), 104);
    EXPECT_EQ(kb.GetMode(), CKBColorDlg::kModeLighting);
    EXPECT_EQ(kb.Cell(kEsc).rc, (Rect{11, 11, 37, 37}));
    EXPECT_EQ(kb.Cell(kKeypadEnter).rc, (Rect{613, 137, 639, 191}));
    EXPECT_EQ(kb.Cell(0).alpha, 200);

    struct Case {
        int code;
        int cell;
    };
    const Case cases[] = {
        {0x1B, kEsc},       {0x70, kF1},          {0x41, kA},
        {13, kEnter},       {253, kKeypadEnter},  // the Enter whose LED is the keypad's
        {161, kRShift},     {160, kLShift},       {162, kLCtrl},  // modifiers by their own codes
        {0xFE, -1},         {0, -1},              {-3, -1},       {300, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kb.CellOfCode(c.code), c.cell) << "code " << c.code;
    }
    // Every key's code leads to a key with that code.
    for (int n = 0; n < kb.KeyCount(); ++n) {
        const int nCell = kb.CellOfCode(kb.Cell(n).nCode);
        ASSERT_GE(nCell, 0) << n;
        EXPECT_EQ(kb.Cell(nCell).nCode, kb.Cell(n).nCode) << n;
        EXPECT_LE(nCell, n) << n;
    }
}

// Press at `from`, move through `via` to `to` and release there; what the picture posts.
struct Gesture {
    const char* name;
    CKBColorDlg::Mode mode;
    bool bEdit;
    QPoint from;
    QPoint to;
    std::uint32_t msg;  // 0: nothing posted
    int nClicked;       // the key of a click
    std::vector<int> band;
};

TEST_F(KBColorDlgTest, APressWithLittleMovementIsAClickAndALargerOneABand) {
    CKBColorDlg& kb = Open();
    const Gesture gestures[] = {
        {"still click on Esc", CKBColorDlg::kModeLighting, true, {24, 24}, {24, 24}, kMsgKeyClicked, kEsc, {}},
        // Less than a key's width and height: still the key under the release.
        {"shaky click", CKBColorDlg::kModeLighting, true, {70, 15}, {90, 30}, kMsgKeyClicked, kF1, {}},
        {"click on the gap", CKBColorDlg::kModeLighting, true, {50, 20}, {52, 22}, 0, -1, {}},
        {"band over Esc to F3", CKBColorDlg::kModeLighting, true, {5, 5}, {150, 40}, kMsgBandDone, -1,
         {kEsc, kF1, kF2, kF3}},
        // Dragged up and left: the same band.
        {"band backwards", CKBColorDlg::kModeLighting, true, {150, 40}, {5, 5}, kMsgBandDone, -1,
         {kEsc, kF1, kF2, kF3}},
        // Narrower than a key but taller: the first column.
        {"band down a column", CKBColorDlg::kModeLighting, true, {8, 45}, {30, 140}, kMsgBandDone, -1,
         {kGrave, kTab, kCaps, kLShift}},
        // Without editing, or in key-assignment mode, a drag never makes a band.
        {"drag without editing", CKBColorDlg::kModeLighting, false, {5, 5}, {24, 60}, kMsgKeyClicked, kGrave, {}},
        {"drag in key mode", CKBColorDlg::kModeKeys, true, {24, 24}, {626, 180}, kMsgKeyClicked, kKeypadEnter, {}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        kb.SetMode(g.mode);
        kb.AllowEdit(g.bEdit);
        Posted();
        QTest::mousePress(&kb, Qt::LeftButton, {}, g.from);
        QTest::mouseMove(&kb, (g.from + g.to) / 2);
        QTest::mouseMove(&kb, g.to);
        QTest::mouseRelease(&kb, Qt::LeftButton, {}, g.to);
        const std::vector<Received> posted = Posted();
        EXPECT_FALSE(kb.Selecting());
        if (g.msg == 0) {
            EXPECT_TRUE(posted.empty());
            EXPECT_EQ(kb.Selected(), -1);
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].msg, g.msg);
        if (g.msg == kMsgKeyClicked) {
            EXPECT_EQ(int(posted[0].wParam), g.nClicked);
            EXPECT_EQ(kb.Selected(), g.nClicked);
        } else {
            const std::span<const int> result = kb.BandResult();
            EXPECT_EQ(std::vector<int>(result.begin(), result.end()), g.band);
        }
    }
}

TEST_F(KBColorDlgTest, LeavingThePictureEndsTheBand) {
    CKBColorDlg& kb = Open();
    kb.AllowEdit(true);
    QTest::mousePress(&kb, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&kb, QPoint(200, 100));
    EXPECT_TRUE(kb.Selecting());
    kb.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(kb.Selecting());
}

bool Near(QRgb a, QRgb b, int tolerance = 3) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Colour c at alpha a over pixel p.
QRgb Over(ColorRef c, QRgb p, int a) {
    auto mix = [a](int top, int under) { return (top * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(RedOf(c), qRed(p)), mix(GreenOf(c), qGreen(p)), mix(BlueOf(c), qBlue(p)));
}

TEST_F(KBColorDlgTest, LightingModeFillsLitKeysAndKeyModeShowsMarksAndTheHoveredKey) {
    CKBColorDlg& kb = Open();
    const QImage plain = ShotOf(kb);
    const ColorRef red = MakeRgb(255, 0, 0), green = MakeRgb(0, 200, 0);
    kb.SetKeyColour(kA, green);
    kb.SetKeyColour(kKeypadEnter, red);
    kb.SetMark(kEsc, true);
    QCoreApplication::processEvents();
    QImage shot = ShotOf(kb);
    const QPoint a = Centre(kb, kA), enter = Centre(kb, kKeypadEnter);
    // Filled at alpha 200 over the picture, framed in light grey; the mark is not shown here.
    EXPECT_TRUE(Near(shot.pixel(a), Over(green, plain.pixel(a), 200)));
    EXPECT_TRUE(Near(shot.pixel(enter), Over(red, plain.pixel(enter), 200)));
    const Rect& ra = kb.Cell(kA).rc;
    EXPECT_TRUE(Near(shot.pixel(ra.left + 1, ra.top + 5), Over(CKBColorDlg::kFrameColour, plain.pixel(ra.left + 1, ra.top + 5), 200)));
    EXPECT_EQ(shot.pixel(ra.left, ra.top + 5), plain.pixel(ra.left, ra.top + 5)) << "inset by one pixel";
    const Rect& re = kb.Cell(kEsc).rc;
    EXPECT_EQ(shot.pixel(re.left, re.top + 5), plain.pixel(re.left, re.top + 5));
    EXPECT_EQ(shot.pixel(Centre(kb, kF1)), plain.pixel(Centre(kb, kF1)));
    KeepScreenshot(shot, "keyboard-picture-colour-mode");

    // The other drawing style: filled solid, inset by two pixels.
    gVar.kb.FrameKey = 0;
    kb.Invalidate();
    QCoreApplication::processEvents();
    shot = ShotOf(kb);
    EXPECT_EQ(shot.pixel(a), qRgb(0, 200, 0));
    // Its two outlines: darker greens, the outer one darker still.
    const QRgb outer = shot.pixel(ra.left + 1, ra.top + 5), inner = shot.pixel(ra.left + 2, ra.top + 5);
    EXPECT_EQ(qRed(outer) + qBlue(outer) + qRed(inner) + qBlue(inner), 0);
    EXPECT_GT(qGreen(outer), 0);
    EXPECT_LT(qGreen(outer), qGreen(inner));
    EXPECT_LT(qGreen(inner), 200);
    EXPECT_EQ(shot.pixel(ra.left, ra.top + 5), plain.pixel(ra.left, ra.top + 5));
    gVar.kb.FrameKey = 1;

    // Key-assignment mode (the main window clears the colours on the switch): the mark in
    // red at the key's edge, the key under the pointer in ClrKeyOv.
    kb.SetMode(CKBColorDlg::kModeKeys);
    kb.ClearColours();
    QTest::mouseMove(&kb, Centre(kb, kF2));
    QCoreApplication::processEvents();
    EXPECT_EQ(kb.Hovered(), kF2);
    shot = ShotOf(kb);
    EXPECT_EQ(shot.pixel(re.left, re.top + 5), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(a), plain.pixel(a));
    const Rect& r2 = kb.Cell(kF2).rc;
    EXPECT_EQ(shot.pixel(r2.left, r2.top + 5), CSkin::Color(gVar.kb.ClrKeyOv).rgb());
    EXPECT_EQ(shot.pixel(Centre(kb, kF2)), plain.pixel(Centre(kb, kF2)));
    KeepScreenshot(shot, "keyboard-picture-key-mode");

    kb.SetMark(kEsc, false);
    kb.SendMessage(WM_MOUSELEAVE);
    QCoreApplication::processEvents();
    EXPECT_EQ(kb.Hovered(), -1);
    shot = ShotOf(kb);
    EXPECT_EQ(shot.pixel(re.left, re.top + 5), plain.pixel(re.left, re.top + 5));
    EXPECT_EQ(shot.pixel(r2.left, r2.top + 5), plain.pixel(r2.left, r2.top + 5));

    // The clicked key keeps an outline in ClrKeyDn while the pointer moves on.
    QTest::mouseClick(&kb, Qt::LeftButton, {}, Centre(kb, kF3));
    // The pointer moves on to F2 with no button held, as the window system reports it.
    const QPoint f2 = Centre(kb, kF2);
    QMouseEvent move(QEvent::MouseMove, QPointF(f2), QPointF(kb.mapToGlobal(f2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&kb, &move);
    QCoreApplication::processEvents();
    shot = ShotOf(kb);
    const Rect& r3 = kb.Cell(kF3).rc;
    EXPECT_EQ(kb.Selected(), kF3);
    EXPECT_EQ(shot.pixel(r3.left, r3.top + 5), CSkin::Color(gVar.kb.ClrKeyDn).rgb());
    EXPECT_EQ(shot.pixel(r2.left, r2.top + 5), CSkin::Color(gVar.kb.ClrKeyOv).rgb());
}

TEST_F(KBColorDlgTest, KeysWhoseFunctionDiffersFromTheDefaultAreMarkedInKeyMode) {
    CKBColorDlg& kb = Open();
    std::vector<KeyEntry> keys(gVar.kb.keys, gVar.kb.keys + kKeyboardKeys);
    struct Change {
        const char* name;
        int nKey;
        std::function<void(KeyEntry&)> change;
        bool bMarked;
    };
    const Change changes[] = {
        {"another function", kF1, [](KeyEntry& e) { e.funid = MakeFunid(kKindMedia, kMediaMute); }, true},
        {"a modifier added", kA, [](KeyEntry& e) { e.bModifier = kModLCtrl; }, true},
        {"another key", kTab, [](KeyEntry& e) { e.key1 = 0x51; }, true},
        {"a second key", kCaps, [](KeyEntry& e) { e.key2 = 0x42; }, true},
        {"only the parameter", kF2, [](KeyEntry& e) { e.dwParam = 7; }, false},
        {"only the macro id", kF3, [](KeyEntry& e) { e.dwMacroId = 9; }, false},
    };
    for (const Change& c : changes) c.change(keys[std::size_t(c.nKey)]);
    kb.MarkChangedKeys(keys);
    for (const Change& c : changes) {
        EXPECT_EQ(kb.Cell(c.nKey).bMark, c.bMarked) << c.name;
    }
    int nMarked = 0;
    for (int n = 0; n < kKeyboardKeys; ++n) nMarked += kb.Cell(n).bMark;
    EXPECT_EQ(nMarked, 4);

    // The switch to key-assignment mode puts the keys out and keeps the marks.
    kb.SetKeyColour(kEsc, MakeRgb(0, 255, 0));
    kb.SwitchMode(false);
    EXPECT_EQ(kb.GetMode(), CKBColorDlg::kModeKeys);
    EXPECT_EQ(kb.Cell(kEsc).colour, 0u);
    EXPECT_TRUE(kb.Cell(kF1).bMark);
    const QImage shot = ShotOf(kb);
    const Rect& rf = kb.Cell(kF1).rc;
    const Rect& r2 = kb.Cell(kF2).rc;
    EXPECT_EQ(shot.pixel(rf.left, rf.top + 5), qRgb(255, 0, 0));
    EXPECT_NE(shot.pixel(r2.left, r2.top + 5), qRgb(255, 0, 0));
    kb.SwitchMode(true);
    EXPECT_EQ(kb.GetMode(), CKBColorDlg::kModeLighting);
    EXPECT_NE(ShotOf(kb).pixel(rf.left, rf.top + 5), qRgb(255, 0, 0)) << "marks show in key mode only";

    // A shorter key list leaves the keys past it unmarked.
    kb.MarkChangedKeys(std::span<const KeyEntry>(keys.data(), std::size_t(kA)));
    EXPECT_TRUE(kb.Cell(kF1).bMark);
    EXPECT_FALSE(kb.Cell(kA).bMark);
}

TEST_F(KBColorDlgTest, PaintedKeysWithABandBeingDragged) {
    CKBColorDlg& kb = Open();
    kb.AllowEdit(true);
    const ColorRef colours[] = {MakeRgb(255, 0, 0), MakeRgb(0, 255, 0), MakeRgb(0, 128, 255), MakeRgb(255, 200, 0)};
    for (int n = 0; n < kb.KeyCount(); ++n) kb.SetKeyColour(n, colours[n % 4]);
    QTest::mousePress(&kb, Qt::LeftButton, {}, QPoint(100, 45));
    QTest::mouseMove(&kb, QPoint(300, 150));
    ASSERT_TRUE(kb.Selecting());
    const QImage shot = ShotOf(kb);
    // The band's frame in light grey along its top edge.
    EXPECT_EQ(shot.pixel(200, 45), CSkin::Color(CKBColorDlg::kBandColour).rgb());
    KeepScreenshot(shot, "keyboard-picture-band");
    QTest::mouseRelease(&kb, Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_FALSE(ShotOf(kb).pixel(200, 45) == CSkin::Color(CKBColorDlg::kBandColour).rgb());
}

TEST_F(KBColorDlgTest, TheKeyOfIrregularOutlineIsHitAlongItsOutline) {
    // A keypad Enter with its lower left corner cut away; the keyboard table's entry of the
    // keypad Enter carries the matrix index the outline names.
    const int nMatrix = gVar.kb.keys[kKeypadEnter].nMatrixIndex;
    ASSERT_NE(nMatrix, 0);
    const Point pts[] = {{613, 137}, {639, 137}, {639, 191}, {625, 191}, {625, 165}, {613, 165}, {613, 137}};
    gVar.kb.UnRectKey.nMatrixIndex = nMatrix;
    gVar.kb.UnRectKey.nPoints = 7;
    std::copy(std::begin(pts), std::end(pts), gVar.kb.UnRectKey.EnterPt);
    CKBColorDlg& kb = Open();
    EXPECT_EQ(kb.PolygonKey(), kKeypadEnter);
    EXPECT_EQ(kb.HitTest(QPoint(618, 180)), -1) << "inside its rectangle, outside the outline";
    EXPECT_EQ(kb.HitTest(QPoint(632, 180)), kKeypadEnter);
    EXPECT_EQ(kb.HitTest(QPoint(618, 150)), kKeypadEnter);
    EXPECT_EQ(kb.HitTest(QPoint(24, 24)), kEsc);
    EXPECT_EQ(kb.HitTest(QPoint(50, 24)), -1);

    kb.SetKeyColour(kKeypadEnter, MakeRgb(255, 0, 0));
    QCoreApplication::processEvents();
    const QImage shot = ShotOf(kb);
    // Filled along the outline: the cut corner keeps the picture.
    EXPECT_GT(qRed(shot.pixel(632, 180)), 200);
    EXPECT_LT(qGreen(shot.pixel(632, 180)), 100);
    EXPECT_LT(qRed(shot.pixel(618, 180)), 100);
}

}  // namespace
}  // namespace pexon::test
