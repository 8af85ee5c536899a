/*
 * Lists running processes by scanning a folder laid out like /proc. Every entry whose name is all
 * digits is a process: its cmdline gives the argv[0] base name, comm gives the kernel's name, and
 * the exe link gives the executable's base name. Each process is read on its own, so one that
 * vanishes midway is skipped or keeps the names already read, and any name that cannot be read
 * stays empty.
 */
#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/Text.h"

namespace pexon {
namespace {

// The start of a small /proc file (they report a size of 0, so read until the end).
std::string ReadStart(const std::string& path, size_t maxBytes) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    // The buffer is sized up front and filled in a loop, because reads may return fewer bytes than
    // asked; EINTR is retried, and end of file or an error stops the loop.
    bytes.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Shrinks to what arrived: a comm of "bash\n" leaves 5 bytes.
    bytes.resize(got);
    return bytes;
}

std::string ReadLinkTarget(const std::string& path) {
    char target[4096];
    // readlink adds no terminating NUL, so n gives the length; a failure (-1) or an empty result
    // gives an empty string.
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool IsProcessFolderName(const char* name) {
    // Without this check, the empty string would pass the digit loop below.
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') return false;
    }
    return true;
}

std::u16string ExecutableBaseName(std::string target) {
    // A program replaced on disk while it runs (an update) still runs under its old name.
    constexpr std::string_view deleted = " (deleted)";
    // The size test keeps a target that is only " (deleted)"; "/usr/bin/foo (deleted)" becomes
    // "foo".
    if (target.size() > deleted.size() && target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    const size_t slash = target.rfind('/');
    return Utf8ToUtf16(slash == std::string::npos ? target : target.substr(slash + 1));
}

// argv[0] is all we need of the command line; a longer first argument is cut here.
constexpr size_t kCommandLineBytes = 4096;
// comm holds at most 15 bytes and a newline.
constexpr size_t kCommBytes = 64;

}  // namespace

std::u16string CommandBaseName(std::string_view argv0) {
    const size_t separator = argv0.find_last_of("/\\");
    return Utf8ToUtf16(separator == std::string_view::npos ? argv0 : argv0.substr(separator + 1));
}

ProcProcessSource::ProcProcessSource(std::filesystem::path procRoot) : m_procRoot(std::move(procRoot)) {}

std::vector<RunningProcess> ProcProcessSource::RunningProcesses() const {
    std::vector<RunningProcess> processes;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(m_procRoot.c_str()), &::closedir);
    if (!dir) return processes;
    const std::string root = m_procRoot.string() + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsProcessFolderName(entry->d_name)) continue;
        const std::string folder = root + entry->d_name + '/';
        const std::string commandLine = ReadStart(folder + "cmdline", kCommandLineBytes);
        // Kernel threads, and processes that ended before the read, give an empty cmdline and are
        // skipped.
        if (commandLine.empty()) continue;

        RunningProcess process;
        process.pid = std::atoi(entry->d_name);
        // Arguments in cmdline are separated by NULs, so the c_str() view stops at argv[0].
        process.commandName = CommandBaseName(std::string_view(commandLine.c_str()));
        std::string comm = ReadStart(folder + "comm", kCommBytes);
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        process.processName = Utf8ToUtf16(comm);
        // The link is unreadable for other users' processes; executableName then stays empty.
        if (const std::string target = ReadLinkTarget(folder + "exe"); !target.empty()) {
            process.executableName = ExecutableBaseName(target);
        }
        processes.push_back(std::move(process));
    }
    return processes;
}

}  // namespace pexon
