/*
 * Resolves the program's own folder and the user's home, data and desktop folders. Each resolver
 * tries environment variables first, then fixed fallbacks. An environment variable that is set but
 * empty is treated as unset throughout. FindFileNoCase gives case-insensitive lookup of catalogue
 * files, trying the exact name before scanning the directory.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {
const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}
}  // namespace

fs::path ProgramFolderPath() {
    if (const char* dir = NonEmptyEnv("PEXON_PROGRAM_DIR")) return fs::path(dir);
    std::error_code ec;
    // If /proc/self/exe cannot be read, the current directory is used; should that also fail, the
    // result is an empty path.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path HomePath() {
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home);
    // This is reached only without a usable HOME; "/" is the last resort.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path("/");
}

fs::path LocalAppDataPath() {
    if (const char* dir = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(dir);
    return HomePath() / ".local" / "share";
}

fs::path DesktopPath() {
    if (const char* dir = NonEmptyEnv("XDG_DESKTOP_DIR")) return fs::path(dir);
    const fs::path config = NonEmptyEnv("XDG_CONFIG_HOME") ? fs::path(NonEmptyEnv("XDG_CONFIG_HOME"))
                                                           : HomePath() / ".config";
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        constexpr std::string_view key = "XDG_DESKTOP_DIR=";
        // rfind with position 0 is a prefix test, so only lines that start with the key match.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        constexpr std::string_view home = "$HOME";
        // For "$HOME/Desktop" the rest becomes "Desktop" and the result is HomePath()/"Desktop".
        // The leading slashes are stripped because appending "/Desktop" would replace the home
        // path entirely.
        if (value.rfind(home, 0) == 0) {
            std::string rest = value.substr(home.size());
            while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
            return HomePath() / rest;
        }
        // A relative value without $HOME is skipped, and the scan continues with the next line.
        if (!value.empty() && value.front() == '/') return fs::path(value);
    }
    return HomePath() / "Desktop";
}

std::optional<fs::path> FindFileNoCase(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    const fs::path exact = dir / std::string(name);
    // An exact hit avoids reading the directory at all.
    if (fs::is_regular_file(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Among several names that differ only in case, the first one the directory listing yields
        // is returned.
        if (EqualsNoCaseAscii(it->path().filename().string(), name) && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

}  // namespace pexon
