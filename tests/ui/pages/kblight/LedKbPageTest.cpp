// The keyboard lighting page over the recording page host: which controls an effect shows, the
// effect list, the mode boxes, colours, game groups and per-key painting on the picture, the
// stored values and damaged profiles.
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/kblight/LedKbPageFixture.h"

#include "device/HidDev.h"
#include "ui/pages/ColorPanelDlg.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <cstring>
#include <algorithm>
#include <functional>

namespace pexon {

void PrintTo(const KbEffectControls& c, std::ostream* pOut) {
    *pOut << "speed " << c.bSpeed << " bright " << c.bBright << " dir " << c.bDirection << " right "
          << c.bArrowsRight << " colour " << c.bColour << " cycle " << c.bCycle << " game " << c.bGame;
}

namespace test {
namespace {

// The two colours are only ever compared for equality with what the page stores and shows, so any
// two distinct values would do.
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kGreen = 0x00FF00;
constexpr KbEffectControls kSpeedBrightColourCycle{.bSpeed = true, .bBright = true, .bColour = true, .bCycle = true};

// Each test starts from known lighting values: every mode gets speed 2, brightness 3, a rightward
// direction and its own swatch colours, so a test can tell which mode and which slot was read or
// written.
class LedKbPageTest : public LedKbPageFixture {
protected:
    void SetUp() override {
        LedKbPageFixture::SetUp();
        host.profile.kb.curLedMode = 0;
        for (LedMode& mode : host.profile.kb.ledModes) {
            mode.speed = 2;
            mode.brightness = 3;
            mode.direction = kKbDirRight;
            // Slot i gets (10+i, 20+i, 30+i), so no two slots share a colour; slot 2, for example,
            // is (12, 22, 32).
            for (int i = 0; i < kKbLedSwatches; ++i) mode.colour[i] = MakeRgb(uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i));
        }
    }
    // Open() builds the page over this host, so the page reads and writes host.profile, and host
    // records what it accepts.
    CPageHost& Host() override { return host; }

    // The per-key effect sits two below the effect count: 17 effects give 15 and 14 give 12, which
    // matches the game-group rows of the table test below.
    int PerKey() const { return int(gVar.kb.EffectNum) - 2; }
    // The keys of the picture with a matrix index, the ones that carry a group colour.
    std::vector<int> MatrixKeys() const {
        std::vector<int> keys;
        // The bound is the smaller of the catalogue's key count and the picture's, so neither key
        // array is read past its end.
        for (int k = 0; k < std::min<int>(gVar.kb.nKeyCount, picture->KeyCount()); ++k) {
            const int m = gVar.kb.keys[k].nMatrixIndex;
            // Keys whose matrix index is negative or not below kProGroupColours are left out,
            // because GroupColourOf uses that index to read a group's colour row.
            if (m >= 0 && m < int(kProGroupColours)) keys.push_back(k);
        }
        return keys;
    }
    ColorRef GroupColourOf(int nGroup, int nKey) const {
        // The colour is looked up by the key's matrix index, not by its picture index, so callers
        // pass keys whose index is in range (MatrixKeys, or keys known to have one).
        return host.profile.kb.groupColours[nGroup][gVar.kb.keys[nKey].nMatrixIndex];
    }

