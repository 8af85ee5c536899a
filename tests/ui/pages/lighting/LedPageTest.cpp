// The mouse and pad lighting pages over the recording page host: which controls an effect
// shows, the labels, the swatches' selection, the stored values and damaged profiles.
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/lighting/LedPageFixture.h"

#include "ui/framework/MessageParams.h"
#include "ui/pages/ColorPanelDlg.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace pexon {

// How a failed row comparison names the row.
void PrintTo(const LightControls& r, std::ostream* pOut) {
    *pOut << "speed " << r.bSpeed << " brightness " << r.bBrightness << " direction " << r.bDirection << " cycle "
          << r.bCycle << " colours " << r.nColours;
}

namespace test {
namespace {

// Binds the page to a recording host: Host hands the fixture's own host to every page Open makes,
// so each test sets host.profile before Open, and LoadProfile reads it. The base TearDown resets
// page before this class's members are destroyed, so no page outlives the host it points at.
class LedPageTest : public LedPageFixture {
protected:
    CPageHost& Host() override { return host; }

    // A mode whose values differ from everything the page starts with.
    static LedMode Stored(std::uint32_t speed, std::uint32_t brightness, std::uint32_t direction, std::uint32_t mask) {
        LedMode mode;
        mode.speed = speed;
        mode.brightness = brightness;
        mode.direction = direction;
        mode.colourMask = mask;
        // Each of the swatches gets its own colour: swatch i is red 10i+1, green 20+i, blue 200-i.
        // For example, swatch 3 is (31, 23, 197), so a test can tell which stored colour a swatch
        // shows.
        for (int i = 0; i < kLedSwatches; ++i) mode.colour[i] = MakeRgb(uint8_t(10 * i + 1), uint8_t(20 + i), uint8_t(200 - i));
        return mode;
    }

