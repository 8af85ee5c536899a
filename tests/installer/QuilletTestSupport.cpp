/*
 * Implements the shared test helpers: a temporary folder whose destructor reopens folder modes
 * before deleting, a clock that shortens Sleep while still counting its full length, redirection
 * of standard error into a file, forked children that return a string over one pipe and their
 * standard error over another, a child process that holds a window marker until a pipe closes, and
 * a registry wrapper that timestamps SetValue calls. The fork-based helpers flush stdio before
 * forking, so buffered output is not printed twice. Their children leave through _exit, so the
 * parent's atexit handlers do not run in them.
 */
#include "QuilletTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pexon::quillet::test {
namespace {

// The privilege-drop path is the only one that produces this code, because the body's own outcomes
// are exit codes 0 or 3; the parent reads it as "skipped" only after a normal exit.
constexpr int kSkipExitCode = 77;
// The child uses this id for both setgid and setuid.
constexpr uid_t kNobody = 65534;

// Loops because write may take fewer bytes than asked. EINTR is retried, but any other error or a
// zero-byte write stops silently, so the reader can get a shortened payload.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// A pipe reaches end of file only once every write end is closed, which is why callers close their
// own write ends before calling this. Errors other than EINTR end the read with whatever text has
// arrived.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Root ignores file modes; the tests want the refusal a user without rights meets.
bool DropPrivileges(std::string& why) {
    // A process that is not root already meets file modes, so there is nothing to drop.
    if (::geteuid() != 0) return true;
    // Groups and gid must change while the process is still root, because after setuid it can no
    // longer change them. The final geteuid check catches a process that still holds root.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0) {
        why = "cannot drop root rights here";
        return false;
    }
    return true;
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the created path; the
    // folder starts at mode 0700, which the next step widens.
    std::string pattern = (fs::temp_directory_path() / "quillet-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    fs::permissions(m_path, fs::perms(0755));
}

TempFolder::~TempFolder() {
    // Tests take rights away from folders; give them back so everything can go.
    std::error_code ec;
    // Errors go into ec so that an unreadable entry ends the walk instead of throwing from a
    // destructor. remove_all needs write permission on each folder to delete its entries. Symlinks
    // are skipped because is_directory follows them and would change a target outside the tree.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms(0755), ec);
    }
    fs::remove_all(m_path, ec);
}

ScaledClock::ScaledClock(double nScale) : m_nScale(nScale), m_start(Steady::now()) {}

// Program time is every Sleep's full length plus the real time spent outside them. Example at
// scale 50: Sleep(3000) takes about 60 ms of real time, and 10 ms of other work adds to it. Then
// awake = 70 - 60 = 10, so Now gives 3010. The lock keeps m_slept and m_realAsleep from being read
// half-updated.
milliseconds ScaledClock::Now() const {
    const std::lock_guard lock(m_mutex);
    const Steady::duration awake = Steady::now() - m_start - m_realAsleep;
    return m_slept + std::chrono::duration_cast<milliseconds>(awake);
}

// The real sleep is measured, not assumed, so an overrun on a busy machine is subtracted in Now
// instead of counting as program time. While a Sleep is still running, Now counts its real time so
// far as awake time.
void ScaledClock::Sleep(milliseconds duration) {
    const Steady::time_point before = Steady::now();
    // Fractional milliseconds keep short waits from truncating: 3000 / 50 is 60 ms, and 10 / 50 is
    // 0.2 ms.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(static_cast<double>(duration.count()) / m_nScale));
    const Steady::duration asleep = Steady::now() - before;
    const std::lock_guard lock(m_mutex);
    m_slept += duration;
    m_realAsleep += asleep;
}

