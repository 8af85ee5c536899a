// What Quillet's dialog works with: the clock for its waits, the registry it writes, the
// look-up of the installer's windows, and the application id it writes for. The program
// passes the system's; tests pass a faster clock and a registry in a temporary folder.
#pragma once

#include "installer/registry/Registry.h"
#include "installer/system/Clock.h"
#include "installer/system/TopLevelWindowFinder.h"

#include <string>

namespace pexon::quillet {

struct QuilletEnv {
    Clock& clock;
    Registry& registry;
    const TopLevelWindowFinder& windowFinder;
    std::u16string appId;
};

}  // namespace pexon::quillet
