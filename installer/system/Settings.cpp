/*
 * Reads the registry root and the window marker folder from the environment; each setting falls
 * back to its next choice when its variable is unset or empty.
 */
#include "installer/system/Settings.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace pexon::quillet {
namespace {

std::optional<fs::path> PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(value), ec);
    // When fs::absolute fails, the value is kept as given instead of being dropped.
    return ec ? fs::path(value) : path;
}

}  // namespace

QuilletSettings LoadSettings() {
    QuilletSettings settings;
    settings.registryRoot = PathFromEnvironment(kRegistryRootVariable).value_or(fs::path(kDefaultRegistryRoot));
    if (auto dir = PathFromEnvironment(kWindowDirVariable)) {
        settings.windowMarkerFolder = *dir;
    } else if (auto runtime = PathFromEnvironment("XDG_RUNTIME_DIR")) {
        // With XDG_RUNTIME_DIR=/run/user/1000 this gives /run/user/1000/quillet/windows.
        settings.windowMarkerFolder = *runtime / "quillet" / "windows";
    } else {
        settings.windowMarkerFolder = kDefaultWindowDir;
    }
    return settings;
}

}  // namespace pexon::quillet
