// pexonctl devices | apply | watch: the device layer from the command line, through the same
// drivers, models and apply path as the program.
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "cli/ApplyRun.h"
#include "cli/CliMacroLibrary.h"
#include "cli/Commands.h"
#include "cli/DeviceFamilies.h"
#include "cli/ProfileOpen.h"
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

// Printed to standard output for --help; the flag names listed are exactly those ParseFlags
// accepts.
constexpr const char* kApplyUsage =
    "usage: pexonctl apply [--profile ID] [--family mouse|keyboard|pad|all] [--flags FLAGS]\n"
    "                      [--keep-desktop]\n"
    "  ID: the profile (decimal or 0x hexadecimal); default the current profile\n"
    "  FLAGS: a number (0x1 to 0xf) or names joined by commas: keys,general,ledmatrix,system;\n"
    "         default all parts of the family\n"
    "  The mouse's apply (its system part) also sets the desktop's pointer speed, precision,\n"
    "  wheel lines and double-click time from the profile; --keep-desktop leaves them alone.\n";
constexpr const char* kWatchUsage = "usage: pexonctl watch [--count N]\n";

// A number is taken whole; otherwise the text must be comma-separated names, each ORing one APPLY_
// bit: "keys,system" gives APPLY_KEYS | APPLY_SYSTEM. Repeated names do no harm, but an empty
// name, as in an empty text or a trailing comma "keys,", makes the whole value invalid.
std::optional<uint32_t> ParseFlags(const std::string& text) {
    if (auto number = ParseNumberArg(text)) {
        // Bits the devices do not know would be passed on unseen.
        if ((*number & ~kKnownApplyFlags) != 0) return std::nullopt;
        return number;
    }
    uint32_t flags = 0;
    size_t start = 0;
    while (start <= text.size()) {
        // The last name has no comma after it, so npos is clamped to the text's end, and the loop
        // ends once start passes the end.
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

// Where the library was looked for, as LoadHidport looks.
void ReportNoHidLibrary() {
    // Only a non-empty PEXON_HIDPORT counts as naming a library; otherwise the default file in the
    // program folder is reported.
    const char* named = std::getenv("PEXON_HIDPORT");
    if (named != nullptr && *named != '\0') {
        std::fprintf(stderr, "pexonctl: the HID library %s (named by PEXON_HIDPORT) could not be loaded\n", named);
    } else {
        std::fprintf(stderr, "pexonctl: the HID library %s could not be loaded; PEXON_HIDPORT names another\n",
                     (gVar.ProgramFolder / "libhidport.so").c_str());
    }
}

// Prints one JSON object with the library's backend name and, for each configured family, its ids
// and whether the device was found. The list is printed even without the library, with every found
// false, before the error line and exit code 1.
int Devices() {
    const HidportApi* api = LoadHidport();
    json list = json::array();
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        auto model = MakeModel(info, kNoWindow);
        // Found needs all three: the library, a model for the firmware, and FindDev returning
        // exactly 1.
        const bool found = api != nullptr && model && model->GetDrv()->FindDev() == 1;
        list.push_back({{"family", FamilyName(info.family)},
                        {"firmware", info.firmware},
                        {"vendorId", info.vid},
                        {"productId", info.pid},
                        {"found", found}});
    }
    // null when the library is missing or does not name its build (a null text is no string).
    const char* backend = api && api->HidBackendName ? api->HidBackendName() : nullptr;
    json out = {{"library", backend ? json(backend) : json(nullptr)}, {"devices", list}};
    std::printf("%s\n", out.dump(2).c_str());
    if (api == nullptr) {
        ReportNoHidLibrary();
        return 1;
    }
    return 0;
}

int ApplyUsageError(const std::string& why) {
    std::fprintf(stderr, "pexonctl apply: %s (pexonctl apply --help tells the arguments)\n", why.c_str());
    return 2;
}

// All arguments are parsed before SetUpCore, so a usage error ends with code 2 before anything is
// read or written.
int Apply(const Args& args) {
    std::optional<uint32_t> profileId;
    ApplyRequest request;
    for (size_t i = 0; i < args.size(); ++i) {
        // Checked before the value options so a trailing "--profile" is a usage error instead of
        // reading past the end.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--help") {
            // --help wins only when it comes before an invalid argument, since arguments are
            // checked left to right.
            std::fputs(kApplyUsage, stdout);
            return 0;
        } else if (args[i] == "--keep-desktop") {
            request.keepDesktop = true;
        } else if ((args[i] == "--profile" || args[i] == "--family" || args[i] == "--flags") && !hasValue) {
            return ApplyUsageError(args[i] + " needs a value");
        } else if (args[i] == "--profile") {
            // Repeating --profile, --family or --flags keeps the last value.
            profileId = ParseNumberArg(args[++i]);
            if (!profileId) return ApplyUsageError("invalid id '" + args[i] + "'");
        } else if (args[i] == "--family") {
            request.family = args[++i];
            if (request.family != "all" && request.family != "mouse" && request.family != "keyboard" &&
                request.family != "pad") {
                return ApplyUsageError("unknown device '" + request.family + "'");
            }
        } else if (args[i] == "--flags") {
            request.flags = ParseFlags(args[++i]);
            if (!request.flags) return ApplyUsageError("invalid flags '" + args[i] + "'");
        } else {
            return ApplyUsageError("unknown argument '" + args[i] + "'");
        }
    }
    if (!SetUpCore()) return 1;

    // The profiles as the program opens them; first profiles made for a fresh folder are kept.
    CProfileStore store(gVar.DataFolder);
    if (!OpenProfiles(store)) return 1;
    // Without --profile, profileId stays empty and ChosenProfile picks the profile; a null result
    // ends with code 1.
    const Profile* profile = ChosenProfile(store, profileId);
    if (profile == nullptr) return 1;
    // Building CliMacroLibrary loads the library, so ApplyToDevices gets the loaded macro list.
    CliMacroLibrary library;
    return ApplyToDevices(store, *profile, library.Macros(), request) ? 0 : 1;
}

