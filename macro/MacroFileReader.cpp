/*
 * Reads the first kMacroRecordSize bytes of a macro file and runs the shared checks on them.
 * ReadMacroFile opens the file, refuses anything that is not a regular file and, for library
 * files, a file nobody may write. It then reads and passes only the bytes it got to
 * CheckMacroFileBytes, which decodes the record and maps the record check to a status. The status
 * starts as CannotOpen, so each early return that only sets error reports that status.
 */
#include "macro/MacroFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "macro/MacroFiles.h"

namespace pexon {

MacroReadResult CheckMacroFileBytes(std::span<const uint8_t> bytes, uint32_t mask) {
    MacroReadResult result;
    // Short input is never decoded; the record stays value-initialized.
    if (bytes.size() < kMacroRecordSize) {
        result.status = MacroReadStatus::TooShort;
        return result;
    }
    // Bytes past the record size are ignored.
    result.record = DecodeMacroFile(bytes.first<kMacroRecordSize>());
    switch (CheckMacroRecord(result.record, mask)) {
        case MacroCheck::Valid: result.status = MacroReadStatus::Ok; break;
        case MacroCheck::BadMagic: result.status = MacroReadStatus::BadMagic; break;
        case MacroCheck::UnsupportedKey: result.status = MacroReadStatus::UnsupportedKey; break;
    }
    return result;
}

MacroReadResult ReadMacroFile(const std::filesystem::path& path, uint32_t mask, MacroOpenMode mode) {
    MacroReadResult result;
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; O_NONBLOCK
    // keeps opening a FIFO from waiting before the regular-file test below.
    const int flags = mode == MacroOpenMode::LibraryFile ? (O_RDWR | O_NOFOLLOW) : O_RDONLY;
    const FileHandle file(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!file.IsValid() || ::fstat(file.Get(), &st) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return result;
    }
    if (mode == MacroOpenMode::LibraryFile && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        // Opening for writing already refuses such a file to anyone but the administrator;
        // the mode bits make that hold for every user.
        result.error = EACCES;
        return result;
    }
    uint8_t bytes[kMacroRecordSize];
    size_t got = 0;
    while (got < kMacroRecordSize) {
        const ssize_t n = ::read(file.Get(), bytes + got, kMacroRecordSize - got);
        // An interrupted read is retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = MacroReadStatus::TooShort;
            result.error = errno;
            return result;
        }
        // End of file before the full record leaves got short, and CheckMacroFileBytes then
        // reports TooShort with error 0.
        if (n == 0) break;
        got += size_t(n);
    }
    return CheckMacroFileBytes(std::span<const uint8_t>(bytes, got), mask);
}

}  // namespace pexon