    CTestPageHost host;
};

// Tests KbControlsOf on its own, with no page built, so a wrong row here points at the table
// rather than at the page's layout code.
TEST(KbEffectControlsTest, EachEffectShowsItsControls) {
    const KbEffectControls bright{.bBright = true, .bColour = true};
    const KbEffectControls moving{.bSpeed = true, .bBright = true, .bDirection = true};
    struct Case {
        // nEffectNum is the keyboard's effect count, and it moves the per-key effect: effect 12
        // shows the game group with 14 effects but speed, brightness, colour and cycle with 17.
        int nEffect, nEffectNum;
        KbEffectControls shown;
    } const cases[] = {
        {0, 14, bright},
        {1, 14, {.bSpeed = true, .bBright = true, .bColour = true}},
        {2, 14, {.bSpeed = true, .bBright = true}},
        {3, 14, moving},
        {4, 14, moving},
        {5, 14, kSpeedBrightColourCycle},
        {9, 14, kSpeedBrightColourCycle},
        {11, 14, kSpeedBrightColourCycle},
        {10, 17, {.bSpeed = true, .bBright = true, .bDirection = true, .bArrowsRight = true, .bColour = true, .bCycle = true}},
        {12, 14, {.bGame = true}},  // EffectNum - 2 wins over its own row
        {12, 17, kSpeedBrightColourCycle},
        {13, 17, {.bGame = true}},
        {14, 17, {}},
        {15, 17, {.bGame = true}},
        {16, 17, {.bCycle = true}},
        {15, 18, {.bCycle = true}},
        {-1, 14, {}},
    };
    // The message names effect and count, so a failing row can be found among the cases.
    for (const Case& c : cases) EXPECT_EQ(KbControlsOf(c.nEffect, c.nEffectNum), c.shown) << c.nEffect << "/" << c.nEffectNum;
}

// Every effect is picked in turn; the controls the page shows must match the table and the pick
// must be stored as curLedMode.
TEST_F(LedKbPageTest, ThePageShowsWhatEachEffectUses) {
    Open();
    for (int e = 0; e < gVar.kb.EffectNum; ++e) {
        PickEffect(e);
        EXPECT_EQ(Shown(), KbControlsOf(e, gVar.kb.EffectNum)) << "effect " << e;
        EXPECT_EQ(host.profile.kb.curLedMode, std::uint32_t(e));
    }
    // Effect 10 moves the arrows to the right (x 135 and 184); Shown() reports this as
    // bArrowsRight through its x > 20 check.
    PickEffect(10);
    EXPECT_EQ(page->LeftArrow().geometry().topLeft(), QPoint(135, 227));
    EXPECT_EQ(page->RightArrow().geometry().topLeft(), QPoint(184, 227));
    // Picking effect 3 afterwards must put the arrows back at x 20, so the move made for effect 10
    // is not left behind.
    PickEffect(3);
    EXPECT_EQ(page->LeftArrow().geometry().topLeft(), QPoint(20, 227));
    // Geometry is checked here even for controls that effect 3 hides, so swatch 0 keeps its fixed
    // spot whatever is shown.
    EXPECT_EQ(page->Swatch(0).geometry(), QRect(20, 227, 20, 20));
    EXPECT_EQ(page->EffectList().geometry().topLeft(), QPoint(10, 52));
    EXPECT_EQ(page->BrightSlider().geometry().topLeft(), QPoint(20, 117));
    EXPECT_EQ(page->SpeedSlider().geometry().topLeft(), QPoint(20, 173));
    // The swatches after the first stay hidden on this page.
    for (int i = 1; i < kKbLedSwatches; ++i) EXPECT_FALSE(page->Swatch(i).isVisibleTo(page.get())) << i;
}

TEST_F(LedKbPageTest, TheEffectListSkipsMaskedEffectsAndHoldsEveryOtherOne) {
    struct Case {
        int nLedMask, nEffectNum;
        std::vector<std::uint32_t> values;
    } const cases[] = {
        {1 << 3, 15, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        // Seventeen effects: the per-key effect (15) and the last are in the list too.
        {0, 17, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        // The globals are set before Open() because the page builds its list from them; mask bit 3
        // takes effect 3 out of the 15.
        gVar.kb.LedMask = c.nLedMask;
        gVar.kb.EffectNum = std::uint8_t(c.nEffectNum);
        Open();
        std::vector<std::uint32_t> values;
        // Item values are compared, not positions, so a masked effect shows up as a missing number
        // rather than as shifted indexes.
        for (const CComboBtn::Item& item : page->EffectList().Items(0)) values.push_back(item.nValue);
        EXPECT_EQ(values, c.values) << "mask " << c.nLedMask;
    }
    // EffectNum is still 17 from the last case, so 15 is the per-key effect here.
    host.profile.kb.curLedMode = 15;
    Open();
    EXPECT_EQ(page->CurrentEffect(), 15);
    EXPECT_TRUE(Shown().bGame) << "the per-key effect of a 17-effect keyboard";
}

TEST_F(LedKbPageTest, SlidersShowTheirLabelsAndStoreAndApply) {
    host.profile.kb.curLedMode = 1;
    Open();
    // Mode 1 holds speed 2 and brightness 3 from SetUp; the speed label reads the stored value
    // minus one, while the brightness label reads it unchanged.
    EXPECT_EQ(Utf16ToUtf8(page->SpeedLabel()), "1") << "speed 2 reads one less";
    EXPECT_EQ(Utf16ToUtf8(page->BrightLabel()), "3");
    page->SpeedSlider().SetPos(1, true);
    Settle();
    EXPECT_EQ(Utf16ToUtf8(page->SpeedLabel()), "0") << "the first speed reads 0";
    // Slider position 1 is stored as speed 1 and labelled 0, so stored speeds start at 1.
    EXPECT_EQ(host.profile.kb.ledModes[1].speed, 1u);
    page->BrightSlider().SetPos(0, true);
    Settle();
    EXPECT_EQ(host.profile.kb.ledModes[1].brightness, 0u);
    EXPECT_EQ(Utf16ToUtf8(page->BrightLabel()), "0");
    // Each slider move is accepted once as a general keyboard apply: two moves give two requests.
    ASSERT_EQ(host.Accepted().size(), 2u);
    for (const auto& [family, flags] : host.Accepted()) {
        EXPECT_EQ(family, DeviceFamily::Keyboard);
        EXPECT_EQ(flags, APPLY_GENERAL);
    }
}

TEST_F(LedKbPageTest, AChosenColourUnticksColourCycleAndIsStoredWhereItWasReadFrom) {
    // nColorIndex 2 makes swatch 0 show and edit slot 2 of the mode's colours; option 1 is the
    // ticked cycle box.
    gVar.kb.nColorIndex = 2;
    host.profile.kb.curLedMode = 5;
    host.profile.kb.ledModes[5].option = 1;
    // The copy is taken before Open(), so later checks compare against the values as they were
    // before the pick.
    const LedMode before = host.profile.kb.ledModes[5];
    Open();
    EXPECT_TRUE(page->CycleBox().IsTicked());
    EXPECT_EQ(page->Swatch(0).GetColor(), before.colour[2]) << "the swatch shows the slot it edits";
    PickColour(page->Swatch(0), kBlue);
    EXPECT_FALSE(page->CycleBox().IsTicked());
    const LedMode& after = host.profile.kb.ledModes[5];
    EXPECT_EQ(after.option, 0u);
    for (int i = 0; i < kKbLedSwatches; ++i) {
        // Only slot 2 takes the picked colour; every other slot keeps its SetUp value.
        EXPECT_EQ(after.colour[i], i == 2 ? kBlue : before.colour[i]) << "slot " << i << ": no preset overwrites it";
    }
    ASSERT_FALSE(host.Accepted().empty());
    EXPECT_EQ(host.Accepted().back().second, APPLY_GENERAL) << "the group colours are not the effect's";
}

TEST_F(LedKbPageTest, ArrowsAndTheCycleBoxAreStoredAndApplied) {
    // Effect 10 is used because it shows both the arrows and the cycle box.
    host.profile.kb.curLedMode = 10;
    Open();
    Click(page->LeftArrow());
    EXPECT_TRUE(page->LeftArrow().IsTicked());
    EXPECT_FALSE(page->RightArrow().IsTicked());
    EXPECT_EQ(host.profile.kb.ledModes[10].direction, kKbDirLeft);
    Click(page->CycleBox());
    EXPECT_EQ(host.profile.kb.ledModes[10].option, 1u);
    Click(page->RightArrow());
    EXPECT_EQ(host.profile.kb.ledModes[10].direction, kKbDirRight);
    // Three clicks give three requests, each of them a general apply only.
    ASSERT_EQ(host.Accepted().size(), 3u);
    for (const auto& request : host.Accepted()) EXPECT_EQ(request.second, APPLY_GENERAL);
}

TEST_F(LedKbPageTest, AnEffectChangeAppliesTheGroupColoursOnlyForThePerKeyEffect) {
    // Group 2 is chosen so that the mark the per-key effect sets can be read at groupChanged[2].
    host.profile.kb.curGameGroup = 2;
    Open();
    struct Case {
        int nEffect;
        std::uint32_t flags;
        bool bGroupMarked;  // the group the per-key effect lights is marked as changed
    };
    for (const Case& c : {Case{4, APPLY_GENERAL, false}, Case{PerKey(), APPLY_GENERAL | APPLY_LEDMATRIX, true},
                          Case{1, APPLY_GENERAL, false}}) {
        // The requests and the mark are reset for each case, so each pick is judged alone; the
        // order 4, per-key, 1 also checks that leaving the per-key effect drops APPLY_LEDMATRIX.
        host.requests.clear();
        host.profile.kb.groupChanged[2] = 0;
        PickEffect(c.nEffect);
        ASSERT_EQ(host.Accepted().size(), 1u);
        EXPECT_EQ(host.Accepted()[0].second, c.flags) << "effect " << c.nEffect;
        EXPECT_EQ(host.profile.kb.groupChanged[2], c.bGroupMarked ? 1 : 0) << "effect " << c.nEffect;
    }
}

TEST_F(LedKbPageTest, ModeBoxesSwitchThePictureAndHideTheLighting) {
    // On position 1 both mode boxes are shown, and kbLedModeSel 0 opens the page in lighting mode.
    host.profilePosition = 1;
    Open();
    ASSERT_TRUE(page->ModeBox1().isVisibleTo(page.get()));
    EXPECT_TRUE(page->ModeBox2().IsTicked());
    EXPECT_EQ(picture->GetMode(), CKBColorDlg::kModeLighting);
    // Earlier messages are cleared, so only those caused by the click below are counted.
    stage->received.clear();
    host.requests.clear();
    Click(page->ModeBox1());
    EXPECT_TRUE(page->ModeBox1().IsTicked());
    EXPECT_FALSE(page->ModeBox2().IsTicked());
    EXPECT_EQ(picture->GetMode(), CKBColorDlg::kModeKeys);
    // The page sends WM_KB_LIGHT_MODE with 0 to the stage, and the stage's handler switches the
    // picture; the picture's new mode therefore proves the message took that path.
    ASSERT_EQ(stage->Messages(WM_KB_LIGHT_MODE).size(), 1u);
    EXPECT_EQ(stage->Messages(WM_KB_LIGHT_MODE)[0].wParam, 0u);
    // The numbers are swapped against the box names: box 1 stores 1 and box 2 stores 0.
    EXPECT_EQ(host.profile.kbLedModeSel, 1u);
    EXPECT_FALSE(page->EffectList().isVisibleTo(page.get()));
    EXPECT_EQ(Shown(), KbEffectControls{});
    Click(page->ModeBox2());
    EXPECT_EQ(picture->GetMode(), CKBColorDlg::kModeLighting);
    EXPECT_EQ(host.profile.kbLedModeSel, 0u);
    EXPECT_EQ(Shown(), KbControlsOf(0, gVar.kb.EffectNum));
    EXPECT_TRUE(host.Accepted().empty()) << "a mode box applies nothing";

    // A profile whose lighting mode is the first opens in key-assignment mode.
    host.profile.kbLedModeSel = 1;
    // Open() rebuilds both the page and the picture, so the stored selection of 1 is read afresh.
    Open();
    EXPECT_TRUE(page->ModeBox1().IsTicked());
    EXPECT_EQ(picture->GetMode(), CKBColorDlg::kModeKeys);
}

TEST_F(LedKbPageTest, TheFirstProfileAlwaysShowsItsLighting) {
    // Position 0 ignores the stored kbLedModeSel of 1: box 1 is hidden and lighting mode is kept.
    host.profilePosition = 0;
    host.profile.kbLedModeSel = 1;
    Open();
    EXPECT_FALSE(page->ModeBox1().isVisibleTo(page.get()));
    EXPECT_TRUE(page->ModeBox2().IsTicked());
    EXPECT_EQ(picture->GetMode(), CKBColorDlg::kModeLighting);
    EXPECT_EQ(Shown(), KbControlsOf(0, gVar.kb.EffectNum));
}

TEST_F(LedKbPageTest, KeysArePaintedOneByOneOrByBandOnTheSecondProfile) {
    host.profilePosition = 1;
    host.profile.kb.curLedMode = std::uint32_t(PerKey());
    host.profile.kb.curGameGroup = 2;
    // Group 2 is cleared to 0, so a painted key and a cleared key can be told apart.
    std::fill(std::begin(host.profile.kb.groupColours[2]), std::end(host.profile.kb.groupColours[2]), ColorRef(0));
    Open();
    // Editing is allowed here because the per-key effect is on and the profile is at position 1;
    // the test further down shows positions 0 and 2 refuse it.
    EXPECT_TRUE(picture->EditAllowed());
    EXPECT_TRUE(page->GroupSwatch().isVisibleTo(page.get()));
    EXPECT_TRUE(page->GroupAllSwatch().isVisibleTo(page.get()));
    // This swatch only sets the colour later clicks paint with, so nothing is applied yet.
    PickColour(page->GroupSwatch(), kGreen);
    EXPECT_TRUE(host.Accepted().empty()) << "the paint colour alone changes nothing";

    const int nEsc = picture->CellOfCode(0x1B);
    ClickKey(nEsc);
    EXPECT_EQ(picture->Cell(nEsc).colour, kGreen);
    EXPECT_EQ(GroupColourOf(2, nEsc), kGreen) << "stored at the key's matrix index";
    ASSERT_EQ(host.Accepted().size(), 1u);
    EXPECT_EQ(host.Accepted()[0].second, APPLY_GENERAL | APPLY_LEDMATRIX);
    // Clicks toggle: a key that is already green goes back to 0.
    ClickKey(nEsc);
    EXPECT_EQ(GroupColourOf(2, nEsc), 0u) << "a second click clears the key";

    // A band from just inside 1 to the middle of 3, over the row's height, catches 1, 2 and 3.
    const int n1 = picture->CellOfCode('1'), n2 = picture->CellOfCode('2'), n3 = picture->CellOfCode('3');
    const Rect& r1 = picture->Cell(n1).rc;
    const Rect& r3 = picture->Cell(n3).rc;
    // The band starts one pixel above the row and ends one pixel below it at the middle of 3, so
    // it spans the row's height, covers keys 1 and 2 fully and half of key 3.
    const QPoint from(r1.left + 2, r1.top - 1), to((r3.left + r3.right) / 2, r3.bottom + 1);
    QTest::mousePress(picture, Qt::LeftButton, {}, from);
    // A move between press and release lets the picture see a drag before the band is released.
    QTest::mouseMove(picture, (from + to) / 2);
    QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
    Settle();
    const std::span<const int> band = picture->BandResult();
    // BandResult lists the caught cells in left-to-right order.
    EXPECT_EQ(std::vector<int>(band.begin(), band.end()), (std::vector<int>{n1, n2, n3}));
    for (int n : {n1, n2, n3}) EXPECT_EQ(GroupColourOf(2, n), kGreen) << "key " << n;
    // One request for the Esc click, one for clearing it, and one for the whole band, so a band
    // applies once rather than once per key.
    EXPECT_EQ(host.Accepted().size(), 3u);

    // The group colour swatch paints all keys.
    PickColour(page->GroupAllSwatch(), kBlue);
    // ASSERT stops at the first wrong key, so one fault does not flood the output.
    for (int k : MatrixKeys()) ASSERT_EQ(GroupColourOf(2, k), kBlue) << "key " << k;
    EXPECT_FALSE(page->GroupAllSwatch().GetColor() == 0);
}

// The group colour's panel left without OK (Escape, even from inside a field, or Cancel)
// repaints nothing and stores nothing: the keys painted by hand keep their colours.
TEST_F(LedKbPageTest, TheGroupColourPanelLeftWithoutOkChangesNoKey) {
    host.profilePosition = 1;
    host.profile.kb.curLedMode = std::uint32_t(PerKey());
    host.profile.kb.curGameGroup = 2;
    Open();
    const int nEsc = picture->CellOfCode(0x1B);
    const int n1 = picture->CellOfCode('1');
    PickColour(page->GroupSwatch(), kGreen);
    ClickKey(nEsc);
    PickColour(page->GroupSwatch(), kBlue);
    ClickKey(n1);
    ASSERT_EQ(GroupColourOf(2, nEsc), kGreen);
    ASSERT_EQ(GroupColourOf(2, n1), kBlue);
    // The whole profile is copied and later compared byte by byte, so a change to any field
    // counts.
    const Profile before = host.profile;
    const std::size_t nEdits = host.edits.size();
    // Escape and Cancel are each run once against the same saved state.
    for (const bool bEscape : {true, false}) {
        SCOPED_TRACE(bEscape ? "Escape" : "Cancel");
        bool bOpened = false;
        // The callback runs from the event loop; that is how it finds and drives the panel that
        // the release below opens before that call returns.
        QTimer::singleShot(0, [&] {
            CColorPanelDlg* pPanel = nullptr;
            for (QWidget* pTop : QApplication::topLevelWidgets()) {
                // The last visible panel among the top-level widgets is the one driven.
                if (auto* pOpen = qobject_cast<CColorPanelDlg*>(pTop); pOpen && pOpen->isVisible()) pPanel = pOpen;
            }
            // When no panel is found, bOpened stays false and the assertion after the release
            // fails.
            if (!pPanel) return;
            bOpened = true;
            // Picking a palette cell first gives the panel a pending colour, so leaving without OK
            // has a choice to throw away.
            QTest::mouseClick(pPanel, Qt::LeftButton, {}, CColorPanelDlg::PaletteCell(2, 1).center());
            if (bEscape) {
                // Focus goes to the R field first, so the Escape is pressed from inside a field.
                pPanel->Field(IDC_EDIT_R)->setFocus();
                QTest::keyClick(pPanel->Field(IDC_EDIT_R), Qt::Key_Escape);
            } else if (QWidget* pCancel = pPanel->GetDlgItem(int(IDCANCEL))) {
                QTest::mouseClick(pCancel, Qt::LeftButton, {}, QPoint(5, 5));
            }
            // A panel the user could not leave is ended with OK, as the only way out was.
            QTimer::singleShot(1000, [pOpen = QPointer<CColorPanelDlg>(pPanel)] {
                // The QPointer is null once the panel is gone, so a panel that has already closed
                // is skipped.
                if (pOpen) pOpen->EndDialog(IDOK);
            });
        });
        // Press and release are sent separately on the swatch that opens the panel.
        QTest::mousePress(&page->GroupAllSwatch(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&page->GroupAllSwatch(), Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
        ASSERT_TRUE(bOpened) << "no colour panel opened";
        // No edit recorded and an unchanged profile together mean nothing was stored.
        EXPECT_EQ(host.edits.size(), nEdits) << "no edit";
        EXPECT_EQ(std::memcmp(&before, &host.profile, sizeof(Profile)), 0) << "the profile changed";
        EXPECT_EQ(picture->Cell(nEsc).colour, kGreen);
        EXPECT_EQ(picture->Cell(n1).colour, kBlue);
    }
}

TEST_F(LedKbPageTest, SingleColourGroupsTakeOneColourAndNoPainting) {
    host.profilePosition = 1;
    host.profile.kb.curLedMode = std::uint32_t(PerKey());
    // Groups 1 and 3 take a single colour: group 1 reads group1Colour and group 3 reads
    // group3Colour.
    host.profile.kb.curGameGroup = 0;
    host.profile.kb.group1Colour = kGreen;
    const int nEsc = 0;
    // Key 0's per-key colour in groups 1 and 3 gets a marker value; the checks below show the
    // single colour replacing it.
    for (int g : {1, 3}) host.profile.kb.groupColours[g][gVar.kb.keys[nEsc].nMatrixIndex] = 0x123456;
    Open();
    for (int g : {1, 3}) {
        // The group is picked while the page is already open, so the switch happens on a live
        // page.
        PickGroup(g);
        EXPECT_EQ(host.profile.kb.curGameGroup, g);
        EXPECT_FALSE(page->GroupSwatch().isVisibleTo(page.get()));
        EXPECT_TRUE(page->GroupAllSwatch().isVisibleTo(page.get()));
        EXPECT_FALSE(picture->EditAllowed());
        const ColorRef before = picture->Cell(1).colour;
        ClickKey(1);
        EXPECT_EQ(picture->Cell(1).colour, before) << "group " << g << ": a click paints nothing";
        PickColour(page->GroupAllSwatch(), kBlue);
        EXPECT_EQ(g == 1 ? host.profile.kb.group1Colour : host.profile.kb.group3Colour, kBlue);
        for (int k : MatrixKeys()) {
            const ColorRef c = picture->Cell(k).colour;
            // Every key is either unlit (0) or blue; none shows the marker.
            ASSERT_TRUE(c == 0 || c == kBlue) << "group " << g << " key " << k << ": every lit key takes it";
        }
        EXPECT_EQ(picture->Cell(nEsc).colour, kBlue);
    }
    EXPECT_EQ(page->GroupAllSwatch().GetColor(), kBlue);
    PickGroup(1);
    // After group 3 and then group 1, the swatch shows group1Colour, which was set to blue during
    // group 1's round.
    EXPECT_EQ(page->GroupAllSwatch().GetColor(), kBlue) << "group 1 shows its own colour";
}

TEST_F(LedKbPageTest, KeysArePaintedOnlyOnTheSecondProfile) {
    // Positions 0 and 2 both refuse painting, even with the per-key effect on.
    for (int nPosition : {0, 2}) {
        host.profilePosition = nPosition;
        host.profile.kb.curLedMode = std::uint32_t(PerKey());
        host.profile.kb.curGameGroup = 2;
        Open();
        EXPECT_FALSE(picture->EditAllowed()) << nPosition;
        EXPECT_FALSE(page->GroupSwatch().isVisibleTo(page.get()));
        EXPECT_FALSE(page->GroupAllSwatch().isVisibleTo(page.get()));
        // The value read before the click must survive it unchanged.
        const ColorRef before = GroupColourOf(2, 0);
        ClickKey(0);
        EXPECT_EQ(GroupColourOf(2, 0), before);
    }
}

TEST_F(LedKbPageTest, KeyAssignmentModeNeverWipesTheGroupColours) {
    host.profilePosition = 1;
    host.profile.kb.curLedMode = std::uint32_t(PerKey());
    host.profile.kb.curGameGroup = 2;
    // Every entry of group 2 is set to green, whatever key uses it.
    for (int k = 0; k < int(kProGroupColours); ++k) host.profile.kb.groupColours[2][k] = kGreen;
    Open();
    // Switching to key-assignment mode must leave group 2's stored colours as they were.
    Click(page->ModeBox1());
    ASSERT_EQ(picture->GetMode(), CKBColorDlg::kModeKeys);
    for (int k : MatrixKeys()) ASSERT_EQ(GroupColourOf(2, k), kGreen) << "key " << k;
    // Back in lighting mode the picture shows the group's colours again.
    Click(page->ModeBox2());
    ASSERT_EQ(picture->GetMode(), CKBColorDlg::kModeLighting);
    for (int k : MatrixKeys()) {
        ASSERT_EQ(GroupColourOf(2, k), kGreen) << "key " << k;
        ASSERT_EQ(picture->Cell(k).colour, kGreen) << "key " << k;
    }
}

TEST_F(LedKbPageTest, AReloadShowsTheLightingAgainOnlyWhenItChanged) {
    host.profilePosition = 1;
    host.profile.kb.curLedMode = 5;
    Open();
    // The page's own change, then a reload for a key assigned elsewhere and a new name: the
    // lighting (and with it a running preview) is left as it is.
    Click(page->CycleBox());
    // The page's own cycle-box change is stored before the reload that follows.
    ASSERT_EQ(host.profile.kb.ledModes[5].option, 1u);
    stage->received.clear();
    // A key function and the profile name are not part of the lighting, so this reload must not
    // show it again.
    host.profile.kb.keys[0].funid = 0x1234;
    host.profile.name[0] = u'Q';
    page->LoadProfile();
    // The lighting is shown again only through WM_KB_LIGHT_MODE, so no such message means no
    // reshow.
    EXPECT_TRUE(stage->Messages(WM_KB_LIGHT_MODE).empty()) << "the lighting was shown again";

    // Another speed, another game group's colours, another profile: each is shown again.
    const auto reloadShows = [&](const char* szWhat, const std::function<void()>& change) {
        // Messages are cleared before each change, so each change must cause exactly one reshow.
        stage->received.clear();
        change();
        page->LoadProfile();
        EXPECT_EQ(stage->Messages(WM_KB_LIGHT_MODE).size(), 1u) << szWhat;
    };
    reloadShows("speed", [&] { host.profile.kb.ledModes[5].speed = 1; });
    EXPECT_EQ(page->SpeedSlider().GetValue(), 1);
    reloadShows("group colour", [&] { host.profile.kb.groupColours[4][7] = kBlue; });
    reloadShows("mode box", [&] { host.profile.kbLedModeSel = 1; });
    EXPECT_TRUE(page->ModeBox1().IsTicked());
    reloadShows("profile", [&] { host.profile.profileId = 0x654321; });
}

TEST_F(LedKbPageTest, DamagedIndexesInTheProfileAreNeverUsed) {
    host.profilePosition = 1;
    // An effect the keyboard lacks: nothing is chosen and nothing stored until the user picks.
    host.profile.kb.curLedMode = 200;
    Open();
    // -1 means no effect is chosen, because 200 is not an effect of this keyboard.
    EXPECT_EQ(page->CurrentEffect(), -1);
    page->SpeedSlider().SetPos(2, true);
    Settle();
    // With no effect chosen, a slider move stores no mode and records no edit.
    EXPECT_EQ(host.profile.kb.curLedMode, 200u);
    EXPECT_TRUE(host.edits.empty());
    PickEffect(2);
    EXPECT_EQ(host.profile.kb.curLedMode, 2u);

    // A game group past the list shows group 0, and choosing it stores 0.
    host.profile.kb.curLedMode = std::uint32_t(PerKey());
    // Group 40000 is past the list, so the page shows group 0 and leaves the stored value alone
    // until a group is picked.
    host.profile.kb.curGameGroup = 40000;
    Open();
    EXPECT_EQ(page->CurrentGroup(), 0);
    EXPECT_EQ(host.profile.kb.curGameGroup, 40000) << "showing stores nothing";
    PickGroup(0);
    EXPECT_EQ(host.profile.kb.curGameGroup, 0);

    // Speed and brightness out of range show as the nearest the sliders have.
    host.profile.kb.curLedMode = 1;
    // Out-of-range values are clamped: speed 0xFFFFFFFF shows as SpeedNum (speeds start at 1), and
    // brightness 77 shows as BriNum - 1 (brightness starts at 0).
    host.profile.kb.ledModes[1].speed = 0xFFFFFFFF;
    host.profile.kb.ledModes[1].brightness = 77;
    Open();
    EXPECT_EQ(page->SpeedSlider().GetValue(), gVar.kb.SpeedNum);
    EXPECT_EQ(page->BrightSlider().GetValue(), gVar.kb.BriNum - 1);
}

}  // namespace
}  // namespace test
}  // namespace pexon
