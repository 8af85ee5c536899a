#include <cstdio>

#include "cli/Commands.h"

namespace pexon::cli {

int RunCatalogueCommand(const Args&) {
    std::fputs("pexonctl: this command is being built\n", stderr);
    return 1;
}

}  // namespace pexon::cli
