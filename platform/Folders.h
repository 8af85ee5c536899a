// Where the program finds its own files and the user's folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pexon {

// The folder of the running executable; PEXON_PROGRAM_DIR overrides it (demo, tests).
std::filesystem::path ProgramFolderPath();

// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path LocalAppDataPath();

// The user's desktop folder: $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR line of
// ~/.config/user-dirs.dirs ($XDG_CONFIG_HOME honoured), else ~/Desktop.
std::filesystem::path DesktopPath();

// The user's home folder ($HOME, else the password database).
std::filesystem::path HomePath();

// Finds `name` in `dir` ignoring the case of ASCII letters, as the catalogue files are asked
// for both as "cfg.ini" and "Cfg.ini". An exact match wins; none found gives nullopt.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir, std::string_view name);

}  // namespace pexon