// The flush sends earlier buffered text to the old stderr, not into the file. If open fails,
// m_savedFd stays -1, nothing is redirected, and Finish only reads the file.
StderrCapture::StderrCapture(fs::path file) : m_file(std::move(file)), m_savedFd(-1) {
    std::fflush(stderr);
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    // This keeps a copy of the original stderr for Finish to restore. After dup2, fd 2 refers to
    // the file, so the extra descriptor can be closed.
    m_savedFd = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

StderrCapture::~StderrCapture() {
    Finish();
}

// Finish can be called more than once: after the first call m_savedFd is -1, so later calls and
// the destructor only reread the file.
std::string StderrCapture::Finish() {
    if (m_savedFd >= 0) {
        std::fflush(stderr);
        ::dup2(m_savedFd, STDERR_FILENO);
        ::close(m_savedFd);
        m_savedFd = -1;
    }
    return ReadFileText(m_file);
}

ChildOutcome RunInChild(const std::function<std::string()>& body, bool bUnprivileged) {
    ChildOutcome outcome;
    int out[2];
    int err[2];
    if (::pipe(out) != 0) {
        outcome.payload = "pipe failed";
        return outcome;
    }
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        outcome.payload = "pipe failed";
        return outcome;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::close(err[0]);
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[1]);
        std::string payload;
        int code = 0;
        // When privileges cannot be dropped, the body never runs and the payload carries the
        // reason.
        if (bUnprivileged && !DropPrivileges(payload)) {
            code = kSkipExitCode;
        } else {
            try {
                // Exceptions are caught so the child always reaches _exit; the message becomes the
                // payload, with exit code 3.
                payload = body();
            } catch (const std::exception& e) {
                payload = std::string("exception: ") + e.what();
                code = 3;
            }
        }
        WriteAll(out[1], payload);
        ::_exit(code);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        outcome.payload = "fork failed";
        return outcome;
    }
    // The child's diagnostics are a few lines, well within what a pipe holds while it runs.
    outcome.payload = ReadAll(out[0]);
    // This read starts only after the payload pipe reaches end of file, that is, once the child
    // has exited.
    outcome.stderrText = ReadAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    // Reaping here also keeps the child from staying a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal leaves bExitedNormally false and nExitCode -1.
    outcome.bExitedNormally = WIFEXITED(status);
    outcome.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.bSkipped = outcome.bExitedNormally && outcome.nExitCode == kSkipExitCode;
    return outcome;
}

// The ready pipe carries one byte, "R" or "E", for whether registration worked. Nothing is ever
// written to the hold pipe: the child blocks reading it until the parent closes its end. Every
// early return leaves m_bReady false, so Ok reports failure.
ScopedWizardWindow::ScopedWizardWindow(const fs::path& markerFolder, std::u16string_view className) {
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(hold) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        std::error_code ec;
        {
            // The marker lives in an inner block so its destructor runs before _exit, which would
            // skip it.
            auto marker = WindowMarker::Register(markerFolder, className, ec);
            WriteAll(ready[1], marker ? "R" : "E");
            ::close(ready[1]);
            // Keeps the window until the test lets go of it.
            char c;
            // The read returns 0 once the parent's write end closes, and that also happens if the
            // parent dies.
            while (::read(hold[0], &c, 1) < 0 && errno == EINTR) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    if (m_pid < 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        return;
    }
    m_holdFd = hold[1];
    // This blocks until the child writes and closes its end, so the marker exists before the
    // constructor returns. A child that dies first gives an empty string, which means not ready.
    m_bReady = ReadAll(ready[0]) == "R";
    ::close(ready[0]);
}

// The hold pipe must close first so the child can return from its read; reaping before that would
// wait forever.
ScopedWizardWindow::~ScopedWizardWindow() {
    if (m_holdFd >= 0) ::close(m_holdFd);
    Reap();
}

// SIGKILL gives the marker's destructor no chance to run, so the file stays. WNOWAIT waits for the
// death but leaves the child unreaped, so its pid cannot be reused while the stale marker is
// examined.
void ScopedWizardWindow::KillWithoutCleanup() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

// After this call m_pid is -1, so a second Reap or the destructor does not wait again.
void ScopedWizardWindow::Reap() {
    if (m_pid <= 0) return;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

LSTATUS TimedRegistry::CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    return m_inner.CreateKey(root, subKey, hKey);
}

LSTATUS TimedRegistry::OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    return m_inner.OpenKey(root, subKey, hKey);
}

LSTATUS TimedRegistry::SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                                std::span<const std::uint8_t> data) {
    // The time is recorded before the inner call, so a SetValue that fails is still counted.
    m_setTimes.push_back(m_clock.Now());
    return m_inner.SetValue(hKey, name, type, data);
}

LSTATUS TimedRegistry::QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                                  std::vector<std::uint8_t>& data) {
    return m_inner.QueryValue(hKey, name, type, data);
}

LSTATUS TimedRegistry::CloseKey(RegKeyHandle hKey) {
    return m_inner.CloseKey(hKey);
}

// A missing or unreadable file gives an empty vector rather than an error.
std::vector<std::uint8_t> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Folders and files at every depth are listed, with their paths relative to root. A missing root
// gives an empty list. The sort makes comparisons independent of directory order, for example
// {"%=DisplayName", "%=EstimatedSize"}.
std::vector<std::string> ListTree(const fs::path& root) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        paths.push_back(fs::relative(it->path(), root).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace pexon::quillet::test
