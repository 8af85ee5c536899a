// The pad: its identity check, its defaults and the general report an apply writes, checked
// against bytes worked out by hand, the virtual pad's decoded state and the exchange trace.
#include "device/DevPad.h"
#include "tests/device/DeviceTestSupport.h"

namespace pexon::test {
namespace {

using sim::SimKind;
using Report = std::array<uint8_t, kPadGeneralLength>;

class PadTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        auto driver = std::make_unique<CDrvPad>();
        driver->Init(kNoWindow);
        model = std::make_unique<CDevPad>(40, std::move(driver));
        snapshot.profile.profileId = 0x123456;
        model->LoadDefaults(snapshot.profile);
    }
    // The pad and its driver are closed before their device folder goes.
    void TearDown() override {
        model.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<CDevPad> model;
    ApplySnapshot snapshot;
};

TEST_F(PadTest, DefaultsComeFromTheCatalogue) {
    // Cfg.ini: LedParam=3,2,100,5,0 (mode index, then words 0..3 of that mode).
    const ProfilePad& pad = snapshot.profile.pad;
    EXPECT_EQ(pad.curLedMode, 3u);
    EXPECT_EQ(pad.ledModes[3].speed, 2u);
    EXPECT_EQ(pad.ledModes[3].brightness, 0x100u);
    EXPECT_EQ(pad.ledModes[3].direction, 5u);
    EXPECT_EQ(pad.ledModes[3].option, 0u);
    for (const LedMode& mode : pad.ledModes) {
        EXPECT_EQ(mode.colour[0], 0x0000FFu);
        EXPECT_EQ(mode.colour[4], 0x03C6FAu);
        EXPECT_EQ(mode.colour[6], 0xFFFFFFu);
        EXPECT_EQ(mode.colourMask, 0xFFFFu);
    }

    // An all-zero LedParam keeps the built-in mode 0; an index past the pad's modes too.
    gVar.pad.LedParam[0] = 0;
    gVar.pad.LedParam[1] = 0;
    gVar.pad.LedParam[2] = 0;
    gVar.pad.LedParam[3] = 0;
    Profile p{};
    model->LoadDefaults(p);
    EXPECT_EQ(p.pad.curLedMode, 0u);
    EXPECT_EQ(p.pad.ledModes[0].speed, 2u);
    gVar.pad.LedParam[0] = 11;
    model->LoadDefaults(p);
    EXPECT_EQ(p.pad.curLedMode, 0u);
}

struct FillCase {
    const char* name;
    uint32_t modeIndex;
    uint32_t speed, level, colourMode, mask;
    Report expected;  // bytes 0, 1 stay 0 here
};

TEST_F(PadTest, GeneralReportBytes) {
    const FillCase cases[] = {
        // Default mode 3: effect 4, level 0x100 -> code 4, all seven colours, count 7.
        {"defaults", 3, 2, 0x100, 5, 0xFFFF,
         {0, 0, 0x04, 0x42, 0x07, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x80, 0x00, 0xff,
          0xfa, 0xc6, 0x03, 0xfa, 0x03, 0x6a, 0xff, 0xff, 0xff}},
        // The last mode is effect 0; only the low 4 bits of the parameter; colours 1 and 3.
        {"last mode", 10, 0x1F, 0x20, 6, 0x0005,
         {0, 0, 0x00, 0x1F, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00}},
        // Effect 1 with colour mode 6 marks byte 4 with 0x80; no colours enabled.
        {"effect 1 rotating", 0, 3, 0x50, 6, 0, {0, 0, 0x01, 0x23, 0x80}},
        // Effect 3 with another colour mode: byte 4 is 0; bits above the 7 colours ignored.
        {"effect 3", 2, 0, 0x70, 5, 0xFF80, {0, 0, 0x03, 0x30, 0x00}},
        // Effect 4 with two colours: the count follows the enable bits.
        {"effect 4 two colours", 3, 1, 0x33, 0, 0x0042,
         {0, 0, 0x04, 0x41, 0x02, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProfilePad pad = snapshot.profile.pad;
        pad.curLedMode = c.modeIndex;
        LedMode& mode = pad.ledModes[c.modeIndex];
        mode.speed = c.speed;
        mode.brightness = c.level;
        mode.direction = c.colourMode;
        mode.colourMask = c.mask;
        Report report;
        report.fill(0xEE);
        report[0] = 0;
        report[1] = 0;
        ASSERT_TRUE(FillPadGeneral(pad, report));
        EXPECT_EQ(report, c.expected);
    }
    ProfilePad bad = snapshot.profile.pad;
    bad.curLedMode = 11;
    Report report{};
    EXPECT_FALSE(FillPadGeneral(bad, report));
}

TEST_F(PadTest, ApplyWritesTheReportAndPostsProgress) {
    const std::filesystem::path trace = m_folder / "trace.txt";
    ::setenv("PEXON_HID_TRACE", trace.c_str(), 1);
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    m_windows.progressOpen = true;
    ClearRecords();

    EXPECT_EQ(model->ApplySetting(snapshot, RecordingWindows::kProgress, WM_APPLY_PROGRESS, 0), 1);

    const nlohmann::json state = State(SimKind::Pad);
    EXPECT_EQ(state["identity"], "5650");
    EXPECT_EQ(state["effect"], 4);
    EXPECT_EQ(state["level"], 4);
    EXPECT_EQ(state["parameter"], 2);
    EXPECT_EQ(state["colourInfo"], 7);
    EXPECT_EQ(state["colours"], nlohmann::json({"ff0000", "0000ff", "00ff00", "8000ff", "fac603", "fa036a", "ffffff"}));

    const std::string lines = ReadText(trace);
    EXPECT_NE(lines.find("1209:0003 SET 30 5650044207ff00000000ff00ff008000fffac603fa036affffff\n"), std::string::npos)
        << lines;

    std::vector<uintptr_t> percents;
    for (const PostedMessage& p : m_windows.Posts()) {
        EXPECT_EQ(p.hWnd, RecordingWindows::kProgress.value);
        EXPECT_EQ(p.msg, WM_APPLY_PROGRESS);
        percents.push_back(p.wParam);
    }
    EXPECT_EQ(percents, (std::vector<uintptr_t>{20, 80, 100}));
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{20, 500}));
    EXPECT_TRUE(Logged("Apply_PAD_STD"));
    EXPECT_TRUE(Logged("General(Save):-------------"));
    EXPECT_FALSE(Logged("hWnd=0"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PadTest, ApplyWithoutProgressWindowPostsNothing) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, APPLY_GENERAL), 1);
    EXPECT_TRUE(Logged("hWnd=0"));
    EXPECT_TRUE(m_windows.Posts().empty());
}

