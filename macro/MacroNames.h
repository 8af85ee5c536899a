// Names of macros and folders, and the one place where library paths are built from them.
// A name can come from outside (a typed name, an imported file's title, a record's szName, a
// folder picked for import, a file found on disk), so no name may ever lead a file
// operation out of the folder it is meant for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pexon {

// A label longer than this is not read from the tree.
constexpr size_t kMaxLabelUnits = 260;

// The characters a typed name must not hold.
constexpr std::u16string_view kForbiddenNameChars = u"/\\?+=-*&%!#";

// Whether a name may be one component of a path inside the library: not empty, at most 260
// units, not "." or "..", no path separator, no NUL or other control character, and no
// half surrogate pair (which could not be stored as a file name and read back unchanged).
bool IsSafeLibraryName(std::u16string_view name);

// A name the library gives a new file or folder must leave room in the system's 255-byte
// file names for ".mck"; the rest of the margin keeps libraries readable by older versions,
// whose temporary files added seven bytes to the name.
constexpr size_t kMaxNewNameBytes = 244;

// IsSafeLibraryName, and short enough to be saved under (UTF-8 bytes).
bool IsNewLibraryName(std::u16string_view name);

// The folder walk leaves out sub-folders whose names begin with '.' or '$', so a folder
// given such a name would lose its macros at the next start.
bool IsWalkedFolderName(std::u16string_view name);

// The check of every name the user types: none of the forbidden characters; everything
// from the last '.' on is cut off (abc.mck becomes abc). Returns the name to use, or
// nothing when it is invalid (also when nothing is left after the cut, or the rest could not
// be a file name, or would make a folder the walk leaves out).
enum class LibraryEntry { Macro, Folder };
std::optional<std::u16string> CheckTypedName(std::u16string_view typed, LibraryEntry kind);

// parent / name (a folder) or parent / name.mck (a macro); nothing when the name is unsafe.
std::optional<std::filesystem::path> LibraryChildPath(const std::filesystem::path& parent, std::u16string_view name,
                                                      LibraryEntry kind);

// The label a file on disk gets: its name cut at the last '.'; a folder keeps its whole
// name. Nothing when the name cannot be read back to the same file (not UTF-8, or unsafe).
std::optional<std::u16string> LabelOfDiskName(const std::filesystem::path& fileName, LibraryEntry kind);

// The file name as UTF-16 (the title of a chosen file, the last component of a folder).
std::u16string NameOfPath(const std::filesystem::path& path);

}  // namespace pexon
