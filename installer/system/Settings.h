// Where Quillet keeps its registry and looks for installer windows outside Windows. Both are
// read from the environment once at start-up.
#pragma once

#include <filesystem>

namespace pexon::quillet {

// The folder of the file-backed registry; QUILLET_REGISTRY_ROOT overrides the default.
inline constexpr const char* kRegistryRootVariable = "QUILLET_REGISTRY_ROOT";
inline constexpr const char* kDefaultRegistryRoot = "/var/lib/quillet/registry";

// The folder where installers announce their top-level windows; QUILLET_WINDOW_DIR overrides
// $XDG_RUNTIME_DIR/quillet/windows, which falls back to /run/quillet/windows.
inline constexpr const char* kWindowDirVariable = "QUILLET_WINDOW_DIR";
inline constexpr const char* kDefaultWindowDir = "/run/quillet/windows";

struct QuilletSettings {
    std::filesystem::path registryRoot;
    std::filesystem::path windowMarkerFolder;
};

// Empty variables count as unset; relative paths are taken from the current folder.
QuilletSettings LoadSettings();

}  // namespace pexon::quillet
