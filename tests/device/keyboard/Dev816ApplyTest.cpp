// CDev816 end to end: profiles applied to the virtual keyboard (loaded like the real HID
// library), checked through the keyboard's own decoded state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "catalogue/GlobalVars.h"
#include "device/Dev816.h"
#include "hidport/sim/SimControl.h"
#include "tests/device/keyboard/KbTestSupport.h"
#include "tests/support/VirtualDevices.h"

namespace pexon {
namespace {

using namespace kbtest;

// A progress window that records what it is sent.
class RecordingWindows : public WindowSystem {
public:
    // Keeps the wParam of each WM_APPLY_PROGRESS posted to kProgress as a percent, in arrival
    // order. It returns true only for kProgress, so a post to any other handle is reported as
    // failed. The lock keeps concurrent posts from corrupting percents.
    bool PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) override {
        std::lock_guard lock(m_lock);
        if (hWnd == kProgress && msg == WM_APPLY_PROGRESS) percents.push_back(int(wParam));
        return hWnd == kProgress;
    }
    // No message gets an answer other than 0, and no window is ever found by title, so the apply
    // can only reach the progress window through its handle.
    std::intptr_t SendMessage(HWND, std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    HWND FindWindowByTitle(std::u16string_view) override { return kNoWindow; }
    bool IsWindow(HWND hWnd) override { return hWnd == kProgress; }

    // The only handle this window system treats as a live window; IsWindow and PostMessage both
    // test against it.
    static constexpr HWND kProgress{77};
    std::vector<int> percents;

private:
    std::mutex m_lock;
};

class Dev816ApplyTest : public ::testing::Test {
protected:
    // The order matters. The virtual devices must point at the temp folder before CSimControl and
    // CDrv816 are created, so the driver loads the simulated library. The catalogue and hwParam
    // are saved before they are overwritten so TearDown can put them back. The sleep handler is
    // swapped before the driver runs, so every pause is recorded and none is slept.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pexon-kb-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place inside pattern's buffer and returns null on
        // failure, so pattern holds the real folder name only after this check passes.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        test::UseVirtualDevices(m_folder, HIDPORT_SIM_LIBRARY);
        m_control = std::make_unique<sim::CSimControl>(m_folder);
        // The control calls report success as an empty string; Reset puts the simulated keyboard
        // back to a blank state for each test.
        ASSERT_EQ(m_control->Reset(sim::SimKind::Keyboard), "");

        m_savedCatalogue = std::make_unique<CatalogueVars>(gVar);
        m_savedHw = hwParam;
        // Assigning through a CatalogueVars reference replaces only that part of gVar with
        // defaults. The rest of gVar keeps its values, and SetUpCatalogue then fills the keyboard
        // fields.
        static_cast<CatalogueVars&>(gVar) = *std::make_unique<CatalogueVars>();
        SetUpCatalogue();
        m_previousSleep = SetSleepHandler([this](unsigned ms) { pauses.push_back(ms); });

        auto driver = std::make_unique<CDrv816>();
        // Init and FindDev return 1 on success; the device takes ownership of the driver
        // afterwards.
        ASSERT_EQ(driver->Init(kNoWindow), 1);
        ASSERT_EQ(driver->FindDev(), 1);
        m_dev = std::make_unique<CDev816>(std::move(driver));

        // MakeProfile calls m_dev->LoadDefaults, so both profiles can only be built after m_dev
        // exists.
        first = MakeProfile(0x1001);
        second = MakeProfile(0x1002);
    }
    // Undoes SetUp in reverse. The device is dropped first, while the recording sleep handler and
    // the catalogue are still in place. The environment variable is cleared and the folder deleted
    // last.
    void TearDown() override {
        m_dev.reset();
        SetSleepHandler(m_previousSleep);
        SetWindowSystem(nullptr);
        static_cast<CatalogueVars&>(gVar) = *m_savedCatalogue;
        hwParam = m_savedHw;
        ::unsetenv("PEXON_SIM_DIR");
        std::filesystem::remove_all(m_folder);
    }

