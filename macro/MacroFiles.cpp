/*
 * Gives the macro library its POSIX file helpers for creating, copying, moving, writing and
 * reading files, and for clearing files left by interrupted saves. Both copy functions go through
 * CopyOnce, which fills a temporary created by CreateAtomicTemporary in the target's folder and
 * renames it into place, either replacing the target or through RenameNoReplace. Functions that
 * can fail on a missing folder call MakeSureFolderExist and try once more. Folder walks use lstat,
 * so symbolic links are neither followed nor collected, and stop past kMaxCopyDepth levels.
 */
#include "macro/MacroFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "app/Log.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

// Reads errno at the moment of the call, so it has to run before anything else can change errno.
std::error_code Errno() { return {errno, std::generic_category()}; }
std::error_code Errno(int e) { return {e, std::generic_category()}; }

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    // With RENAME_NOREPLACE the kernel itself fails with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors mean the flag is not supported, by the file system or by the kernel;
    // any other error, EEXIST included, is passed on as it is.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot refuse by itself: a file can still be linked without
    // replacing; a folder is checked first (a race here only costs a refused move).
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST when the target exists, so a file is never replaced; the source
        // name is removed only once the new name exists.
        if (::link(from.c_str(), to.c_str()) != 0) return -1;
        ::unlink(from.c_str());
        return 0;
    }
    // Folders cannot be hard-linked, so the target is checked first and a plain rename is used.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from where the last call
    // stopped.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes no bytes is reported as a full disk, so the caller still finds a
            // meaningful errno.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// One attempt of a copy; returns 0 or the error. The target appears whole or not at all.
int CopyOnce(const fs::path& source, const fs::path& target, bool bReplace) {
    const FileHandle in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.IsValid()) return errno;
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0) return errno;
    // Anything but a regular file is refused before a temporary is made.
    if (!S_ISREG(st.st_mode)) return EINVAL;

    std::string tmp;
    // The temporary sits in the target's own folder so the final rename stays on one file system;
    // a bare file name uses the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    FileHandle out(CreateAtomicTemporary(folder, tmp));
    if (!out.IsValid()) return errno;
    int err = 0;
    std::vector<uint8_t> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.Get(), buffer.data(), size_t(n))) {
            err = errno;
            break;
        }
    }
    // The copy gets mode 0644, owner-writable, whatever mode the temporary was created with.
    if (!err && ::fchmod(out.Get(), 0644) != 0) err = errno;
    // The data is flushed before the rename, so the name never points at a file whose data is
    // still unwritten.
    if (!err && ::fsync(out.Get()) != 0) err = errno;
    // Renamed while still open and locked, so a cleaner never takes it for a stale one.
    if (!err && (bReplace ? ::rename(tmp.c_str(), target.c_str()) : RenameNoReplace(tmp, target)) != 0) err = errno;
    // On any failure the temporary is removed and the target is left as it was.
    if (err) ::unlink(tmp.c_str());
    return err;
}

void CollectFiles(const fs::path& folder, const fs::path& relative, int depth, std::vector<fs::path>& out) {
    // The top folder is depth 0, so with kMaxCopyDepth 64 folders at depth 65 and below are
    // skipped.
    if (depth > kMaxCopyDepth) return;
    std::vector<fs::path> entries;
    std::error_code ec;
    // A listing error ends the walk of this folder quietly; entries found before it are still
    // used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // Sorting each folder's entries gives the name order RegularFilesUnder promises.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        struct stat st {};
        // lstat reports a symbolic link as neither a regular file nor a folder, so links are
        // skipped.
        if (::lstat(entry.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            out.push_back(relative / entry.filename());
        } else if (S_ISDIR(st.st_mode)) {
            CollectFiles(entry, relative / entry.filename(), depth + 1, out);
        }
    }
}

