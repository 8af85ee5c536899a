// pexonctl devices | apply | watch: the device layer from the command line, through the same
// drivers, models and apply path as the program.
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "cli/Commands.h"
#include "cli/CoreSetup.h"
#include "cli/NumberArg.h"
#include "device/ApplyWorker.h"
#include "device/DeviceEvents.h"
#include "device/FamilyModels.h"
#include "macro/MacroLibrary.h"
#include "platform/Text.h"
#include "profiles/ProfileStore.h"

namespace pexon::cli {

namespace {

using json = nlohmann::json;

constexpr const char* kApplyUsage =
    "usage: pexonctl apply [--profile ID] [--family mouse|keyboard|pad|all] [--flags FLAGS]\n"
    "  ID: the profile (decimal or 0x hexadecimal); default the current profile\n"
    "  FLAGS: a number (0x7) or names joined by commas: keys,general,ledmatrix,system;\n"
    "         default all parts of the family\n";
constexpr const char* kWatchUsage = "usage: pexonctl watch [--count N]\n";

std::optional<uint32_t> ParseFlags(const std::string& text) {
    if (auto number = ParseNumberArg(text)) return number;
    uint32_t flags = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        if (name == "keys") flags |= APPLY_KEYS;
        else if (name == "general") flags |= APPLY_GENERAL;
        else if (name == "ledmatrix") flags |= APPLY_LEDMATRIX;
        else if (name == "system") flags |= APPLY_SYSTEM;
        else return std::nullopt;
        start = comma + 1;
    }
    return flags;
}

struct FamilyInfo {
    DeviceFamily family;
    int firmware;
    uint16_t vid;
    uint16_t pid;
};

// The families the catalogue configures, in the program's order.
std::vector<FamilyInfo> ConfiguredFamilies() {
    std::vector<FamilyInfo> families;
    if (gVar.MsFw != 0) families.push_back({DeviceFamily::Mouse, gVar.MsFw, gVar.ms.VID, gVar.ms.PID});
    if (gVar.KbFw != 0) families.push_back({DeviceFamily::Keyboard, gVar.KbFw, gVar.kb.VID, gVar.kb.PID});
    if (gVar.PadFw != 0) families.push_back({DeviceFamily::Pad, gVar.PadFw, gVar.pad.VID, gVar.pad.PID});
    return families;
}

// The family's model with its driver, which has loaded the library and sends its
// notifications (mouse) to `window`; null for a firmware value the program has no model for.
std::unique_ptr<CHidDev> MakeModel(const FamilyInfo& info, HWND window) {
    auto model = MakeFamilyModel({info.family, info.firmware}, window);
    if (!model) {
        std::fprintf(stderr, "pexonctl: the catalogue's firmware %d is no %s the program knows\n", info.firmware,
                     FamilyName(info.family));
    }
    return model;
}

std::string Hex4(uint16_t value) { return FormatUtf8("%04x", value); }

int Devices() {
    const HidportApi* api = LoadHidport();
    json list = json::array();
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        auto model = MakeModel(info, kNoWindow);
        const bool found = api != nullptr && model && model->GetDrv()->FindDev() == 1;
        list.push_back({{"family", FamilyName(info.family)},
                        {"firmware", info.firmware},
                        {"vid", Hex4(info.vid)},
                        {"pid", Hex4(info.pid)},
                        {"found", found}});
    }
    json out = {{"library", api && api->HidBackendName ? api->HidBackendName() : nullptr}, {"devices", list}};
    std::printf("%s\n", out.dump(2).c_str());
    if (api == nullptr) {
        std::fputs("pexonctl: the HID library could not be loaded\n", stderr);
        return 1;
    }
    return 0;
}

uint32_t DefaultFlags(DeviceFamily family) {
    return family == DeviceFamily::Mouse ? APPLY_KEYS | APPLY_GENERAL | APPLY_LEDMATRIX | APPLY_SYSTEM
                                         : APPLY_KEYS | APPLY_GENERAL | APPLY_LEDMATRIX;
}

class QuietMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str()); }
    bool ConfirmMsg(std::u16string_view) override { return false; }
};