    // A small keyboard: A at 0, B at 5 with Fn slot 2 (volume up), C at 7, Delete at 10.
    void SetUpCatalogue() {
        gVar.kb.VID = 0x1209;
        gVar.kb.PID = 0x0002;
        gVar.kb.EffectNum = 14;
        gVar.kb.GaoshouAddr = 172;
        gVar.kb.GaoshouGroupNum = 5;
        // Every catalogue key starts with no matrix position and no Fn slot, so only the four
        // entries placed below take part in the apply.
        for (KeyEntry& k : gVar.kb.keys) k.nMatrixIndex = -1, k.nFnSlot = -1;
        // Entry e gets the key with its matrix position and Fn slot, and the LED list gets the
        // same key at index e with the LED number in nMatrixIndex.
        auto place = [](size_t e, const KeyEntry& key, int32_t matrix, int32_t slot, int32_t led) {
            gVar.kb.keys[e] = key;
            gVar.kb.keys[e].nMatrixIndex = matrix;
            gVar.kb.keys[e].nFnSlot = slot;
            gVar.kb.leds[e] = key;
            gVar.kb.leds[e].nMatrixIndex = led;
        };
        place(0, Key('A'), 0, -1, 35);
        KeyEntry b = Key('B');
        // B's Fn half is media 38. The full apply expects it in the Fn combination table at slot 2
        // as usage 0xE9, while B's own usage 5 goes to the Fn single table.
        SetFn(b, Function(kKindMedia, 38));
        place(1, b, 5, 2, 50);
        place(2, Key('C'), 7, -1, 51);
        place(3, Key(46), 10, -1, 52);
        // Only the first four key and LED entries count.
        gVar.kb.nKeyCount = 4;
        gVar.kb.nLedCount = 4;
        // 128-byte macro buffers with 64 slots, the sizes the apply reads from hwParam.
        hwParam.nMacroBufferSize = 128;
        hwParam.nMacroSlots = 64;
    }

    // Sets the magic number and the id before the device fills in the defaults; an id is what
    // ApplySetting needs, see ProfileWithoutIdIsRefused.
    std::unique_ptr<Profile> MakeProfile(uint32_t id) {
        auto p = std::make_unique<Profile>();
        p->dwMagicNumber = kProfileMagic;
        p->profileId = id;
        m_dev->LoadDefaults(*p);
        return p;
    }

    // Copies the profile to apply and each listed profile in list order. The tests expect the
    // on-board profile index to follow that order: applying second, listed at index 1, makes
    // activeProfile 1.
    static std::unique_ptr<ApplySnapshot> Snapshot(const Profile& current, std::initializer_list<const Profile*> list) {
        auto snap = std::make_unique<ApplySnapshot>();
        snap->profile = current;
        for (const Profile* p : list) snap->listHead.push_back(*p);
        return snap;
    }

    // On a failed query the EXPECT records the failure, and the null "state" member of the empty
    // json is returned.
    nlohmann::json State() {
        nlohmann::json state;
        EXPECT_EQ(m_control->State(sim::SimKind::Keyboard, state), "");
        return state["state"];
    }

