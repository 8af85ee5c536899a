/*
 * Explains after the fact why a file operation failed by probing the path with POSIX calls,
 * returning "PATH: reason" with the strerror text where the system gives one. The checks run from
 * the most basic to the most specific, so the first one that fails names the reason, and a path
 * that passes them all gets a general closing reason.
 */
#include "cli/FileProblem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pexon::cli {
namespace {

std::string With(const std::filesystem::path& file, const std::string& reason) { return file.string() + ": " + reason; }

}  // namespace

std::string ReadProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return With(file, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return With(file, "not a regular file");
    // Opened only to test read permission and closed at once; nothing is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return With(file, std::strerror(errno));
    ::close(fd);
    // An empty file is reported only after it proved readable.
    if (info.st_size == 0) return With(file, "the file is empty");
    // Readable and not empty: what was refused is its content, which the message above names.
    return With(file, "its content was refused");
}

std::string WriteProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return With(file, std::strerror(EISDIR));
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "out.json" has an empty parent, so the current folder is checked.
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &info) != 0) return With(file, std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return With(file, std::strerror(ENOTDIR));
    if (::access(folder.c_str(), W_OK) != 0) return With(file, std::strerror(errno));
    return With(file, "the file could not be written");
}

}  // namespace pexon::cli
