// Why the program (or pexonctl) cannot work with a program folder, in words for the person
// who started it: the reason and what to do about it. The windows still show their own boxes;
// these lines go to standard error before a non-zero exit.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pexon {

// Nothing when the folder holds a Cfg.ini (any case); otherwise a line naming the folder
// looked in, whether it exists at all, and how to name another one (PEXON_PROGRAM_DIR).
std::optional<std::string> CatalogueProblem(const std::filesystem::path& programFolder);

// Why skins/mak.skn of the folder does not mark a pack of the edition titled `title`:
// missing, unreadable or damaged, or carrying another edition's title. Nothing when it matches.
std::optional<std::string> SkinPackProblem(const std::filesystem::path& programFolder, std::u16string_view title);

}  // namespace pexon