    std::filesystem::path m_folder;
    std::unique_ptr<sim::CSimControl> m_control;
    std::unique_ptr<CatalogueVars> m_savedCatalogue;
    HwParam m_savedHw;
    SleepHandler m_previousSleep;
    std::unique_ptr<CDev816> m_dev;
    std::unique_ptr<Profile> first, second;
    std::vector<unsigned> pauses;
};

TEST_F(Dev816ApplyTest, FullApplyLeavesTheKeyboardAsTheProfilesAsk) {
    first->kb.curLedMode = 3;
    second->kb.curLedMode = 12;  // the game-group effect
    second->kb.curGameGroup = 1;
    second->kb.ledModes[12].colour[0] = MakeRgb(0, 255, 0);
    second->kb.groupColours[0][0] = MakeRgb(255, 0, 0);
    second->kb.groupColours[4][5] = MakeRgb(0, 0, 255);
    // Key C, at matrix 7, now runs macro 0x77 instead of its letter.
    second->kb.keys[2] = MacroKey(0x77);

    auto snap = Snapshot(*second, {first.get(), second.get()});
    // Loop mode 1 and 3 loops. The first event's 1 ms delay and the second's 2 ms come back as 128
    // and 3, as the macro checks below show.
    snap->macros.Add(MakeMacro(0x77, 1, {{'A', 1, 128}, {'A', 0, 2}}, 3));

    RecordingWindows windows;
    SetWindowSystem(&windows);
    CaptureLogAndBoxes capture;
    // ApplySetting returns 1 on success; the flags are passed as a raw mask here.
    ASSERT_EQ(m_dev->ApplySetting(*snap, RecordingWindows::kProgress, WM_APPLY_PROGRESS, 0x8007), 1);

    const nlohmann::json s = State();
    EXPECT_EQ(s["activeProfile"], 1);
    EXPECT_EQ(s["profiles"][0]["effect"], 4);
    EXPECT_EQ(s["profiles"][0]["speed"], 4);
    EXPECT_EQ(s["profiles"][1]["effect"], 0x12);
    EXPECT_EQ(s["profiles"][1]["colours"][12], "00ff00");
    EXPECT_EQ(s["profiles"][1]["colours"][0], "ff0000");
    EXPECT_EQ(s["profiles"][1]["extraColours"][1], "ff0000");

    // Worked codes: 'A' at matrix 0 is usage 4, and Delete (VK 46) at matrix 10 is 0x4C.
    EXPECT_EQ(s["keys"]["0"]["usage"], 4);
    EXPECT_EQ(s["keys"]["5"]["type"], "fn-slot");
    EXPECT_EQ(s["keys"]["5"]["slot"], 2);
    EXPECT_EQ(s["fnSingle"]["2"]["usage"], 5);
    EXPECT_EQ(s["fnCombo"]["2"]["usage"], 0xE9);
    EXPECT_EQ(s["keys"]["7"]["type"], "macro");
    EXPECT_EQ(s["keys"]["7"]["buffer"], 1);
    EXPECT_EQ(s["keys"]["7"]["loopMode"], 1);
    EXPECT_EQ(s["keys"]["10"]["usage"], 0x4C);
    const nlohmann::json macro = s["macros"]["1"];
    EXPECT_EQ(macro["loops"], 3);
    ASSERT_EQ(macro["events"].size(), 2u);
    EXPECT_EQ(macro["events"][0]["delayMs"], 128);
    EXPECT_EQ(macro["events"][1]["down"], false);
    EXPECT_EQ(macro["events"][1]["delayMs"], 3);

    const nlohmann::json set0 = s["gameGroups"][0]["leds"];
    // The key at matrix 0 lights LED 35, and 35, 57 and 100 light together, so colour set 0 has
    // three red LEDs.
    EXPECT_EQ(set0, (nlohmann::json{{"35", "ff0000"}, {"57", "ff0000"}, {"100", "ff0000"}}));
    EXPECT_EQ(s["gameGroups"][2]["leds"]["50"], "0000ff");

    // Three progress posts reach the window, ending at 100.
    EXPECT_EQ(windows.percents, (std::vector<int>{20, 40, 100}));
    // Answer, first write, two LED pages, one macro page, matrix, final write, progress end.
    EXPECT_EQ(pauses, (std::vector<unsigned>{10, 20, 15, 15, 15, 10, 10, 500, 20}));
    EXPECT_TRUE(capture.Logged("Macro(0xCC):"));
    // Buffer numbers are handed out for one apply only and are back at zero afterwards.
    for (const MacroRecord& m : snap->macros) EXPECT_EQ(m.dwBufferId, 0u);
}

// Macros run only by a gesture key or by a key's Fn layer reach the snapshot, get their own
// buffers and their key words point at them.
TEST_F(Dev816ApplyTest, GestureAndFnLayerMacrosAreWrittenWithTheirKeyWords) {
    // Key B (matrix 5, Fn slot 2) runs macro 0x91 on its Fn layer; gesture 3 (matrix 20) runs
    // 0x92. Neither macro is used anywhere else; 0x93 is used by nothing.
    SetFn(second->kb.keys[1], MacroKey(0x91));
    // The gesture key needs its own matrix position; 20 lies inside the matrix.
    second->kb.gestures[3] = MacroKey(0x92);
    second->kb.gestures[3].nMatrixIndex = 20;
    MacroList library;
    library.Add(MakeMacro(0x93, 0, {{'Q', 1, 10}, {'Q', 0, 10}}));
    library.Add(MakeMacro(0x91, 0, {{'F', 1, 40}, {'F', 0, 5}}, 2));
    library.Add(MakeMacro(0x92, 2, {{'G', 1, 50}, {'G', 0, 6}}, 7));

    CaptureLogAndBoxes capture;
    auto snap = MakeApplySnapshot(second.get(), {first.get(), second.get()}, library);
    // MakeApplySnapshot keeps only the macros something uses, so 0x93 is left out of the two.
    EXPECT_EQ(snap->macros.Count(), 2u);
    // Only the keys are written, with no progress window.
    ASSERT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, APPLY_KEYS), 1);

    const nlohmann::json s = State();
    // The gesture key comes first in the macro-key walk, the Fn layer after it.
    EXPECT_EQ(s["keys"]["20"]["type"], "macro");
    EXPECT_EQ(s["keys"]["20"]["buffer"], 1);
    EXPECT_EQ(s["keys"]["20"]["loopMode"], 2);
    EXPECT_EQ(s["keys"]["5"]["type"], "fn-slot");
    EXPECT_EQ(s["fnSingle"]["2"]["usage"], 5);
    EXPECT_EQ(s["fnCombo"]["2"]["type"], "macro");
    EXPECT_EQ(s["fnCombo"]["2"]["buffer"], 2);
    EXPECT_EQ(s["fnCombo"]["2"]["loopMode"], 0);
    const nlohmann::json gesture = s["macros"]["1"];
    EXPECT_EQ(gesture["loops"], 7);
    ASSERT_EQ(gesture["events"].size(), 2u);
    EXPECT_EQ(gesture["events"][0]["delayMs"], 50);
    // G is usage 0x0A, next to F at 0x09.
    EXPECT_EQ(gesture["events"][0]["key"], 0x0A);  // G
    const nlohmann::json fn = s["macros"]["2"];
    EXPECT_EQ(fn["loops"], 2);
    ASSERT_EQ(fn["events"].size(), 2u);
    EXPECT_EQ(fn["events"][0]["delayMs"], 40);
    EXPECT_EQ(fn["events"][0]["key"], 0x09);  // F
    // Neither macro went missing, and no warning box was shown.
    EXPECT_FALSE(capture.Logged("Set To Macro NULL"));
    EXPECT_TRUE(capture.Logged("Key[1][3] Set To Macro"));
    EXPECT_TRUE(capture.Logged("Key[2][1] Set To Macro"));
    EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(Dev816ApplyTest, ActiveOnboardProfileFollowsTheProfileAppliedAndAReset) {
    struct Case {
        bool applySecond;
        bool reset;
        int active;
    };
    // The cases run one after another on the same device, so each apply starts from the state the
    // previous one left. A pending reset makes profile 0 active even when second is applied.
    for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}}) {
        auto snap = Snapshot(c.applySecond ? *second : *first, {first.get(), second.get()});
        m_dev->resetPending = c.reset ? 1 : 0;
        ASSERT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, APPLY_GENERAL), 1);
        EXPECT_EQ(State()["activeProfile"], c.active) << c.applySecond << c.reset;
        // The apply clears resetPending whether or not it was set.
        EXPECT_EQ(m_dev->resetPending.load(), 0);
    }
}