TEST_F(PadTest, RefusesWhatItCannotWrite) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    // Another pad family value: nothing happens.
    gVar.PadFw = 41;
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 0);
    EXPECT_FALSE(Logged("Apply_PAD_STD"));
    gVar.PadFw = 40;
    // A free profile slot.
    ApplySnapshot empty;
    EXPECT_EQ(model->ApplySetting(empty, kNoWindow, WM_APPLY_PROGRESS, 0), 0);
    // A damaged mode index: refused, nothing written, no crash.
    snapshot.profile.pad.curLedMode = 200;
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 0);
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);  // the virtual pad's factory mode
}

TEST_F(PadTest, IdentityMismatch) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    gVar.pad.PSD[0] = 0x12;
    gVar.pad.PSD[1] = 0x34;
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: Pad Psd unmatch: dev=5650, cfg=1234"}));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);

    // FindDev refuses the pad and closes it.
    EXPECT_EQ(model->GetDrv()->FindDev(), 0);
    EXPECT_EQ(model->GetDrv()->GetHandle(), nullptr);
    EXPECT_TRUE(Logged("Pad Pd Error: 5650, 1234"));
    EXPECT_EQ(Boxes().back(), "Warning: Pad Pd Error: 5650, 1234");

    // A zero byte turns both checks off.
    gVar.pad.PSD[1] = 0;
    EXPECT_EQ(model->GetDrv()->FindDev(), 1);
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 1);
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
}

TEST_F(PadTest, GoWithNoDevCarriesOnWithoutThePad) {
    // Not connected: the read and the write fail after their tries, the apply still ends.
    gVar.GoWithNoDev = 1;
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 1);
    EXPECT_TRUE(LoggedStartingWith("Get general data error, err=0x"));
    EXPECT_TRUE(LoggedStartingWith("Set general data error, err=0x"));
    gVar.GoWithNoDev = 0;
    EXPECT_EQ(model->ApplySetting(snapshot, kNoWindow, WM_APPLY_PROGRESS, 0), 0);
}

}  // namespace
}  // namespace pexon::test
