/*
 * Records and detects top-level windows as marker files named <class>.<pid> in one folder, and
 * judges whether each marker's process still runs by reading /proc. WindowMarker::Register checks
 * the class name, writes the pid and, when it can be read, the start time to a temporary file, and
 * renames that file into place. The destructor unlinks the marker, but only in the process that
 * registered it. MarkerWindowFinder scans the folder, parses each file name, matches the class
 * ignoring ASCII case, reads the marker and asks IsProcessRunning. Every read refuses links,
 * non-regular files and oversized content, so a stray entry is skipped instead of blocking the
 * scan.
 */
#include "installer/system/WindowMarkers.h"

#include "installer/system/Utf16.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace pexon::quillet {
namespace {

constexpr std::size_t kMaxClassNameBytes = 200;
// A pid of at most 10 digits, a start time and the separators fit under this size; ReadSmallFile
// rejects any longer file.
constexpr std::size_t kMaxMarkerBytes = 64;

// Rejects names that cannot stand as one file name: empty, over 200 bytes, "." or "..", a '/', or
// any control byte including NUL and DEL. Bytes from 0x80 up pass, so UTF-8 names are allowed.
bool IsValidClassName(std::string_view name) {
    if (name.empty() || name.size() > kMaxClassNameBytes || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/') return false;
    }
    return true;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view digits) {
    // Only plain decimal digits pass, so signs and blanks fail before from_chars runs. The
    // 20-digit cap bounds the work, and from_chars still reports overflow for the type: twenty
    // nines do not fit an unsigned long long.
    if (digits.empty() || digits.size() > 20) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    T value{};
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (err != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<long> ParsePid(std::string_view digits) {
    const auto pid = ParseNumber<long>(digits);
    // Zero and negative values are refused because kill would treat them as process groups.
    if (!pid || *pid <= 0 || *pid > INT_MAX) return std::nullopt;
    return pid;
}

// Splits on space, tab, CR and LF, so leading, trailing or repeated blanks produce no empty words.
// The views point into `text`, which must outlive the result.
std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Reads a small regular file without following a link or blocking on a pipe placed there.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t nMaxBytes, int& err) {
    // O_NOFOLLOW makes the open fail on a symlink, and O_NONBLOCK stops the open from waiting on a
    // FIFO. The fstat check below then rejects anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return std::nullopt;
    }
    std::optional<std::string> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The buffer holds one byte more than the limit. This tells a file of exactly nMaxBytes,
        // which is kept, from a longer one, which gives nullopt.
        std::string text(nMaxBytes + 1, '\0');
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            // A read cut short by a signal is retried; an error or end of file ends the loop with
            // whatever was read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done <= nMaxBytes) {
            text.resize(done);
            result = std::move(text);
        }
    }
    // Every failure after open reports EINVAL, so the caller sees ENOENT only when open itself
    // found no file.
    err = result ? 0 : EINVAL;
    ::close(fd);
    return result;
}

struct ProcStat {
    char state;
    unsigned long long startTime;
};

std::optional<ProcStat> ReadProcStat(long pid, int& err) {
    // The command name may hold blanks and parentheses; the fields after its last ')' do not.
    const auto text = ReadSmallFile(fs::path("/proc") / std::to_string(pid) / "stat", 4096, err);
    if (!text) return std::nullopt;
    // Taking the last ')' means a command name such as "a) b" cannot shift the fields that follow.
    const std::size_t close = text->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    const auto fields = SplitBlanks(std::string_view(*text).substr(close + 1));
    // fields[0] is field 3 (state), fields[19] field 22 (start time).
    if (fields.size() < 20 || fields[0].size() != 1) return std::nullopt;
    const auto start = ParseNumber<unsigned long long>(fields[19]);
    if (!start) return std::nullopt;
    return ProcStat{fields[0][0], *start};
}

struct MarkerName {
    std::string_view className;
    long pid;
};

std::optional<MarkerName> ParseMarkerName(std::string_view fileName) {
    // The pid follows the last dot, so class names may contain dots: "My.Class.42" gives class
    // "My.Class" and pid 42. A temporary "X.42.tmp" fails here because "tmp" is not a pid, and a
    // leading dot would leave the class empty.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const auto pid = ParsePid(fileName.substr(dot + 1));
    if (!pid) return std::nullopt;
    return MarkerName{fileName.substr(0, dot), *pid};
}

