#include <cstdio>

#include "cli/Commands.h"

namespace pexon::cli {

int RunMacrosCommand(const Args&) {
    std::fputs("pexonctl: this command is being built\n", stderr);
    return 1;
}

}  // namespace pexon::cli
