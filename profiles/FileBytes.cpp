/*
 * Reads up to `limit` bytes with POSIX open and read, looping because one read may return fewer
 * bytes than asked. EINTR retries the read, zero ends at end of file, and `out` is shrunk to what
 * actually arrived.
 */
#include "profiles/FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pexon {

std::error_code ReadFilePrefix(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    out.resize(limit);
    size_t done = 0;
    std::error_code ec;
    while (done < limit) {
        const ssize_t n = ::read(fd, out.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ec = {errno, std::generic_category()};
            break;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    ::close(fd);
    out.resize(done);
    return ec;
}

}  // namespace pexon
