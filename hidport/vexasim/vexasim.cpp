// vexasim: drives the virtual Vexa devices from outside the program. Every command changes
// the shared state folder, where the program's HID library (the virtual build) sees it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hidport/sim/SimControl.h"

using namespace pexon::sim;

namespace {

// Printed to standard error with exit code 2 when no command is given, and to standard output for
// --help.
constexpr const char* kUsage =
    "usage: vexasim [--dir FOLDER] COMMAND\n"
    "  plug DEVICE | unplug DEVICE       plug a device in or out (mouse, keyboard, pad)\n"
    "  press mouse dpi-up|dpi-down|mode  press a button on the mouse\n"
    "  fail DEVICE N                     the next N exchanges with the device fail\n"
    "  delay DEVICE MS                   every exchange takes MS milliseconds more\n"
    "  model mouse VARIANT [SENSOR] [no-notify]\n"
    "                                    another mouse (firmware 3, 5, 7, 8, 9; sensor number;\n"
    "                                    no-notify: without its notification collection)\n"
    "  model DEVICE default              the shipped model again\n"
    "  state [DEVICE]                    the decoded device state as JSON\n"
    "  reset [DEVICE]                    forget the device(s): new and plugged in\n"
    "  folder                            print the state folder\n"
    "  --help | --version\n"
    "The folder is --dir, else $PEXON_SIM_DIR, else $XDG_RUNTIME_DIR/pexon-sim, else /tmp/pexon-sim-UID.\n";

// A wrong command line: what was wrong, not the whole usage.
int Usage(const std::string& why) {
    // Exit code 2 means a wrong command line, while Done gives 1 for a command that failed.
    std::cerr << "vexasim: " << why << " (vexasim --help lists the commands)\n";
    return 2;
}

int UnknownDevice(const std::string& name) { return Usage("unknown device '" + name + "' (mouse, keyboard or pad)"); }

// from_chars rejects a sign, spaces and out-of-range values, and the end check rejects trailing
// text, so "12x" and "" both give nullopt.
std::optional<uint32_t> Number(std::string_view text) {
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Control calls report success as an empty string and failure as the message.
int Done(const std::string& error) {
    if (error.empty()) return 0;
    std::cerr << "vexasim: " << error << "\n";
    return 1;
}

int Run(CSimControl& control, const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (command == "folder" && args.size() == 1) {
        std::cout << control.Store().Folder().string() << "\n";
        return 0;
    }
    // Without a device, state and reset act on every kind.
    if ((command == "state" || command == "reset") && args.size() <= 2) {
        std::vector<SimKind> kinds(kAllKinds.begin(), kAllKinds.end());
        if (args.size() == 2) {
            const auto kind = KindFromName(args[1]);
            if (!kind) return UnknownDevice(args[1]);
            kinds = {*kind};
        }
        if (command == "reset") {
            // Stops at the first failure, leaving the kinds before it already reset.
            for (SimKind k : kinds)
                if (int rc = Done(control.Reset(k)); rc != 0) return rc;
            return 0;
        }
        nlohmann::json all = nlohmann::json::object();
        for (SimKind k : kinds) {
            nlohmann::json one;
            if (int rc = Done(control.State(k, one)); rc != 0) return rc;
            // A single device prints its object alone, while several are nested under their kind
            // names.
            if (kinds.size() == 1) all = one;
            else all[KindName(k)] = one;
        }
        std::cout << all.dump(2) << "\n";
        return 0;
    }
    // Also reached by folder, state or reset with too many arguments; those pass this check and
    // end in the device check or in the final "wrong arguments".
    static const std::string kCommands[] = {"plug", "unplug", "press", "fail", "delay", "model", "state", "reset", "folder"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
        return Usage("unknown command '" + command + "'");
    }
    if (args.size() < 2) return Usage("'" + command + "' needs a device");
    const auto kind = KindFromName(args[1]);
    if (!kind) return UnknownDevice(args[1]);
    if (command == "plug" && args.size() == 2) return Done(control.Plug(*kind));
    if (command == "unplug" && args.size() == 2) return Done(control.Unplug(*kind));
    if (command == "press" && args.size() == 3) return Done(control.Press(*kind, args[2]));
    if ((command == "fail" || command == "delay") && args.size() == 3) {
        const auto n = Number(args[2]);
        if (!n) return Usage("invalid number '" + args[2] + "'");
        return Done(command == "fail" ? control.FailNext(*kind, *n) : control.SetDelay(*kind, *n));
    }
    // An empty object restores the default model, for any device, and is tried before the
    // mouse-only form.
    if (command == "model" && args.size() == 3 && args[2] == "default") return Done(control.SetModel(*kind, nlohmann::json::object()));
    // Takes a variant, an optional sensor, then an optional no-notify; for example "model mouse 7
    // no-notify" leaves rest empty, so no sensor is written and notifyCollection is false.
    if (command == "model" && *kind == SimKind::Mouse && args.size() >= 3 && args.size() <= 5) {
        std::vector<std::string> rest(args.begin() + 3, args.end());
        const bool noNotify = !rest.empty() && rest.back() == "no-notify";
        if (noNotify) rest.pop_back();
        const auto variant = Number(args[2]);
        // The 0 only lets the check below pass; a sensor is written only when one was given.
        const auto sensor = rest.empty() ? std::optional<uint32_t>(0) : Number(rest[0]);
        if (!variant) return Usage("invalid variant '" + args[2] + "'");
        // More than one word left, as in "model mouse 7 3 x", is refused here.
        if (!sensor || rest.size() > 1) return Usage("invalid sensor '" + rest[0] + "'");
        nlohmann::json model{{"variant", *variant}, {"notifyCollection", !noNotify}};
        if (!rest.empty()) model["sensor"] = *sensor;
        return Done(control.SetModel(*kind, model));
    }
    return Usage("wrong arguments for '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is dropped, so args[0] is the first option or command.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path folder = CSimStore::DefaultFolder();
    // --dir is recognised only in first place; "--dir" alone falls through as an unknown command.
    if (args.size() >= 2 && args[0] == "--dir") {
        folder = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "vexasim " << PEXON_VERSION << "\n";
        return 0;
    }
    // Exceptions from creating the control or from a command end the program with code 1 and their
    // message.
    try {
        CSimControl control(folder);
        return Run(control, args);
    } catch (const std::exception& e) {
        std::cerr << "vexasim: " << e.what() << "\n";
        return 1;
    }
}