int Apply(const Args& args) {
    std::optional<uint32_t> profileId;
    std::string familyName = "all";
    std::optional<uint32_t> flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--profile" && hasValue) {
            profileId = ParseNumberArg(args[++i]);
            if (!profileId) return std::fputs(kApplyUsage, stderr), 2;
        } else if (args[i] == "--family" && hasValue) {
            familyName = args[++i];
        } else if (args[i] == "--flags" && hasValue) {
            flags = ParseFlags(args[++i]);
            if (!flags) return std::fputs(kApplyUsage, stderr), 2;
        } else {
            return std::fputs(kApplyUsage, stderr), 2;
        }
    }
    if (familyName != "all" && familyName != "mouse" && familyName != "keyboard" && familyName != "pad") {
        return std::fputs(kApplyUsage, stderr), 2;
    }
    if (!SetUpCore()) return 1;

    // The profiles as the program opens them; first profiles made for a fresh folder are kept.
    CProfileStore store(gVar.DataFolder);
    if (store.OpenAtStartUp()) {
        if (!store.SaveProfiles()) std::fputs("pexonctl: the profiles could not be stored\n", stderr);
        store.WriteCurrentId();
    }
    const Profile* profile = profileId ? store.FindById(*profileId) : store.Current();
    if (profile == nullptr) {
        std::fputs(profileId ? "pexonctl: no profile with that id\n" : "pexonctl: there is no profile to apply\n", stderr);
        return 1;
    }

    MacroList macros;
    QuietMessages messages;
    CMacroLibrary library(macros, messages);
    library.Load();
    std::vector<const Profile*> list;
    for (const auto& p : store.Profiles()) list.push_back(p.get());

    bool any = false;
    bool ok = true;
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        if (familyName != "all" && familyName != FamilyName(info.family)) continue;
        any = true;
        auto model = MakeModel(info, kNoWindow);
        if (!model) {
            ok = false;
            continue;
        }
        model->GetDrv()->FindDev();
        auto snapshot = MakeApplySnapshot(profile, list, macros);
        const ApplyOutcome outcome = RunApply(*model, flags.value_or(DefaultFlags(info.family)), *snapshot);
        const char* text = outcome == ApplyOutcome::Applied ? "applied" : outcome == ApplyOutcome::NoDevice ? "no device" : "failed";
        std::printf("%s: %s\n", FamilyName(info.family), text);
        ok = ok && outcome == ApplyOutcome::Applied;
    }
    if (!any) {
        std::fprintf(stderr, "pexonctl: the catalogue configures no %s\n", familyName.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}

// The one window of the command-line tool: device callbacks and the mouse's notifications
// are posted to it and handled in order on the main thread.
class WatchWindow : public WindowSystem {
public:
    static constexpr HWND kHandle{1};

    struct Event {
        uint32_t msg;
        uintptr_t wParam;
        std::u16string deviceName;
    };

    bool PostMessage(HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t) override {
        if (hWnd != kHandle) return false;
        Push({msg, wParam, {}});
        return true;
    }
    intptr_t SendMessage(HWND, uint32_t, uintptr_t, intptr_t) override { return 0; }
    HWND FindWindowByTitle(std::u16string_view) override { return kNoWindow; }
    bool IsWindow(HWND hWnd) override { return hWnd == kHandle; }

    void Push(Event event) {
        {
            std::lock_guard lock(m_lock);
            m_events.push_back(std::move(event));
        }
        m_ready.notify_one();
    }
    std::optional<Event> Take(std::chrono::milliseconds wait) {
        std::unique_lock lock(m_lock);
        if (!m_ready.wait_for(lock, wait, [this] { return !m_events.empty(); })) return std::nullopt;
        Event event = std::move(m_events.front());
        m_events.pop_front();
        return event;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Event> m_events;
};

volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) { gInterrupted = 1; }

void OnDeviceCallback(int32_t event, const char16_t* deviceName, void* context) {
    static_cast<WatchWindow*>(context)->Push(
        {WM_DEVICECHANGE, static_cast<uintptr_t>(static_cast<uint32_t>(event)), deviceName ? deviceName : u""});
}

std::string NoticeLine(const DeviceBehavior& b) {
    std::string line = "notice " + Utf16ToUtf8(b.title);
    for (const std::u16string* t : {&b.text1, &b.text2, &b.text3}) {
        if (!t->empty()) line += " | " + Utf16ToUtf8(*t);
    }
    if (b.switchKeyMode) line += FormatUtf8(" (key mode %d)", b.keyMode + 1);
    return line;
}

int Watch(const Args& args) {
    std::optional<uint32_t> count;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--count" && i + 1 < args.size() && (count = ParseNumberArg(args[i + 1]))) {
            ++i;
        } else {
            return std::fputs(kWatchUsage, stderr), 2;
        }
    }
    if (!SetUpCore()) return 1;
    const HidportApi* api = LoadHidport();
    if (api == nullptr) {
        std::fputs("pexonctl: the HID library could not be loaded\n", stderr);
        return 1;
    }

    WatchWindow window;
    WindowSystem* previous = SetWindowSystem(&window);
    CProfileStore store(gVar.DataFolder);
    store.OpenAtStartUp();
    const Profile* profile = store.Current();

    // Each driver lives in a model, as in the program; the mouse's model answers whether the
    // mouse is connected when a notification comes.
    std::vector<std::unique_ptr<CHidDev>> models;
    DeviceDrivers table;
    CHidDev* mouseModel = nullptr;
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        auto model = MakeModel(info, WatchWindow::kHandle);
        if (!model) continue;
        models.push_back(std::move(model));
        CHidDrv* driver = models.back()->GetDrv();
        const bool found = driver->FindDev() == 1;
        std::printf("device %s %s\n", FamilyName(info.family), found ? "found" : "absent");
        if (info.family == DeviceFamily::Mouse) {
            table.mouse = driver;
            mouseModel = models.back().get();
            if (gVar.ms.Pop == 0) std::fputs("pexonctl: the catalogue turns the mouse's notifications off (Pop=0)\n", stderr);
        }
        if (info.family == DeviceFamily::Keyboard) table.keyboard = driver;
        if (info.family == DeviceFamily::Pad) table.pad = driver;
    }
    std::fflush(stdout);

    int32_t registration = 0;
    if (api->RegisterDeviceCallback) registration = api->RegisterDeviceCallback(&OnDeviceCallback, &window);
    if (registration == 0) std::fputs("pexonctl: device arrival and removal cannot be watched\n", stderr);

    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);
    uint32_t lines = 0;
    while (gInterrupted == 0 && (!count || lines < *count)) {
        const std::optional<WatchWindow::Event> event = window.Take(std::chrono::milliseconds(200));
        if (!event) continue;
        if (event->msg == WM_DEVICECHANGE) {
            DeviceChange change = OnDeviceChange(event->wParam, event->deviceName, table);
            // No window here: the tries may sleep on this thread.
            RunArrivalTries(change, table);
            if (change.family == DeviceFamily::None) continue;
            std::string line = FormatUtf8("device %s %s", FamilyName(change.family), change.arrival ? "arrived" : "removed");
            if (change.arrival) line += change.found ? " found" : " not-found";
            if (change.exitProgram) line += " (the program would end)";
            std::printf("%s\n", line.c_str());
        } else if (event->msg == WM_DEVICE_BEHAVIOR) {
            std::printf("notify %08x\n", static_cast<unsigned>(event->wParam));
            const DeviceBehavior b = OnDeviceBehavior(event->wParam, profile, gVar.pSensorCfg, mouseModel);
            if (b.show) std::printf("%s\n", NoticeLine(b).c_str());
        } else {
            continue;
        }
        std::fflush(stdout);
        ++lines;
    }

    if (registration != 0 && api->UnregisterDeviceCallback) api->UnregisterDeviceCallback(registration);
    // The service thread is joined before its driver goes.
    for (auto& model : models) model->GetDrv()->Uninit();
    models.clear();
    SetWindowSystem(previous);
    return 0;
}

}  // namespace

int RunDevicesCommand(const Args& args) {
    if (!args.empty()) {
        std::fputs("usage: pexonctl devices\n", stderr);
        return 2;
    }
    if (!SetUpCore()) return 1;
    return Devices();
}

int RunApplyCommand(const Args& args) { return Apply(args); }

int RunWatchCommand(const Args& args) { return Watch(args); }

}  // namespace pexon::cli
