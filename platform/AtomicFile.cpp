#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pexon {
namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }
}  // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::string tmp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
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
    if (::close(fd) != 0 && !ec) ec = LastError();
    if (!ec && ::rename(tmp.c_str(), path.c_str()) != 0) ec = LastError();
    if (ec) {
        ::unlink(tmp.c_str());
        return ec;
    }
    // Make the rename itself durable.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace pexon