// A marker counts when it names the same process as its file name and that process runs.
bool IsLiveMarker(const fs::path& path, long pidFromName) {
    int err = 0;
    const auto text = ReadSmallFile(path, kMaxMarkerBytes, err);
    if (!text) return false;
    const auto words = SplitBlanks(*text);
    // Exactly one or two words are allowed: the pid, optionally followed by the start time.
    if (words.empty() || words.size() > 2) return false;
    const auto pid = ParsePid(words[0]);
    // The pid inside the file must equal the one in its name, so a marker renamed to another pid
    // does not count.
    if (!pid || *pid != pidFromName) return false;
    std::optional<unsigned long long> startTime;
    if (words.size() == 2) {
        startTime = ParseNumber<unsigned long long>(words[1]);
        if (!startTime) return false;
    }
    // Without a recorded start time only liveness is checked, so a reused pid would still count.
    return IsProcessRunning(*pid, startTime);
}

}  // namespace

std::optional<unsigned long long> ProcessStartTime(long pid) {
    int err = 0;
    // All read failures look the same here; any of them gives nullopt, and Register then writes
    // the pid alone.
    const auto stat = ReadProcStat(pid, err);
    if (!stat) return std::nullopt;
    return stat->startTime;
}

bool IsProcessRunning(long pid, std::optional<unsigned long long> startTime) {
    if (pid <= 0 || pid > INT_MAX) return false;
    int err = 0;
    if (const auto stat = ReadProcStat(pid, err)) {
        // State Z is a zombie and X or x a dead task.
        if (stat->state == 'Z' || stat->state == 'X' || stat->state == 'x') return false;
        // A different start time means the pid now belongs to a process that started later.
        return !startTime || *startTime == stat->startTime;
    }
    // ENOENT counts as "not running" only when /proc itself is readable; otherwise the missing
    // entry proves nothing and the null signal decides.
    if (err == ENOENT && ::access("/proc/self/stat", R_OK) == 0) return false;
    // Without /proc, the kernel's answer to a null signal is the best there is.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

MarkerWindowFinder::MarkerWindowFinder(fs::path folder) : m_folder(std::move(folder)) {}

bool MarkerWindowFinder::FindWindowOfClass(std::u16string_view className) const {
    // The strict conversion makes a name with an unpaired surrogate match nothing, so after
    // replacement it cannot collide with another name.
    const auto wanted = Utf16ToUtf8Strict(className);
    if (!wanted || !IsValidClassName(*wanted)) return false;
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    // Iteration errors, including a missing folder, end the loop, which then reports no window.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string fileName = it->path().filename().string();
        const auto marker = ParseMarkerName(fileName);
        // The marker's contents are read only after its name matches, so unrelated files are never
        // opened.
        if (marker && EqualsNoCaseAscii(marker->className, *wanted) && IsLiveMarker(it->path(), marker->pid)) return true;
    }
    return false;
}

std::optional<WindowMarker> WindowMarker::Register(const fs::path& folder, std::u16string_view className,
                                                   std::error_code& ec) {
    ec.clear();
    const auto name = Utf16ToUtf8Strict(className);
    if (!name || !IsValidClassName(*name)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    // create_directories reports no error when the folder already exists.
    fs::create_directories(folder, ec);
    if (ec) return std::nullopt;

    const long pid = static_cast<long>(::getpid());
    std::string content = std::to_string(pid);
    // When the start time cannot be read, the marker holds only the pid, and readers then check
    // liveness alone.
    if (const auto start = ProcessStartTime(pid)) content += " " + std::to_string(*start);
    content += "\n";

    // Written aside and renamed, so a reader never sees a half-written marker.
    const fs::path path = folder / (*name + "." + std::to_string(pid));
    const fs::path temp = folder / (*name + "." + std::to_string(pid) + ".tmp");
    // O_NOFOLLOW refuses a symlink at the temporary name, and O_TRUNC clears what an earlier
    // failed attempt by the same pid left there.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        ec = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    // There is only one write; a short write counts as failure and is reported as EIO.
    const ssize_t n = ::write(fd, content.data(), content.size());
    // errno is saved before close, which could overwrite it.
    const int writeErr = errno;
    if (::close(fd) != 0 || n != static_cast<ssize_t>(content.size())) {
        ec = std::error_code(n < 0 ? writeErr : EIO, std::generic_category());
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    // rename replaces an existing marker of the same name in one step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ec = std::error_code(errno, std::generic_category());
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return WindowMarker(path, pid);
}

WindowMarker::WindowMarker(fs::path path, long nOwnerPid) : m_path(std::move(path)), m_nOwnerPid(nOwnerPid) {}

// The source's owner pid becomes 0, which getpid never returns, so the moved-from object's
// destructor leaves the file in place.
WindowMarker::WindowMarker(WindowMarker&& other) noexcept
    : m_path(std::move(other.m_path)), m_nOwnerPid(std::exchange(other.m_nOwnerPid, 0)) {}

WindowMarker::~WindowMarker() {
    // A forked child that inherits the object does not own the window.
    if (static_cast<long>(::getpid()) == m_nOwnerPid) ::unlink(m_path.c_str());
}

}  // namespace pexon::quillet
