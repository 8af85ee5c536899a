// pexonctl: the program's core from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "platform/BuildTreeFolder.h"

namespace {

// The full command list, printed to stdout for help and to stderr when no command is given.
constexpr const char* kUsage =
    "usage: pexonctl COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  catalogue   print the device catalogue and program options read from Cfg.ini and\n"
    "              Led.ini as JSON, with the messages raised while reading\n"
    "              (--summary: a few lines instead)\n"
    "  texts       print every language text of text.xml as JSON\n"
    "  profiles    list | show ID | add NAME | rename ID NAME | delete ID | select ID |\n"
    "              export ID FILE.bk | import FILE.bk [--into ID]\n"
    "              (import without --into replaces the current profile's settings)\n"
    "  set         [--profile ID] [--apply] SETTING VALUES...: change one setting of the\n"
    "              current (or the named) profile; `pexonctl set --help` lists the settings\n"
    "  macros      list | show ID|NAME | import FILE.mck [--folder PATH] | export ID|NAME FILE.mck\n"
    "  devices     list the configured device families as JSON, found or not, with their ids\n"
    "  apply       [--profile ID] [--family mouse|keyboard|pad|all] [--flags FLAGS]\n"
    "              [--keep-desktop]: write a profile to the devices; the mouse's apply also\n"
    "              sets the desktop's pointer speed, precision, wheel lines and double-click\n"
    "              time from the profile unless --keep-desktop is given; exit code 1 when an\n"
    "              apply failed\n"
    "  watch       [--count N]: print device arrivals, removals and the mouse's notices as\n"
    "              lines until interrupted or N events were printed\n"
    "\n"
    "  --help      this text;  --version  the version\n"
    "\n"
    "The program folder read is the one of the executable; PEXON_PROGRAM_DIR names another.\n"
    "Profiles and macros live in $XDG_DATA_HOME (default ~/.local/share) below the\n"
    "catalogue's appdir. Ids are decimal or 0x hexadecimal.\n";

}  // namespace

// Exit codes across commands are 0 on success, 1 when a run fails and 2 for a malformed command
// line.
int main(int argc, char** argv) {
    // Started from the build tree, pexonctl reads the program folder the build laid out.
    pexon::UseBuildTreeProgramFolder();
    // With no command there is nothing to dispatch: the usage goes to stderr as an error, with
    // exit code 2.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    // args drops the program name and the command: "pexonctl profiles show 3" gives {"show", "3"}.
    const pexon::cli::Args args(argv + 2, argv + argc);
    if (command == "catalogue") return pexon::cli::RunCatalogueCommand(args);
    if (command == "texts") return pexon::cli::RunTextsCommand(args);
    if (command == "profiles") return pexon::cli::RunProfilesCommand(args);
    if (command == "set") return pexon::cli::RunSetCommand(args);
    if (command == "macros") return pexon::cli::RunMacrosCommand(args);
    if (command == "devices") return pexon::cli::RunDevicesCommand(args);
    if (command == "apply") return pexon::cli::RunApplyCommand(args);
    if (command == "watch") return pexon::cli::RunWatchCommand(args);
    // Help is recognised only as the command word; each command handles its own --help in args.
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // PEXON_VERSION comes from the build as a string literal.
    if (command == "--version") {
        std::printf("pexonctl %s\n", PEXON_VERSION);
        return 0;
    }
    // Any other first word is a usage error with exit code 2.
    std::fprintf(stderr, "pexonctl: unknown command '%s' (pexonctl --help lists them)\n", command.c_str());
    return 2;
}
