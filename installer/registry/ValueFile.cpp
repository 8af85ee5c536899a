#include "installer/registry/ValueFile.h"

#include "installer/registry/PosixStatus.h"
#include "installer/registry/StoreNames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pexon::quillet {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'R', 'V', '1'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Closes the descriptor when the scope ends.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    // Closes now, reporting the error that a delayed write may only show here.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A temporary file whose writer is gone: nobody holds its lock. Its writer locked it before
// writing anything, and the lock dies with the process, however it ended.
bool IsAbandoned(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Creates a fresh temporary file in `dirFd` and locks it for as long as `temp` stays open.
// A file that a clean-up removed between its creation and the lock is let go and another made.
int CreateLockedTempFile(int dirFd, const fs::path& folder, std::string& temp) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temp = (folder / (std::string(kTempFilePrefix) + "XXXXXX")).string();
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlinkat(dirFd, fs::path(temp).filename().c_str(), 0);
            errno = err;
            return -1;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

void RemoveAbandonedTempFiles(int dirFd) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTempFilePrefix)) continue;
        // Never through a link, and never anything but a file this store could have written.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        FdCloser closer(fd);
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !IsAbandoned(fd)) continue;
        // The name must still be the file that was found abandoned.
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            continue;
        }
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

std::vector<std::uint8_t> EncodeValueFile(DWORD type, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> image(kMagic.begin(), kMagic.end());
    image.reserve(kValueHeaderSize + data.size());
    PutU32(image, type);
    PutU32(image, static_cast<std::uint32_t>(data.size()));
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

LSTATUS DecodeValueFile(std::span<const std::uint8_t> image, DWORD& type, std::vector<std::uint8_t>& data) {
    if (image.size() < kValueHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), image.begin())) {
        return ERROR_REGISTRY_CORRUPT;
    }
    const std::uint32_t nSize = GetU32(image, 8);
    if (nSize > kMaxValueDataSize || image.size() != kValueHeaderSize + nSize) return ERROR_REGISTRY_CORRUPT;
    type = GetU32(image, 4);
    data.assign(image.begin() + kValueHeaderSize, image.end());
    return ERROR_SUCCESS;
}

LSTATUS ReadValueFile(const fs::path& path, DWORD& type, std::vector<std::uint8_t>& data) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return StatusFromErrno(errno, ERROR_CANTREAD);
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return StatusFromErrno(errno, ERROR_CANTREAD);
    if (!S_ISREG(st.st_mode)) return ERROR_REGISTRY_CORRUPT;
    // The size found on disk is checked before anything is allocated for it.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kValueHeaderSize + kMaxValueDataSize) {
        return ERROR_REGISTRY_CORRUPT;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t n = ::read(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return StatusFromErrno(errno, ERROR_CANTREAD);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    image.resize(done);
    return DecodeValueFile(image, type, data);
}

LSTATUS ReplaceFileAtomically(const fs::path& folder, const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return StatusFromErrno(errno, ERROR_CANTWRITE);
    FdCloser dirCloser(dirFd);

    // What a killed writer left here would otherwise stay for good.
    RemoveAbandonedTempFiles(dirFd);

    std::string temp;
    const int fd = CreateLockedTempFile(dirFd, folder, temp);
    if (fd < 0) return StatusFromErrno(errno, ERROR_CANTWRITE);
    FdCloser fileCloser(fd);

    if (!(::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0)) {
        const int err = errno;
        ::unlink(temp.c_str());
        return StatusFromErrno(err, ERROR_CANTWRITE);
    }
    // Renamed while still open and locked, so no clean-up takes the whole file for abandoned
    // in between; fsync has already reported any error that closing could.
    const fs::path target = folder / fileName;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return StatusFromErrno(err, ERROR_CANTWRITE);
    }
    fileCloser.Close();
    // The rename itself is only lasting once the folder is on disk too.
    ::fsync(dirFd);
    return ERROR_SUCCESS;
}

}  // namespace pexon::quillet
