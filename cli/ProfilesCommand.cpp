#include <cstdio>

#include "cli/Commands.h"

namespace pexon::cli {

int RunProfilesCommand(const Args&) {
    std::fputs("pexonctl: this command is being built\n", stderr);
    return 1;
}

}  // namespace pexon::cli
