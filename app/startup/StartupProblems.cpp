/*
 * Each check returns nothing when the folder is usable, else one sentence that names the path it
 * looked at. CatalogueProblem tests, in order, that the folder exists, that it is a directory and
 * that it holds a Cfg.ini in any case. SkinPackProblem asks IfMatch first and opens skins/mak.skn
 * only on a mismatch, to tell an unopenable, a damaged and a foreign mark apart. Both catalogue
 * messages end with the hint from HowToNameAnother.
 */
#include "app/startup/StartupProblems.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/SkinMark.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

// How the person can point the program at its files; says so when they named this folder.
std::string HowToNameAnother() {
    const char* named = std::getenv("PEXON_PROGRAM_DIR");
    // An empty PEXON_PROGRAM_DIR counts as unset, so the note appears only when the variable holds
    // text.
    const bool byVariable = named != nullptr && *named != '\0';
    return std::string(byVariable ? " (named by PEXON_PROGRAM_DIR)" : "") + "; set PEXON_PROGRAM_DIR to the program folder";
}

}  // namespace

std::optional<std::string> CatalogueProblem(const fs::path& programFolder) {
    std::error_code ec;
    // With an error_code, a failing status query reads as "does not exist" instead of throwing.
    if (!fs::exists(programFolder, ec)) {
        return "the program folder " + programFolder.string() + " does not exist" + HowToNameAnother();
    }
    if (!fs::is_directory(programFolder, ec)) {
        return "the program folder " + programFolder.string() + " is not a folder" + HowToNameAnother();
    }
    if (FindFileNoCase(programFolder, "Cfg.ini")) return std::nullopt;
    return "no Cfg.ini in " + programFolder.string() + HowToNameAnother();
}

std::optional<std::string> SkinPackProblem(const fs::path& programFolder, std::u16string_view title) {
    if (IfMatch(programFolder, title)) return std::nullopt;
    const fs::path mark = programFolder / "skins" / "mak.skn";
    // Opened only to learn whether the file can be read; ReadSkinMark reads it again by path, and
    // errno here is the failed open's.
    std::ifstream file(mark, std::ios::binary);
    if (!file) {
        return "no skin pack: cannot open " + mark.string() + ": " + std::strerror(errno);
    }
    std::u16string carried;
    if (!ReadSkinMark(mark, carried)) return "the skin pack's mark " + mark.string() + " is damaged";
    return "the skin pack in " + (programFolder / "skins").string() + " belongs to \"" + Utf16ToUtf8(carried) +
           "\", not to \"" + Utf16ToUtf8(title) + "\" (the title in text.xml)";
}

}  // namespace pexon
