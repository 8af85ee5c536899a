// The lighting pages over the main window's page host and the virtual mouse and pad: with
// ApplyNow on, an effect with its speed and chosen colours reaches the device at once.
#include "tests/support/TempFolder.h"
#include "tests/ui/pages/SimMouseHost.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/lighting/LedPageFixture.h"

#include "device/DevPad.h"
#include "device/DrvPad.h"
#include "hidport/sim/SimControl.h"

#include <stdlib.h>

namespace pexon::test {
namespace {

using namespace std::chrono_literals;

// Seven colours a person can tell apart in the device's state, "rrggbb" there.
constexpr ColorRef kColours[kLedSwatches] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080, 0x03C6FA, 0x6A03FA, 0xFFFFFF};
const char* const kHex[kLedSwatches] = {"ff0000", "0000ff", "00ff00", "8000ff", "fac603", "fa036a", "ffffff"};

class LedApplyTest : public LedPageFixture, protected SimMouseHost {
protected:
    void SetUp() override {
        sim = UseVirtualDevices(m_folder.Path());
        LedPageFixture::SetUp();
        gVar.DataFolder = m_folder.Path() / "data";
        gVar.ms.Pop = 0;  // no service thread: the test reads the device's state
        gVar.ApplyNow = 1;
        // The devices' pauses are real time in the program; here they are skipped.
        SetSleepHandler([](unsigned) {});

        StartSimMouse();
        auto driver = std::make_unique<CDrvPad>();
        ASSERT_EQ(driver->Init(kNoWindow), 1);
        pad = std::make_unique<CDevPad>(kPadFamilyStd, std::move(driver));
        ASSERT_EQ(pad->GetDrv()->FindDev(), 1);
        StartApplyWorker(padJob, pad.get());
        mainHost->SetFamily(DeviceFamily::Pad, {pad.get(), &padJob});
        ASSERT_TRUE(store->OpenAtStartUp());
    }
    void TearDown() override {
        page.reset();
        StopApplyWorker(padJob);
        StopSimMouse();
        pad.reset();
        SetSleepHandler({});
        LedPageFixture::TearDown();
        gVar.DataFolder.clear();
        ::unsetenv("PEXON_SIM_DIR");
    }
    CPageHost& Host() override { return *mainHost; }

    nlohmann::json State(sim::SimKind kind) {
        nlohmann::json state;
        EXPECT_EQ(sim->State(kind, state), "");
        return state["state"];
    }
    // Gives every mode of the block the seven colours, all selected.
    static void GiveColours(std::span<LedMode> modes) {
        for (LedMode& mode : modes) {
            std::copy(std::begin(kColours), std::end(kColours), std::begin(mode.colour));
            mode.colourMask = 0x7F;
        }
    }

    TempFolder m_folder{"lighting-apply"};
    std::unique_ptr<sim::CSimControl> sim;
    std::unique_ptr<CDevPad> pad;
    ApplyJob padJob;
};

TEST_F(LedApplyTest, AMouseEffectWithItsColoursReachesTheMouse) {
    GiveColours(store->Current()->ms.ledModes);
    Open<CLedMsDlg_8832Std>();
    PickEffect(2);  // sent as effect 3: speed and seven colours
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    ClickSliderAt(page->SpeedSlider(), 3);
    ASSERT_TRUE(job.WaitCompleted(2, 20s));
    Click(page->Swatch(1));  // two colours left out
    ASSERT_TRUE(job.WaitCompleted(3, 20s));
    Click(page->Swatch(5));
    ASSERT_TRUE(job.WaitCompleted(4, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);

    const nlohmann::json lighting = State(sim::SimKind::Mouse)["lighting"];
    EXPECT_EQ(lighting["effect"], 3);
    EXPECT_EQ(lighting["parameter"], 3) << "the speed";
    EXPECT_EQ(lighting["colourFlag"], 5) << "the number of colours";
    const std::vector<std::string> sent = lighting["colours"];
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 5),
              (std::vector<std::string>{kHex[0], kHex[2], kHex[3], kHex[4], kHex[6]}));
    EXPECT_EQ(store->Current()->ms.curLedMode, 2u);
    EXPECT_EQ(store->Current()->ms.ledModes[2].colourMask, 0b1011101u);
}

