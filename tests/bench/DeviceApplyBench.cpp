// A full apply of each family against its virtual device with the program's real pauses,
// reported as the ratio of its time to the pauses the device timing demands: 1.00 means no
// cost beyond the pauses; the target is at most 1.05. The pad's pauses are fixed (20 ms before
// the write, 500 ms after the last progress step); for the mouse and the keyboard the pauses
// the apply asked for are counted as it runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/Dev816.h"
#include "device/Dev8832.h"
#include "device/DevPad.h"
#include "platform/PlainBox.h"

namespace {

using namespace pexon;

constexpr double kPadPausesSeconds = (20 + 500) / 1000.0;

struct SimFolder {
    SimFolder() {
        // In memory, as where a desktop keeps the virtual devices by default ($XDG_RUNTIME_DIR):
        // on a disk, the renames of their state files add the disk's noise to the measure.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pexon-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
        ::setenv("PEXON_SIM_DIR", path.c_str(), 1);
        ::setenv("PEXON_HIDPORT", HIDPORT_SIM_LIBRARY, 1);
    }
    ~SimFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// Real pauses, added up.
std::atomic<unsigned> gPausedMs{0};
std::atomic<unsigned> gPauses{0};

void CountingSleep(unsigned ms) {
    gPausedMs += ms;
    ++gPauses;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<CHidDev> MakeModel(int family) {
    switch (family) {
        case 0: {
            auto driver = std::make_unique<CDrv8832>();
            driver->Init(kNoWindow);
            return std::make_unique<CDev8832>(gVar.MsFw, std::move(driver));
        }
        case 1: {
            auto driver = std::make_unique<CDrv816>();
            driver->Init(kNoWindow);
            return std::make_unique<CDev816>(std::move(driver));
        }
        default: {
            auto driver = std::make_unique<CDrvPad>();
            driver->Init(kNoWindow);
            return std::make_unique<CDevPad>(kPadFamilyStd, std::move(driver));
        }
    }
}

// state.range(0): 0 mouse, 1 keyboard, 2 pad.
void BM_FullApply(benchmark::State& state) {
    SimFolder folder;
    SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
    gVar.ProgramFolder = PEXON_TEST_DATA;
    if (DataInit() != 1) {
        state.SkipWithError("the reference catalogue could not be read");
        return;
    }
    const int family = static_cast<int>(state.range(0));
    std::unique_ptr<CHidDev> model = MakeModel(family);
    if (model->GetDrv()->FindDev() != 1) {
        state.SkipWithError("the virtual device was not found");
        return;
    }
    Profile profile{};
    profile.profileId = 1;
    model->LoadDefaults(profile);
    const uint32_t flags = family == 0 ? 0x800F : 0x8007;  // what the Apply button asks

    SetSleepHandler(&CountingSleep);
    gPausedMs = 0;
    gPauses = 0;
    double total = 0;
    for (auto _ : state) {
        auto snapshot = MakeApplySnapshot(&profile, {&profile, &profile}, MacroList{});
        const auto start = std::chrono::steady_clock::now();
        const int result = model->ApplySetting(*snapshot, kNoWindow, WM_APPLY_PROGRESS, flags);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 1) {
            state.SkipWithError("the apply failed");
            break;
        }
    }
    SetSleepHandler({});
    const double iterations = static_cast<double>(state.iterations());
    const double paused = family == 2 ? kPadPausesSeconds * iterations : gPausedMs.load() / 1000.0;
    state.counters["pauses_ms"] = paused * 1000.0 / iterations;
    state.counters["pauses"] = gPauses.load() / iterations;
    state.counters["ratio_to_pauses"] = paused > 0 ? total / paused : 0.0;
    SetPlainBoxHandler({});
}
BENCHMARK(BM_FullApply)->ArgName("family")->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