    // Keeps the profile the page reads and writes, the requests and edits the page sends, and the
    // applyNow switch.
    CTestPageHost host;
};

// Fields left out of a row's designated initializer keep LightControls' defaults, so each row
// names only the controls that effect shows.
struct RowCase {
    int nEffect;
    LightControls row;
};

// Opens on effect 0, then picks every effect in turn, including 0 again. Each pick must show the
// row's controls and also store the effect number in curLedMode.
TEST_F(LedPageTest, EachMouseEffectShowsItsControls) {
    host.profile.ms.curLedMode = 0;
    Open<CLedMsDlg_8832Std>();
    const RowCase cases[] = {
        {0, {.bSpeed = true, .bDirection = true}},
        {1, {.bBrightness = true, .nColours = 1}},
        {2, {.bSpeed = true, .nColours = 7}},
        {3, {.bSpeed = true}},
        {4, {.bSpeed = true}},
        {5, {.nColours = 7}},
        {6, {.nColours = 2}},
        {7, {.bSpeed = true, .bCycle = true, .nColours = 7}},
        {8, {.bSpeed = true, .bDirection = true}},
        {9, {.bSpeed = true}},
        {10, {.bSpeed = true}},
        {11, {.bSpeed = true, .bBrightness = true, .bCycle = true, .nColours = 1}},
    };
    for (const RowCase& c : cases) {
        PickEffect(c.nEffect);
        EXPECT_EQ(Shown(), c.row) << "effect " << c.nEffect;
        EXPECT_EQ(host.profile.ms.curLedMode, std::uint32_t(c.nEffect));
    }
    // The drop-down holds exactly kMsLedEffects entries when no mask hides any.
    EXPECT_EQ(page->EffectList().Items(0).size(), std::size_t(kMsLedEffects));
}

TEST_F(LedPageTest, EachPadEffectShowsItsControls) {
    host.profile.pad.curLedMode = 0;
    Open<CLedPadDlg_Std>();
    // The moving and speedBright rows are shared because several pad effects show the same
    // controls. Effect 10 expects no controls at all.
    const LightControls moving{.bSpeed = true, .bBrightness = true, .bDirection = true};
    const LightControls speedBright{.bSpeed = true, .bBrightness = true};
    const RowCase cases[] = {
        {0, moving},      {1, {.bBrightness = true, .nColours = 1}}, {2, moving},
        {3, {.bSpeed = true, .nColours = 7}},                          {4, speedBright},
        {5, {.bSpeed = true}},                                         {6, speedBright},
        {7, speedBright}, {8, speedBright}, {9, speedBright},          {10, {}},
    };
    for (const RowCase& c : cases) {
        PickEffect(c.nEffect);
        EXPECT_EQ(Shown(), c.row) << "effect " << c.nEffect;
        EXPECT_EQ(host.profile.pad.curLedMode, std::uint32_t(c.nEffect));
    }
}

TEST_F(LedPageTest, BrightnessReadsAsAHexadecimalPercentage) {
    struct Case {
        bool bPad;
        std::uint32_t brightness;
        std::u16string label;
    };
    // The label is the stored value written in hexadecimal with a percent sign. For example, 133
    // is 0x85 and reads "85 %", 112 is 0x70 and reads "70 %", and 256 is 0x100 and reads "100 %".
    for (const Case& c : {Case{false, 133, u"85 %"}, Case{false, 256, u"100 %"}, Case{false, 5, u"5 %"},
                          Case{true, 112, u"70 %"}, Case{true, 256, u"100 %"}, Case{true, 32, u"20 %"}}) {
        // Both profiles are set on every pass, so whichever page opens finds an effect with a
        // brightness slider and the case's value.
        host.profile.ms.curLedMode = 11;  // speed and brightness
        host.profile.ms.ledModes[11] = Stored(2, c.brightness, kMsLedUp, 1);
        host.profile.pad.curLedMode = 4;
        host.profile.pad.ledModes[4] = Stored(2, c.brightness, kPadLedClockwise, 0);
        // Open replaces the previous page, so the page from the last pass is destroyed here.
        if (c.bPad) Open<CLedPadDlg_Std>();
        else Open<CLedMsDlg_8832Std>();
        EXPECT_EQ(Utf16ToUtf8(page->BrightLabel()), Utf16ToUtf8(c.label)) << c.brightness;
        EXPECT_EQ(page->BrightSlider().GetValue(), int(c.brightness));
    }
    // A click on the ninth mouse position stores 133 and shows it so.
    host.profile.ms.curLedMode = 1;
    // Brightness starts at 5, so each click below must change both the stored value and the label.
    host.profile.ms.ledModes[1] = Stored(1, 5, kMsLedUp, 1);
    Open<CLedMsDlg_8832Std>();
    // On the mouse page the ninth position stores 133 and the tenth stores 256.
    ClickSliderAt(page->BrightSlider(), 9);
    EXPECT_EQ(Utf16ToUtf8(page->BrightLabel()), "85 %");
    EXPECT_EQ(host.profile.ms.ledModes[1].brightness, 133u);
    ClickSliderAt(page->BrightSlider(), 10);
    EXPECT_EQ(host.profile.ms.ledModes[1].brightness, 256u);
}

TEST_F(LedPageTest, SpeedDirectionAndCycleAreStoredAndApplied) {
    host.profile.ms.curLedMode = 7;  // speed, cycle box
    host.profile.ms.ledModes[7] = Stored(1, 5, kMsLedUp, 0x7F);
    Open<CLedMsDlg_8832Std>();
    ClickSliderAt(page->SpeedSlider(), 3);
    EXPECT_EQ(Utf16ToUtf8(page->SpeedLabel()), "3");
    EXPECT_EQ(host.profile.ms.ledModes[7].speed, 3u);
    Click(page->CycleBox());
    EXPECT_EQ(host.profile.ms.ledModes[7].option, 1u);
    Click(page->CycleBox());
    EXPECT_EQ(host.profile.ms.ledModes[7].option, 0u);
    // The speed click and the two cycle-box clicks give exactly three accepted requests, all for
    // the mouse with APPLY_GENERAL.
    ASSERT_EQ(host.Accepted().size(), 3u);
    for (const auto& [family, flags] : host.Accepted()) {
        EXPECT_EQ(family, DeviceFamily::Mouse);
        EXPECT_EQ(flags, APPLY_GENERAL);
    }

    // Effect 0 is picked after the count above, so its request is not part of those three.
    PickEffect(0);  // direction buttons
    Click(page->DirSecond());
    // The two direction buttons work as a pair: ticking one unticks the other.
    EXPECT_TRUE(page->DirSecond().IsTicked());
    EXPECT_FALSE(page->DirFirst().IsTicked());
    EXPECT_EQ(host.profile.ms.ledModes[0].direction, std::uint32_t(kMsLedDown));
    Click(page->DirFirst());
    EXPECT_EQ(host.profile.ms.ledModes[0].direction, std::uint32_t(kMsLedUp));

    // The pad: clockwise 6, anticlockwise 5, applied to the pad; nothing is applied without
    // ApplyNow.
    host.requests.clear();
    host.profile.pad.curLedMode = 0;
    host.profile.pad.ledModes[0] = Stored(2, 80, kPadLedClockwise, 0);
    Open<CLedPadDlg_Std>();
    Click(page->DirSecond());
    EXPECT_EQ(host.profile.pad.ledModes[0].direction, std::uint32_t(kPadLedAnticlockwise));
    ASSERT_EQ(host.Accepted().size(), 1u);
    EXPECT_EQ(host.Accepted()[0].first, DeviceFamily::Pad);
    // With applyNow off, the click below still stores the direction. The request count stays at
    // the one from the earlier click.
    host.applyNow = false;
    Click(page->DirFirst());
    EXPECT_EQ(host.profile.pad.ledModes[0].direction, std::uint32_t(kPadLedClockwise));
    EXPECT_EQ(host.requests.size(), 1u);
}

// The mouse effect 6 has two swatches. Turning off one of two selected swatches is stored (0b11
// becomes 0b01), but turning off the last one is refused.
TEST_F(LedPageTest, SwatchesSelectAndTheLastOneStays) {
    host.profile.ms.curLedMode = 6;  // two swatches
    host.profile.ms.ledModes[6] = Stored(1, 5, kMsLedUp, 0b11);
    Open<CLedMsDlg_8832Std>();
    ASSERT_TRUE(page->Swatch(0).IsSelected());
    ASSERT_TRUE(page->Swatch(1).IsSelected());
    Click(page->Swatch(1));
    EXPECT_FALSE(page->Swatch(1).IsSelected());
    EXPECT_EQ(host.profile.ms.ledModes[6].colourMask, 0b01u);
    // The last selected swatch stays selected, and the user is told why.
    const std::size_t nRequests = host.requests.size();
    std::u16string shown;
    bool bAsked = false;
    // WithUserSteps runs the first lambda and answers any message box it raises with the second
    // lambda. It sets bAsked once a box has been shown.
    WithUserSteps<int>(
        [&] {
            Click(page->Swatch(0));
            return 0;
        },
        [&](CMsgDlg& msg) {
            shown = msg.GetMessage();
            test::Click(msg.GetButton(kMsgFirstButtonId));
        },
        &bAsked);
    ASSERT_TRUE(bAsked) << "no message was shown";
    // The host records each edit. The last edit must read as false and carry the same refusal text
    // the message box showed.
    ASSERT_FALSE(host.edits.empty());
    EXPECT_FALSE(host.edits.back());
    EXPECT_EQ(Utf16ToUtf8(shown), Utf16ToUtf8(host.edits.back().refusal));
    EXPECT_NE(shown.find(u"keeps one colour"), std::u16string::npos) << Utf16ToUtf8(shown);
    EXPECT_TRUE(page->Swatch(0).IsSelected());
    EXPECT_EQ(host.profile.ms.ledModes[6].colourMask, 0b01u);
    EXPECT_EQ(host.requests.size(), nRequests) << "a refused change is not applied";
    // Selecting the second swatch again is not refused, and the mask goes back to 0b11.
    Click(page->Swatch(1));
    EXPECT_EQ(host.profile.ms.ledModes[6].colourMask, 0b11u);
}

// The test starts on effect 7 with the cycle box ticked and only swatch 0 selected.
TEST_F(LedPageTest, APickedColourSelectsItsSwatchAndStopsTheCycle) {
    host.profile.ms.curLedMode = 7;  // seven swatches and the cycle box
    LedMode mode = Stored(2, 5, kMsLedUp, 0b1);
    mode.option = 1;
    host.profile.ms.ledModes[7] = mode;
    Open<CLedMsDlg_8832Std>();
    ASSERT_TRUE(page->CycleBox().IsTicked());
    ASSERT_FALSE(page->Swatch(4).IsSelected());
    // What the swatch does when its picker closes with a colour.
    page->Swatch(4).SetColor(0x00FF00);
    // The message carries 1 and the swatch index 4. The page must then add bit 4 to the mask (0b1
    // becomes 0b10001), store the colour and untick the cycle box.
    pexon::PostMessage(page->GetSafeHwnd(), WM_COLOR_PICKED, 1, 4);
    Settle();
    EXPECT_TRUE(page->Swatch(4).IsSelected());
    EXPECT_FALSE(page->CycleBox().IsTicked());
    const LedMode& stored = host.profile.ms.ledModes[7];
    EXPECT_EQ(stored.colourMask, 0b10001u);
    EXPECT_EQ(stored.colour[4], 0x00FF00u);
    EXPECT_EQ(stored.option, 0u);

    // Through the swatch's own picker: a double click opens the full colour panel.
    Click(page->CycleBox());
    ASSERT_EQ(stored.option, 1u);
    bool bOpened = false;
    // The zero-delay timer runs the next time events are processed after the double click. It
    // searches the top-level widgets for a visible colour panel, then clicks one palette cell and
    // sends IDOK.
    QTimer::singleShot(0, [&] {
        CColorPanelDlg* pPanel = nullptr;
        for (QWidget* pTop : QApplication::topLevelWidgets()) {
            if (auto* p = dynamic_cast<CColorPanelDlg*>(pTop); p && p->isVisible()) pPanel = p;
        }
        if (!pPanel) return;
        bOpened = true;
        QTest::mouseClick(pPanel, Qt::LeftButton, {}, CColorPanelDlg::PaletteCell(3, 4).center());  // 0x00C000
        pPanel->SendMessage(WM_COMMAND, IDOK, 0);
    });
    QTest::mouseDClick(&page->Swatch(6), Qt::LeftButton, {}, QPoint(9, 9));
    Settle();
    ASSERT_TRUE(bOpened) << "no colour panel opened";
    EXPECT_EQ(stored.colour[6], 0x00C000u);
    // Only bit 6 is checked, since the bits set earlier stay as they were.
    EXPECT_EQ(stored.colourMask & (1u << 6), 1u << 6);
    EXPECT_FALSE(page->CycleBox().IsTicked());
    EXPECT_EQ(stored.option, 0u);
}

// The effect with speed and seven colours is 2 on the mouse and 3 on the pad. Each page opens on
// effect 5, then picks that effect.
TEST_F(LedPageTest, ChoosingAnEffectAgainShowsWhatWasStoredForIt) {
    for (const bool bPad : {false, true}) {
        SCOPED_TRACE(bPad ? "pad" : "mouse");
        const int nSeven = bPad ? 3 : 2;  // speed and seven colours
        LedMode& mode = bPad ? host.profile.pad.ledModes[nSeven] : host.profile.ms.ledModes[nSeven];
        // The mask 0b0100110 selects swatches 1, 2 and 5.
        mode = Stored(3, 256, 0, 0b0100110);
        // The copy is taken before the page opens. Picking the effect must show these values
        // without writing over them.
        const LedMode saved = mode;
        (bPad ? host.profile.pad.curLedMode : host.profile.ms.curLedMode) = 5;
        if (bPad) Open<CLedPadDlg_Std>();
        else Open<CLedMsDlg_8832Std>();
        PickEffect(nSeven);
        EXPECT_EQ(page->SpeedSlider().GetValue(), 3);
        for (int i = 0; i < kLedSwatches; ++i) {
            EXPECT_EQ(page->Swatch(i).GetColor(), saved.colour[i]) << i;
            EXPECT_EQ(page->Swatch(i).IsSelected(), ((saved.colourMask >> i) & 1u) != 0) << i;
        }
        EXPECT_EQ(mode.speed, saved.speed);
        EXPECT_EQ(mode.colourMask, saved.colourMask);
        EXPECT_TRUE(std::equal(std::begin(mode.colour), std::end(mode.colour), std::begin(saved.colour)));
    }
}

// Each case sets a current effect number past the page's table: the mouse table covers 0 to 11 and
// the pad table covers 0 to 10.
TEST_F(LedPageTest, ADamagedEffectNumberLoadsNothingAndStoresNothing) {
    struct Case {
        bool bPad;
        std::uint32_t nEffect;
    };
    for (const Case& c : {Case{false, 12}, Case{false, 13}, Case{false, 0xFFFFFFFF}, Case{true, 11},
                          Case{true, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.nEffect);
        // The damaged number is written into the copy and then assigned back. That way the byte
        // comparison below starts from a host profile equal to before.
        Profile before = host.profile;
        (c.bPad ? before.pad.curLedMode : before.ms.curLedMode) = c.nEffect;
        host.profile = before;
        if (c.bPad) Open<CLedPadDlg_Std>();
        else Open<CLedMsDlg_8832Std>();
        // CurrentEffect reads -1, and the slider and direction clicks that follow must write no
        // byte of the profile and send no request.
        EXPECT_EQ(page->CurrentEffect(), -1);
        ClickSliderAt(page->SpeedSlider(), 2);
        Click(page->DirSecond());
        EXPECT_EQ(std::memcmp(&before, &host.profile, sizeof(Profile)), 0) << "the profile was written";
        EXPECT_TRUE(host.requests.empty());
        // Choosing an effect makes the page whole again.
        PickEffect(1);
        EXPECT_EQ(c.bPad ? host.profile.pad.curLedMode : host.profile.ms.curLedMode, 1u);
        // Picking effect 1 sends requests, so they are cleared before the next case expects none.
        host.requests.clear();
    }
}

TEST_F(LedPageTest, DamagedModeValuesShowAsTheNearestTheDeviceTakes) {
    // The mask 0xFFFFFF80 has bits 0 to 6 clear, so no swatch that shows is selected. The other
    // values are out of range as well: speed 0xFFFFFFFF shows as 3, brightness 7 shows as 5, and
    // direction 99 ticks the second button.
    LedMode mode = Stored(0xFFFFFFFF, 7, 99, 0xFFFFFF80);  // no shown swatch selected
    mode.colour[0] = 0xFF0000FF;
    host.profile.ms.curLedMode = 11;
    host.profile.ms.ledModes[11] = mode;
    Open<CLedMsDlg_8832Std>();
    EXPECT_EQ(page->SpeedSlider().GetValue(), 3);
    EXPECT_EQ(page->BrightSlider().GetValue(), 5);
    EXPECT_TRUE(page->DirSecond().IsTicked());
    EXPECT_TRUE(page->Swatch(0).IsSelected()) << "an effect with colours shows one";
    // The colour's top byte (0xFF in 0xFF0000FF) is dropped on display, leaving 0x0000FF.
    EXPECT_EQ(page->Swatch(0).GetColor(), 0x0000FFu);
    // The speed slider changes the speed alone: the other damaged values stay as they were and
    // still show as the nearest the device takes.
    ClickSliderAt(page->SpeedSlider(), 2);
    const LedMode& stored = host.profile.ms.ledModes[11];
    EXPECT_EQ(stored.speed, 2u);
    EXPECT_EQ(stored.brightness, 7u);
    EXPECT_EQ(stored.direction, 99u);
    EXPECT_EQ(stored.colourMask, 0xFFFFFF80u);
    EXPECT_EQ(page->BrightSlider().GetValue(), 5);
    EXPECT_TRUE(page->Swatch(0).IsSelected());
    // The brightness slider's own step replaces the damaged value.
    ClickSliderAt(page->BrightSlider(), 2);
    // The second brightness position stores 21 and replaces the damaged 7.
    EXPECT_EQ(stored.brightness, 21u);

    // A page that never loaded a profile stores nothing.
    host.profile.profileId = 0;
    // The page opens while the profile id is 0. The id is set afterwards, and the byte comparison
    // shows the direction click wrote nothing even with an id present.
    Open<CLedPadDlg_Std>();
    host.profile.profileId = 0x123456;
    const Profile before = host.profile;
    Click(page->DirSecond());
    EXPECT_EQ(std::memcmp(&before, &host.profile, sizeof(Profile)), 0);
}

TEST_F(LedPageTest, TheMouseMaskHidesTheSameEffectsOnBothPages) {
    // The mouse mask hides effects 2 and 9 on the pad page as well. Each list must hold every
    // other effect in order, and its first entry must be named by the page's own text key.
    gVar.ms.LedMask = (1 << 2) | (1 << 9);
    for (const bool bPad : {false, true}) {
        if (bPad) Open<CLedPadDlg_Std>();
        else Open<CLedMsDlg_8832Std>();
        std::vector<std::uint32_t> shown;
        for (const CComboBtn::Item& item : page->EffectList().Items(0)) shown.push_back(item.nValue);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t e = 0; e < std::uint32_t(bPad ? kPadLedEffects : kMsLedEffects); ++e) {
            if (e != 2 && e != 9) expected.push_back(e);
        }
        EXPECT_EQ(shown, expected) << (bPad ? "pad" : "mouse");
        EXPECT_EQ(Utf16ToUtf8(page->EffectList().Items(0)[0].name), Utf16ToUtf8(Text(bPad ? "tc_pad_led1" : "tc_ms_led1")));
    }
}

TEST_F(LedPageTest, APressOnTheBackgroundMovesTheMainWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 400, 400);
    CLedMsDlg_8832Std& made = Open<CLedMsDlg_8832Std>();
    // The page is moved into a plain top-level widget, and a press at (200, 300) on the page must
    // drag that widget.
    made.setParent(&mainWindow);
    made.move(20, 40);
    made.show();
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    const QPoint start = mainWindow.pos();
    const QPoint press = made.mapTo(&mainWindow, QPoint(200, 300));  // below every control
    const QPoint delta(50, 30);
    QWindow* pNative = mainWindow.windowHandle();
    QTest::mousePress(pNative, Qt::LeftButton, {}, press);
    Settle();
    QTest::mouseMove(pNative, press + delta);
    EXPECT_EQ(mainWindow.pos(), start + delta);
    // The release point is in window coordinates after the move. Once the window has moved by
    // delta, it works out to the press point again.
    QTest::mouseRelease(pNative, Qt::LeftButton, {}, start + press + delta - mainWindow.pos());
    Settle();
    // mainWindow is a local widget and deletes the page as its child when the test ends. Releasing
    // the pointer keeps TearDown's reset from deleting the page a second time.
    page.release();  // the main window owns it now
}

}  // namespace
}  // namespace test
}  // namespace pexon
