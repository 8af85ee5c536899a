// A program started from its build tree (build/bin/pexon) finds its program folder there: the
// build lays the catalogue, texts, skin pack and libraries out in build/program, beside the
// folder of the executables, so an executable that finds no Cfg.ini beside itself in a build
// tree uses that folder. Installed programs have their files beside them and are not affected.
#pragma once

#include <filesystem>
#include <optional>

namespace pexon {

// The program folder of a build tree for an executable in executableFolder: its sibling
// "program" when the executable's own folder has no Cfg.ini, the sibling has one, and their
// parent is a build tree (it holds CMakeCache.txt); otherwise nullopt.
std::optional<std::filesystem::path> BuildTreeProgramFolder(const std::filesystem::path& executableFolder);

// When PEXON_PROGRAM_DIR is not set and the running executable sits in a build tree, sets it
// to that build tree's program folder, so that everything that reads the program folder (the
// catalogue, the texts, the skins, the HID library's loader) finds it. Call at the very start
// of main, before any other thread runs. Returns the folder it set.
std::optional<std::filesystem::path> UseBuildTreeProgramFolder();

}  // namespace pexon
