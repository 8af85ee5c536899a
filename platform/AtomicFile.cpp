#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace fs = std::filesystem;

namespace pexon {
namespace {

constexpr std::string_view kTempPrefix = ".~px";
constexpr size_t kTempRandomChars = 6;  // what mkstemp fills in

std::error_code LastError() { return {errno, std::generic_category()}; }

bool IsRandomChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// The lock tells a cleaner that a write is running; a file the cleaner removed between
// mkstemp and flock is noticed (no links left) and another one is made.
int CreateAtomicTemporary(const fs::path& dir, std::string& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = (dir / (std::string(kTempPrefix) + "XXXXXX")).string();
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool IsAtomicWriteTemporaryName(std::string_view fileName) {
    if (fileName.size() != kTempPrefix.size() + kTempRandomChars || !fileName.starts_with(kTempPrefix)) return false;
    for (char c : fileName.substr(kTempPrefix.size())) {
        if (!IsRandomChar(c)) return false;
    }
    return true;
}

std::error_code WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmp;
    const int fd = CreateAtomicTemporary(dir, tmp);
    if (fd < 0) return LastError();

    std::error_code ec;
    size_t done = 0;
    while (!ec && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ec = n < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
        } else {
            done += size_t(n);
        }
    }
    if (!ec && ::fchmod(fd, 0644) != 0) ec = LastError();
    if (!ec && ::fsync(fd) != 0) ec = LastError();
    // Renamed while still open and locked, so no cleaner can take it for a stale one.
    if (!ec && ::rename(tmp.c_str(), path.c_str()) != 0) ec = LastError();
    if (ec) ::unlink(tmp.c_str());
    ::close(fd);
    if (ec) return ec;
    // Make the rename itself durable.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

size_t RemoveStaleTemporaries(const fs::path& folder) {
    size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!IsAtomicWriteTemporaryName(p.filename().string())) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A write in progress holds the lock; only a file nobody holds is left over.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(p.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace pexon
