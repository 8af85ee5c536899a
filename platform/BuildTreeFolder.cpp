/*
 * Detects a run from a build tree by the layout around the executable and publishes the result
 * through PEXON_PROGRAM_DIR, which ProgramFolderPath reads first.
 */
#include "platform/BuildTreeFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace pexon {

std::optional<fs::path> BuildTreeProgramFolder(const fs::path& executableFolder) {
    std::error_code ec;
    // A Cfg.ini beside the executable means its files are already there, so no build tree is
    // looked for.
    if (FindFileNoCase(executableFolder, "Cfg.ini")) return std::nullopt;
    const fs::path tree = executableFolder.parent_path();
    const fs::path program = tree / "program";
    if (!fs::is_regular_file(tree / "CMakeCache.txt", ec) || !FindFileNoCase(program, "Cfg.ini")) return std::nullopt;
    return program;
}

std::optional<fs::path> UseBuildTreeProgramFolder() {
    const char* set = std::getenv("PEXON_PROGRAM_DIR");
    // An explicit setting always wins; an empty value counts as unset and is overwritten below.
    if (set != nullptr && *set != '\0') return std::nullopt;
    // With the variable unset, this is the executable's own folder.
    const std::optional<fs::path> program = BuildTreeProgramFolder(ProgramFolderPath());
    if (program) ::setenv("PEXON_PROGRAM_DIR", program->c_str(), 1);
    return program;
}

}  // namespace pexon
