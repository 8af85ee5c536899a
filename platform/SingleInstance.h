// The single-instance guard: one running program per user and mutex name. The first start
// holds an exclusive lock on a file in the user's runtime folder for its whole life; a second
// start finds the lock taken and only hands an activation to the first (through the local
// socket whose path lives beside the lock file; the window layer runs that socket).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pexon {

// The name used when the language file gives no mutex name.
inline constexpr std::u16string_view kDefaultMutexName = u"PEXON_BRIVON_MUTEX";

// The mutex name for a tc_mutex text: the text itself, or the default when it is empty.
std::u16string MutexName(std::u16string_view textMutex);

// The folder for the lock and the socket: $XDG_RUNTIME_DIR when it is an absolute path,
// else a private folder /tmp/pexon-<uid> (made with mode 0700 and refused when someone else
// owns it). Empty when no such folder can be had.
std::filesystem::path InstanceRuntimeFolder();

// The mutex name made safe as one file name: the name comes from the language file, so any
// character other than ASCII letters, digits, '-' and '_' becomes '_' and it can never climb
// out of the runtime folder or name a hidden file.
std::string InstanceFileStem(std::u16string_view mutexName);

enum class InstanceLockResult {
    Acquired,       // this is the first instance
    AlreadyExists,  // another instance holds the lock
    Failed,         // no runtime folder or the lock file cannot be opened
};

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Tries to take the lock for `mutexName` without waiting. Taking it again while held
    // keeps the lock and answers Acquired.
    InstanceLockResult Acquire(std::u16string_view mutexName);
    // Gives the lock back (also done by the destructor); harmless when not held.
    void Release();

    bool IsHeld() const { return m_fd >= 0; }
    // The lock file and the socket of the name asked for last (empty before Acquire or
    // without a runtime folder).
    const std::filesystem::path& LockPath() const { return m_lockPath; }
    const std::filesystem::path& SocketPath() const { return m_socketPath; }

private:
    int m_fd = -1;
    std::filesystem::path m_lockPath;
    std::filesystem::path m_socketPath;
};

}  // namespace pexon
