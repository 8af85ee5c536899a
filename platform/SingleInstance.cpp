#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"

namespace pexon {

std::u16string MutexName(std::u16string_view textMutex) {
    return std::u16string(textMutex.empty() ? kDefaultMutexName : textMutex);
}

std::filesystem::path InstanceRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;

    // Without a runtime folder, a folder of our own in /tmp; it must be ours and private,
    // or another user could hold our lock or answer on our socket.
    const std::filesystem::path folder = "/tmp/pexon-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0077) != 0) {
        return {};
    }
    return folder;
}

std::string InstanceFileStem(std::u16string_view mutexName) {
    std::string stem;
    for (char16_t c : mutexName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        stem += plain ? static_cast<char>(c) : '_';
    }
    // A file name has its limits; the rest of a very long name adds nothing.
    if (stem.size() > 200) stem.resize(200);
    return stem.empty() ? Utf16ToUtf8(kDefaultMutexName) : stem;
}

CInstanceLock::~CInstanceLock() { Release(); }

InstanceLockResult CInstanceLock::Acquire(std::u16string_view mutexName) {
    if (IsHeld()) return InstanceLockResult::Acquired;
    const std::filesystem::path folder = InstanceRuntimeFolder();
    if (folder.empty()) {
        m_lockPath.clear();
        m_socketPath.clear();
        return InstanceLockResult::Failed;
    }
    const std::string stem = "pexon-" + InstanceFileStem(mutexName);
    m_lockPath = folder / (stem + ".lock");
    m_socketPath = folder / (stem + ".sock");

    const int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceLockResult::Failed;
    // flock belongs to the open file: it goes with the process, however it ends, so a crashed
    // first instance never blocks the next start.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? InstanceLockResult::AlreadyExists : InstanceLockResult::Failed;
    }
    m_fd = fd;
    return InstanceLockResult::Acquired;
}

void CInstanceLock::Release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace pexon
