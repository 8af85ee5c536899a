// Why a file given on the command line cannot be read or written, in the system's words, for
// the line pexonctl adds under the program's own message ("Open profile failed").
#pragma once

#include <filesystem>
#include <string>

namespace pexon::cli {

// "PATH: reason" for a file to be read (missing, not a regular file, no permission, empty,
// or readable but refused for its content).
std::string ReadProblem(const std::filesystem::path& file);

// "PATH: reason" for a file to be written (its folder missing or not writable, a folder in
// its place, ...).
std::string WriteProblem(const std::filesystem::path& file);

}  // namespace pexon::cli