// The one window of the command-line tool: device callbacks and the mouse's notifications
// are posted to it and handled in order on the main thread.
class WatchWindow : public WindowSystem {
public:
    // The only handle this window answers to; PostMessage and IsWindow refuse every other.
    static constexpr HWND kHandle{1};

    struct Event {
        uint32_t msg;
        uintptr_t wParam;
        std::u16string deviceName;
    };

    // lParam is dropped; only msg and wParam are queued, and a posted event never carries a device
    // name.
    bool PostMessage(HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t) override {
        if (hWnd != kHandle) return false;
        Push({msg, wParam, {}});
        return true;
    }
    // SendMessage does nothing and answers 0; only posted messages reach the queue.
    intptr_t SendMessage(HWND, uint32_t, uintptr_t, intptr_t) override { return 0; }
    HWND FindWindowByTitle(std::u16string_view) override { return kNoWindow; }
    bool IsWindow(HWND hWnd) override { return hWnd == kHandle; }

    // The lock is released before notify_one, so the woken waiter need not block on it again.
    void Push(Event event) {
        {
            std::lock_guard lock(m_lock);
            m_events.push_back(std::move(event));
        }
        m_ready.notify_one();
    }
    // Waits at most `wait`; the predicate guards against spurious wake-ups, and a timeout returns
    // nullopt so the caller can check its stop conditions. Events come out in the order they were
    // pushed.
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

// Written by the signal handler and read by the watch loop; volatile sig_atomic_t is the type a
// handler may set.
volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) { gInterrupted = 1; }

// context is the WatchWindow given at registration, and Push locks, so any thread may call this.
// The event goes through uint32_t first so a negative value keeps 32 bits: -1 becomes 0xffffffff.
// A null name becomes empty, and the text is copied into the event.
void OnDeviceCallback(int32_t event, const char16_t* deviceName, void* context) {
    static_cast<WatchWindow*>(context)->Push(
        {WM_DEVICECHANGE, static_cast<uintptr_t>(static_cast<uint32_t>(event)), deviceName ? deviceName : u""});
}

// What the mouse reported, in the words of its on-screen notice: "mouse: DPI level 3 (1600)".
std::string NoticeLine(const DeviceBehavior& b, uintptr_t code) {
    // Without show there is no notice text, so the raw code is printed in hex.
    if (!b.show) return FormatUtf8("mouse: notification 0x%08x (nothing to show)", static_cast<unsigned>(code));
    std::string line = "mouse:";
    // levelIndex counts from 0: index 2 with text1 "1600" prints "DPI level 3 (1600)"; a negative
    // index shows the title instead.
    if (b.levelIndex >= 0) {
        line += FormatUtf8(" DPI level %d (", b.levelIndex + 1) + Utf16ToUtf8(b.text1);
        if (!b.text2.empty()) line += ", " + Utf16ToUtf8(b.text2);
        line += ")";
    } else {
        line += " " + Utf16ToUtf8(b.title);
    }
    if (!b.text3.empty()) line += ", " + Utf16ToUtf8(b.text3);
    // keyMode also counts from 0 and is shown from 1.
    if (b.switchKeyMode) line += FormatUtf8(", key mode %d", b.keyMode + 1);
    return line;
}

