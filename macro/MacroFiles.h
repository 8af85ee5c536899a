// File utilities of the macro library, usable by any part of the program. Every function
// logs its own failures; none of them replaces an existing file unless it says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "macro/MacroRecord.h"

namespace pexon {

// Creates every missing folder of the directory part of `path` (a file's path). The first
// failure logs "MakeSureFolderExist: create dir %s, err=0x%x" and returns false.
bool MakeSureFolderExist(const std::filesystem::path& path);

// An open file descriptor that closes itself.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : m_fd(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsValid() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

// Creates or truncates the file for reading and writing. A missing folder is made and the
// open tried once more. Returns an invalid handle on failure (logged as
// "MyCreateFile: %s, error=0x%x" unless the folder could not be made).
FileHandle MyCreateFile(const std::filesystem::path& path);

// Copies without ever replacing the target: an existing target is kept and the copy fails.
// A missing target folder is made and the copy tried once more. The copy appears whole or
// not at all, and is writable by its owner. Failures log "MyCopyFile: %s, error=0x%x".
bool MyCopyFile(const std::filesystem::path& source, const std::filesystem::path& target);

// Copies over whatever is at the target, crash-safely (the old target stays whole when
// anything fails).
std::error_code CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// Moves a file or folder without replacing anything at the target.
std::error_code MyMoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the bytes crash-safely (temporary file, flush, rename), making a missing folder
// first: the old file stays whole when anything fails.
std::error_code WriteFileMakingFolder(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Saves the record as a .mck file.
std::error_code WriteMacroFile(const std::filesystem::path& path, const MacroRecord& record);

// A file a save left behind when the program was killed mid-write: the temporary file of a
// crash-safe write, or the "<name>.mck.XXXXXX" form older versions used. Never a macro.
bool IsSaveLeftoverName(std::string_view fileName);

// Removes such leftovers in the folder and its sub-folders (symbolic links are not followed),
// except the temporary files of writes still running.
void RemoveSaveLeftovers(const std::filesystem::path& folder);

// Folders nested deeper than this are not copied.
constexpr int kMaxCopyDepth = 64;

// The regular files under a folder, as paths relative to it, in name order. Symbolic links
// are neither copied nor followed, so a copy never reaches outside the folder.
std::vector<std::filesystem::path> RegularFilesUnder(const std::filesystem::path& folder);

// Reads up to `limit` bytes of a regular file (anything else is refused, so a pipe or a
// device can never block or flood the reader).
std::error_code ReadFileBytes(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out);

}  // namespace pexon
