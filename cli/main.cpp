// pexonctl: the program's core from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage: pexonctl COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  catalogue   print the device catalogue and program options read from Cfg.ini and\n"
    "              Led.ini as JSON, with the messages raised while reading\n"
    "              (--summary: a few lines instead)\n"
    "  texts       print every language text of text.xml as JSON\n"
    "  profiles    list | show ID | export ID FILE.bk | import FILE.bk [--into ID]\n"
    "  macros      list | show ID | import FILE.mck [--folder PATH] | export ID FILE.mck\n"
    "  devices     list the configured device families as JSON, found or not, with their ids\n"
    "  apply       [--profile ID] [--family mouse|keyboard|pad|all] [--flags FLAGS]: write a\n"
    "              profile to the devices; exit code 1 when an apply failed\n"
    "  watch       [--count N]: print device arrivals, removals and the mouse's notices as\n"
    "              lines until interrupted or N events were printed\n"
    "\n"
    "The program folder read is the one of the executable; PEXON_PROGRAM_DIR overrides it.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    const pexon::cli::Args args(argv + 2, argv + argc);
    if (command == "catalogue") return pexon::cli::RunCatalogueCommand(args);
    if (command == "texts") return pexon::cli::RunTextsCommand(args);
    if (command == "profiles") return pexon::cli::RunProfilesCommand(args);
    if (command == "macros") return pexon::cli::RunMacrosCommand(args);
    if (command == "devices") return pexon::cli::RunDevicesCommand(args);
    if (command == "apply") return pexon::cli::RunApplyCommand(args);
    if (command == "watch") return pexon::cli::RunWatchCommand(args);
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "pexonctl: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