TEST_F(Dev816ApplyTest, WithOneProfileTheKeyboardTakesEverythingFromIt) {
    first->kb.curLedMode = 12;
    first->kb.curGameGroup = 4;
    first->kb.keys[0] = Key('Z');
    first->kb.groupColours[6][0] = MakeRgb(1, 2, 3);
    auto snap = Snapshot(*first, {first.get()});
    // With a single listed profile, both on-board profiles take its lighting, so both get effect
    // 0x11.
    ASSERT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, 0x7), 1);

    const nlohmann::json s = State();
    EXPECT_EQ(s["activeProfile"], 0);
    EXPECT_EQ(s["profiles"][0]["effect"], 0x11);
    EXPECT_EQ(s["profiles"][1]["effect"], 0x11);
    // Z is usage 0x1D.
    EXPECT_EQ(s["keys"]["0"]["usage"], 0x1D);
    // Game-group set 6 of the key at matrix 0 shows up at LED 35 of game group 3.
    EXPECT_EQ(s["gameGroups"][3]["leds"]["35"], "010203");
}

// A keys-only or a game-group-only apply writes no lighting: each on-board profile keeps the
// effect, brightness and speed the last full apply gave it.
TEST_F(Dev816ApplyTest, AnApplyWithoutTheLightingLeavesTheOnboardLightingAsItWas) {
    first->kb.curLedMode = 3;
    first->kb.ledModes[3].brightness = 3;
    first->kb.ledModes[3].speed = 4;
    second->kb.curLedMode = 1;
    second->kb.ledModes[1].brightness = 2;
    second->kb.ledModes[1].speed = 5;
    auto snap = Snapshot(*second, {first.get(), second.get()});
    // This first apply writes the lighting that the later applies must leave alone.
    ASSERT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, APPLY_GENERAL), 1);
    const nlohmann::json lit = State()["profiles"];
    ASSERT_EQ(lit[0]["brightness"], 3);
    ASSERT_EQ(lit[0]["speed"], 4);
    ASSERT_EQ(lit[1]["speed"], 5);

    second->kb.keys[0] = Key('Z');
    // Each later apply writes only the keys or only the game-group colours; the per-profile
    // lighting must still equal what the first apply left.
    for (const uint32_t flags : {uint32_t(APPLY_KEYS), uint32_t(APPLY_LEDMATRIX)}) {
        SCOPED_TRACE(flags);
        snap = Snapshot(*second, {first.get(), second.get()});
        ASSERT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, flags), 1);
        const nlohmann::json s = State();
        EXPECT_EQ(s["profiles"], lit);
        EXPECT_EQ(s["activeProfile"], 1);
    }
    // The key change from the keys-only apply did reach the device.
    EXPECT_EQ(State()["keys"]["0"]["usage"], 0x1D) << "the keys were written";
}