// "<name>.mck." followed by the six characters mkstemp fills in.
bool IsFormerTemporaryName(std::string_view name) {
    constexpr std::string_view kMarker = ".mck.";
    constexpr size_t kRandom = 6;
    // At least one character of name must come before the marker; "a.mck.Ab12Cd" is 12 characters,
    // exactly the minimum.
    if (name.size() < kMarker.size() + kRandom + 1) return false;
    // The marker has to end right before the last six characters.
    if (name.substr(name.size() - kRandom - kMarker.size(), kMarker.size()) != kMarker) return false;
    for (char c : name.substr(name.size() - kRandom)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void RemoveLeftoversIn(const fs::path& folder, int depth) {
    if (depth > kMaxCopyDepth) return;
    // Runs at every level of the walk, not only at the top.
    RemoveStaleTemporaries(folder);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            RemoveLeftoversIn(it->path(), depth + 1);
        } else if (S_ISREG(st.st_mode) && IsFormerTemporaryName(it->path().filename().string())) {
            // Older versions held no lock while writing; their leftovers are removed as found.
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace

bool IsSaveLeftoverName(std::string_view fileName) {
    return IsAtomicWriteTemporaryName(fileName) || IsFormerTemporaryName(fileName);
}

void RemoveSaveLeftovers(const fs::path& folder) {
    // An empty path would otherwise walk the current folder.
    if (!folder.empty()) RemoveLeftoversIn(folder, 0);
}

std::vector<fs::path> RegularFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    // Starting from an empty relative path makes every result relative to folder.
    CollectFiles(folder, {}, 0, files);
    return files;
}

FileHandle::~FileHandle() {
    if (m_fd >= 0) ::close(m_fd);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The self-move test keeps the handle from closing the descriptor it is about to keep.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

bool MakeSureFolderExist(const fs::path& path) {
    const fs::path dir = path.parent_path();
    fs::path partial;
    // For "/home/u/m/a.mck" the parts are "/", "home", "u" and "m", and each one adds one level to
    // partial.
    for (const fs::path& part : dir) {
        partial /= part;
        // The root and the empty part left by a trailing separator are never created.
        if (part == partial.root_path() || part.empty()) continue;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        // EEXIST for a folder means it appeared in between, for example made by another process,
        // and counts as success; EEXIST for anything else fails.
        if (::mkdir(partial.c_str(), 0755) != 0 && !(errno == EEXIST && ::stat(partial.c_str(), &st) == 0 &&
                                                     S_ISDIR(st.st_mode))) {
            LogWrite("MakeSureFolderExist: create dir %s, err=0x%x", partial.c_str(), unsigned(errno));
            return false;
        }
    }
    return true;
}

FileHandle MyCreateFile(const fs::path& path) {
    const auto open = [&path] {
        return FileHandle(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    };
    FileHandle file = open();
    // Only a missing path makes the folder and retries; every other error fails at once.
    if (!file.IsValid() && errno == ENOENT) {
        if (!MakeSureFolderExist(path)) return {};
        file = open();
    }
    if (!file.IsValid()) LogWrite("MyCreateFile: %s, error=0x%x", path.c_str(), unsigned(errno));
    return file;
}

bool MyCopyFile(const fs::path& source, const fs::path& target) {
    int err = CopyOnce(source, target, false);
    std::error_code ec;
    // ENOENT can also mean a missing source, so the folder is made and the copy retried only when
    // the target's folder is absent.
    if (err == ENOENT && !fs::exists(target.parent_path(), ec)) {
        if (!MakeSureFolderExist(target)) return false;
        err = CopyOnce(source, target, false);
    }
    if (err) LogWrite("MyCopyFile: %s, error=0x%x", target.c_str(), unsigned(err));
    return err == 0;
}

std::error_code CopyFileReplacing(const fs::path& source, const fs::path& target) {
    const int err = CopyOnce(source, target, true);
    return err ? Errno(err) : std::error_code();
}

std::error_code MyMoveFile(const fs::path& from, const fs::path& to) {
    // RenameNoReplace leaves errno set on failure, and it is read right away.
    if (RenameNoReplace(from, to) != 0) return Errno();
    return {};
}

std::error_code WriteFileMakingFolder(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec = WriteFileAtomically(path, bytes);
    // Only a missing folder leads to a second attempt; other errors are returned as they are.
    if (ec == std::errc::no_such_file_or_directory) {
        if (!MakeSureFolderExist(path)) return Errno(ENOENT);
        ec = WriteFileAtomically(path, bytes);
    }
    return ec;
}

std::error_code WriteMacroFile(const fs::path& path, const MacroRecord& record) {
    const MacroBytes bytes = EncodeMacroFile(record);
    return WriteFileMakingFolder(path, bytes);
}

std::error_code ReadFileBytes(const fs::path& path, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    const FileHandle in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.IsValid()) return Errno();
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0) return Errno();
    if (!S_ISREG(st.st_mode)) return Errno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // The buffer is sized to the limit up front and trimmed to the bytes actually read.
    out.resize(limit);
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(in.Get(), out.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // On a read error out keeps the bytes read so far.
            out.resize(got);
            return Errno();
        }
        if (n == 0) break;
        got += size_t(n);
    }
    out.resize(got);
    return {};
}

}  // namespace pexon