TEST_F(LedApplyTest, APadEffectWithItsColoursReachesThePad) {
    GiveColours(store->Current()->pad.ledModes);
    Open<CLedPadDlg_Std>();
    PickEffect(3);  // sent as effect 4: speed and seven colours
    ASSERT_TRUE(padJob.WaitCompleted(1, 20s));
    ClickSliderAt(page->SpeedSlider(), 1);
    ASSERT_TRUE(padJob.WaitCompleted(2, 20s));
    Click(page->Swatch(0));
    ASSERT_TRUE(padJob.WaitCompleted(3, 20s));
    EXPECT_EQ(padJob.LastOutcome(), ApplyOutcome::Applied);

    const nlohmann::json state = State(sim::SimKind::Pad);
    EXPECT_EQ(state["effect"], 4);
    EXPECT_EQ(state["parameter"], 1) << "the speed";
    EXPECT_EQ(state["colourInfo"], 6) << "the number of colours";
    const std::vector<std::string> sent = state["colours"];
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent, (std::vector<std::string>{kHex[1], kHex[2], kHex[3], kHex[4], kHex[5], kHex[6], "000000"}));
    EXPECT_EQ(job.Completed(), 0u) << "the mouse is left alone";
}

// A pad effect chosen anew selects only colours it shows, so the pad is sent those alone: a
// one-colour effect sends its one colour whatever the mode had selected before, and a click on
// its only swatch is refused and leaves the pad as it is.
TEST_F(LedApplyTest, APadEffectChosenAnewSendsOnlyTheColoursItShows) {
    struct Row {
        int effect;
        std::uint32_t storedMask;
        std::uint32_t mask;                // after the choice
        std::vector<std::string> colours;  // as the pad decodes them
    };
    const std::string none = "000000";
    const Row rows[] = {
        {1, 0x7F, 0b1, {kHex[0], none, none, none, none, none, none}},
        {1, 0b110, 0b1, {kHex[0], none, none, none, none, none, none}},  // only hidden slots selected
        {3, 0b0100110, 0b0100110, {kHex[1], kHex[2], kHex[5], none, none, none, none}},
    };
    std::size_t nApplied = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "effect " << row.effect << " mask " << row.storedMask);
        Profile& stored = *store->Current();
        GiveColours(stored.pad.ledModes);
        stored.pad.curLedMode = 0;
        stored.pad.ledModes[row.effect].colourMask = row.storedMask;
        stored.pad.ledModes[row.effect].speed = 3;
        Open<CLedPadDlg_Std>();
        PickEffect(row.effect);
        ASSERT_TRUE(padJob.WaitCompleted(++nApplied, 20s));
        const LedMode& mode = store->Current()->pad.ledModes[row.effect];
        EXPECT_EQ(mode.colourMask, row.mask);
        EXPECT_EQ(mode.speed, 3u) << "the effect keeps what the user set for it";
        const std::vector<std::string> sent = State(sim::SimKind::Pad)["colours"];
        EXPECT_EQ(sent, row.colours);
        if (LightControlsOf(LightDevice::Pad, row.effect).nColours != 1) continue;
        // The only swatch shown stays selected: the click is refused and nothing is applied.
        EXPECT_TRUE(page->Swatch(0).IsSelected());
        bool bAsked = false;
        WithUserSteps<int>(
            [&] {
                Click(page->Swatch(0));
                return 0;
            },
            [&](CMsgDlg& msg) { test::Click(msg.GetButton(kMsgFirstButtonId)); }, &bAsked);
        EXPECT_TRUE(bAsked) << "the user is told why";
        EXPECT_TRUE(page->Swatch(0).IsSelected());
        EXPECT_EQ(store->Current()->pad.ledModes[row.effect].colourMask, 1u);
        EXPECT_EQ(State(sim::SimKind::Pad)["colours"].get<std::vector<std::string>>(), row.colours);
    }
}

}  // namespace
}  // namespace pexon::test