TEST_F(Dev816ApplyTest, ADeviceThatDoesNotAnswerFailsTheApply) {
    // The simulated keyboard fails its next six requests: three tries each of two commands, per
    // the pause list below.
    ASSERT_EQ(m_control->FailNext(sim::SimKind::Keyboard, 6), "");
    auto snap = Snapshot(*second, {first.get(), second.get()});
    CaptureLogAndBoxes capture;
    EXPECT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, 0x7), 0);
    EXPECT_TRUE(capture.Logged("GetProfile error, err=0x"));
    EXPECT_TRUE(capture.Logged("ApplySetting: hWnd=0"));
    // Three tries of the access command and of the request, then the closing pause.
    EXPECT_EQ(pauses, (std::vector<unsigned>{200, 200, 200, 200, 200, 200, 20}));
    // Nothing reached the key table once the read failed.
    EXPECT_EQ(State()["keys"], nlohmann::json::object());
}

TEST_F(Dev816ApplyTest, WithGoWithNoDevEveryFailureIsLoggedAndTheApplyGoesOn) {
    // With GoWithNoDev set, a failing step is logged and the apply carries on to return 1. The 100
    // queued failures cover every request, so every step named below fails.
    gVar.GoWithNoDev = 1;
    second->kb.curLedMode = 12;
    ASSERT_EQ(m_control->FailNext(sim::SimKind::Keyboard, 100), "");
    auto snap = Snapshot(*second, {first.get(), second.get()});
    CaptureLogAndBoxes capture;
    EXPECT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, 0x7), 1);
    for (const char* line : {"GetProfile error, err=0x", "SetLedMatrix(0xAC), err=0x", "SetLedMatrix(0xB0), err=0x",
                             "SetKeyMatrix error, err=0x", "SetProfile error, err=0x"})
        EXPECT_TRUE(capture.Logged(line)) << line;
}

TEST_F(Dev816ApplyTest, ProfileWithoutIdIsRefused) {
    // A default snapshot has no profile id, so the apply returns 0 before it pauses even once.
    auto snap = std::make_unique<ApplySnapshot>();
    EXPECT_EQ(m_dev->ApplySetting(*snap, kNoWindow, WM_APPLY_PROGRESS, 0x7), 0);
    EXPECT_TRUE(pauses.empty());
}

}  // namespace
}  // namespace pexon