// Prints device arrivals and removals and mouse notifications, one per line, until SIGINT, SIGTERM
// or --count printed lines.
int Watch(const Args& args) {
    std::optional<uint32_t> count;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fputs(kWatchUsage, stdout);
            return 0;
        }
        if (args[i] != "--count") {
            std::fprintf(stderr, "pexonctl watch: unknown argument '%s'\n%s", args[i].c_str(), kWatchUsage);
            return 2;
        }
        // A missing value and an unparsable one get the same message; for a missing one the quoted
        // value is empty.
        if (i + 1 == args.size() || !(count = ParseNumberArg(args[i + 1]))) {
            std::fprintf(stderr, "pexonctl watch: invalid count '%s'\n", i + 1 < args.size() ? args[i + 1].c_str() : "");
            return 2;
        }
        ++i;
    }
    if (!SetUpCore()) return 1;
    const HidportApi* api = LoadHidport();
    if (api == nullptr) {
        ReportNoHidLibrary();
        return 1;
    }

    WatchWindow window;
    // Installed before the models are made, since they are given WatchWindow::kHandle to post to;
    // previous is restored at the end.
    WindowSystem* previous = SetWindowSystem(&window);
    CProfileStore store(gVar.DataFolder);
    if (!OpenProfiles(store)) return 1;
    // The profile that is current at start serves every notification for the whole run.
    const Profile* profile = store.Current();

    // Each driver lives in a model, as in the program; the mouse's model answers whether the
    // mouse is connected when a notification comes.
    std::vector<std::unique_ptr<CHidDev>> models;
    DeviceDrivers table;
    CHidDev* mouseModel = nullptr;
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        // A family without a model is skipped here, after MakeModel has printed why, and gets no
        // entry in table.
        auto model = MakeModel(info, WatchWindow::kHandle);
        if (!model) continue;
        models.push_back(std::move(model));
        CHidDrv* driver = models.back()->GetDrv();
        // Checked once at start; later arrivals and removals come through the callback.
        const bool found = driver->FindDev() == 1;
        std::printf("device %s %s\n", FamilyName(info.family), found ? "found" : "absent");
        if (info.family == DeviceFamily::Mouse) {
            table.mouse = driver;
            mouseModel = models.back().get();
            // Pop=0 is only reported; watching goes on.
            if (gVar.ms.Pop == 0) std::fputs("pexonctl: the catalogue turns the mouse's notifications off (Pop=0)\n", stderr);
        }
        if (info.family == DeviceFamily::Keyboard) table.keyboard = driver;
        if (info.family == DeviceFamily::Pad) table.pad = driver;
    }
    // Flushed so the found/absent lines show at once when standard output is a pipe.
    std::fflush(stdout);

    int32_t registration = 0;
    // A library without RegisterDeviceCallback counts as a failed registration (0); the loop still
    // runs for mouse notifications.
    if (api->RegisterDeviceCallback) registration = api->RegisterDeviceCallback(&OnDeviceCallback, &window);
    if (registration == 0) std::fputs("pexonctl: device arrival and removal cannot be watched\n", stderr);

    // Handlers are installed only now; a signal during setup ends the process in the default way.
    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);
    uint32_t lines = 0;
    // count limits printed lines, not events: events skipped below do not count.
    while (gInterrupted == 0 && (!count || lines < *count)) {
        // The 200 ms timeout bounds how long a signal waits to be noticed.
        const std::optional<WatchWindow::Event> event = window.Take(std::chrono::milliseconds(200));
        if (!event) continue;
        if (event->msg == WM_DEVICECHANGE) {
            DeviceChange change = OnDeviceChange(event->wParam, event->deviceName, table);
            // No window here: the tries may sleep on this thread.
            RunArrivalTries(change, table);
            // RunArrivalTries has already run for this change, even one for no family, before it
            // is skipped here.
            if (change.family == DeviceFamily::None) continue;
            std::string line = FormatUtf8("device %s %s", FamilyName(change.family), change.arrival ? "arrived" : "removed");
            // Only arrivals say whether the device was then found.
            if (change.arrival) line += change.found ? " found" : " not-found";
            if (change.exitProgram) line += " (the program would end)";
            std::printf("%s\n", line.c_str());
        } else if (event->msg == WM_DEVICE_BEHAVIOR) {
            // mouseModel is null when the catalogue has no mouse model; the profile and current
            // sensor are read at this moment.
            const DeviceBehavior b = OnDeviceBehavior(event->wParam, profile, gVar.pSensorCfg, mouseModel);
            std::printf("%s\n", NoticeLine(b, event->wParam).c_str());
        } else {
            continue;
        }
        std::fflush(stdout);
        ++lines;
    }

    // Unregistered first, so no callback pushes into window while the teardown runs.
    if (registration != 0 && api->UnregisterDeviceCallback) api->UnregisterDeviceCallback(registration);
    // The service thread is joined before its driver goes.
    for (auto& model : models) model->GetDrv()->Uninit();
    // Models are destroyed only after Uninit has run on every driver.
    models.clear();
    // Restored before window leaves scope, so the installed pointer never outlives it.
    SetWindowSystem(previous);
    return 0;
}

}  // namespace

int RunDevicesCommand(const Args& args) {
    // devices takes no arguments; any argument is a usage error with code 2.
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
