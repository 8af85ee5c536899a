/*
 * Persists each simulated device as one JSON file and lets every caller change it under an
 * exclusive flock on a hidden lock file for that kind. Change carries each exchange: it checks the
 * folder, takes the lock and reads the file. It then reuses a cached record when the text matches
 * what this process last saw, or parses the file otherwise. After running the edit it writes a new
 * file through a temporary one renamed into place, and caches the written text with its record for
 * the next call. Read is Change with an edit that only views.
 */
#include "hidport/sim/SimStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "hidport/sim/SimHex.h"

namespace pexon::sim {

namespace {

// A file whose format field differs is rejected as damaged.
constexpr int kFormat = 1;
// AddInput drops the oldest report once more than this many are held.
constexpr size_t kKeptInputs = 32;

// Draws until nonzero, so a fresh generation never equals the 0 an unset SimRecord holds.
uint32_t NewGeneration() {
    static std::random_device source;
    uint32_t g = 0;
    while (g == 0) g = source();
    return g;
}

// A descriptor closed when it leaves scope.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Copying is removed so each descriptor is closed exactly once.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads errno, so it must run before any call that may change it; the write paths build their
// message before unlinking.
std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Holds the device's lock file locked for the lifetime of the object.
class DeviceLock {
public:
    // O_NOFOLLOW refuses a lock file that is a symbolic link. On any failure the object holds no
    // lock and error() is non-empty, which the caller must check before touching the device file.
    explicit DeviceLock(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (m_fd.get() < 0) {
            m_error = SystemError("cannot open", path);
            return;
        }
        // flock is retried when a signal interrupts the wait.
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = SystemError("cannot lock", path);
                return;
            }
        }
    }
    const std::string& error() const { return m_error; }

private:
    Fd m_fd;  // closing it releases the lock
    std::string m_error;
};

// A missing file gives nullopt with `error` left empty, so callers can tell an absent device from
// a failed read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno != ENOENT) error = SystemError("cannot read", path);
        return std::nullopt;
    }
    std::string text;
    char chunk[8192];
    for (;;) {
        // Reads to end of file in chunks, retrying a read cut short by a signal.
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read", path);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    return text;
}

// Returns an empty text on success, else the error. The temporary name joins the process id and a
// per-process counter, and O_EXCL refuses an existing name, so concurrent writers never share a
// temporary file.
std::string WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0) return SystemError("cannot create", temp);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write of zero bytes counts as a failure, which keeps the loop from spinning.
            if (n <= 0) {
                std::string error = SystemError("cannot write", temp);
                ::unlink(temp.c_str());
                return error;
            }
            done += static_cast<size_t>(n);
        }
    }
    // Renaming within the same folder replaces the file in one step; on failure the temporary file
    // is removed and the old file stays.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = SystemError("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    return {};
}

std::string ParseRecord(SimKind kind, const std::string& text, SimRecord& record) {
    // Parsing runs without exceptions, so bad JSON shows up as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a JSON object";
    if (j.value("format", 0) != kFormat) return "unknown format";
    std::string error;
    // The kind comes from the caller, not from the device field that FormatRecord writes.
    auto model = ModelFromJson(kind, j.value("model", nlohmann::json::object()), error);
    if (!model) return error;
    // plugged, generation, memory and input are required, and a missing or mistyped one throws
    // into the catch below; failNext, delayMs and volatile take defaults when absent. On any error
    // the record may be partly filled.
    try {
        record.model = *model;
        record.plugged = j.at("plugged").get<bool>();
        record.generation = j.at("generation").get<uint32_t>();
        record.failNext = j.value("failNext", 0u);
        record.delayMs = j.value("delayMs", 0u);
        record.device = MakeDevice(record.model);
        if (!record.device->LoadMemory(j.at("memory"), error)) return error;
        record.device->LoadVolatile(j.value("volatile", nlohmann::json::object()));
        const nlohmann::json& input = j.at("input");
        record.inputSeq = input.at("seq").get<uint64_t>();
        for (const nlohmann::json& r : input.at("reports")) {
            auto bytes = FromHex(r.at("data").get<std::string>());
            // Every stored report needs at least its id byte, so an empty one marks the file as
            // damaged.
            if (!bytes || bytes->empty()) return "damaged input report";
            record.inputs.push_back({r.at("seq").get<uint64_t>(), std::move(*bytes)});
        }
    } catch (const nlohmann::json::exception& e) {
        return std::string("bad field: ") + e.what();
    }
    return {};
}

std::string FormatRecord(const SimRecord& r) {
    nlohmann::json reports = nlohmann::json::array();
    for (const SimInput& in : r.inputs) reports.push_back({{"seq", in.seq}, {"data", ToHex(in.report)}});
    const nlohmann::json j{{"format", kFormat},
                           {"device", KindName(r.model.kind)},
                           {"model", ModelToJson(r.model)},
                           {"plugged", r.plugged},
                           {"generation", r.generation},
                           {"failNext", r.failNext},
                           {"delayMs", r.delayMs},
                           {"memory", r.device->SaveMemory()},
                           {"volatile", r.device->SaveVolatile()},
                           {"input", {{"seq", r.inputSeq}, {"reports", reports}}}};
    // One-space indentation and a trailing newline.
    return j.dump(1) + "\n";
}

// The last text this process read or wrote for each state file, with the record it holds.
// Most exchanges find the file as this process left it, and parsing it again would cost
// more than the exchange itself. The text is compared whole, so a change by another
// process or by hand is always seen.
class RecordCache {
public:
    // Removes the entry whatever the outcome, so a record handed out for editing is never also
    // left in the cache; it returns a record only on an exact text match.
    std::optional<SimRecord> Take(const std::filesystem::path& file, const std::string& text) {
        std::lock_guard guard(m_lock);
        auto found = m_entries.find(file.string());
        if (found == m_entries.end()) return std::nullopt;
        Entry entry = std::move(found->second);
        m_entries.erase(found);
        if (entry.text != text) return std::nullopt;
        return std::move(entry.record);
    }
    void Put(const std::filesystem::path& file, std::string text, SimRecord record) {
        std::lock_guard guard(m_lock);
        m_entries.insert_or_assign(file.string(), Entry{std::move(text), std::move(record)});
    }

private:
    struct Entry {
        std::string text;
        SimRecord record;
    };
    std::mutex m_lock;
    std::map<std::string, Entry> m_entries;
};

// One cache per process, shared by every CSimStore and keyed by the path text.
RecordCache& Cache() {
    static RecordCache cache;
    return cache;
}

}  // namespace

void SimRecord::AddInput(std::vector<uint8_t> report) {
    // The sequence is incremented before use, so the first report gets 1, and it keeps rising
    // while the list is trimmed to the newest 32.
    inputs.push_back({++inputSeq, std::move(report)});
    if (inputs.size() > kKeptInputs) inputs.erase(inputs.begin());
}

// inputSeq is kept, so report numbers after a power cycle still exceed earlier ones.
void SimRecord::PowerCycle() {
    generation = NewGeneration();
    device->LoadVolatile(nlohmann::json::object());
    inputs.clear();
}

CSimStore::CSimStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path CSimStore::DefaultFolder() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("PEXON_SIM_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0')
        return std::filesystem::path(run) / "pexon-sim";
    return "/tmp/pexon-sim-" + std::to_string(::getuid());
}

std::filesystem::path CSimStore::FileOf(SimKind kind) const {
    return m_folder / (std::string(KindName(kind)) + ".json");
}

std::string CSimStore::Prepare() const {
    // mkdir makes the last level with mode 0700; create_directories is the fallback when parents
    // are missing, and the checks below judge whatever folder results.
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        if (ec) return "cannot create " + m_folder.string() + ": " + ec.message();
    }
    // Another user's folder, or one others may write to (a shared /tmp), could feed the
    // program forged devices: refuse it.
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the folder
    // test.
    if (::lstat(m_folder.c_str(), &st) != 0) return SystemError("cannot use", m_folder);
    if (!S_ISDIR(st.st_mode)) return m_folder.string() + " is not a folder";
    if (st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return m_folder.string() + " must belong to this user and be writable by no one else";
    return {};
}

SimRecord CSimStore::NewRecord(const SimModel& model) {
    SimRecord r;
    r.model = model;
    r.generation = NewGeneration();
    r.device = MakeDevice(model);
    return r;
}

std::string CSimStore::Update(SimKind kind, const std::function<bool(SimRecord&)>& edit, bool replaceDamaged) const {
    return Change(kind, edit, replaceDamaged, false);
}

std::string CSimStore::Change(SimKind kind, const std::function<bool(SimRecord&)>& edit, bool replaceDamaged,
                              bool viewOnly) const {
    if (std::string error = Prepare(); !error.empty()) return error;
    const std::filesystem::path file = FileOf(kind);
    // One lock per kind, kept beside the files, so different devices never wait on each other; it
    // is held until this function returns, after the write and the cache update.
    DeviceLock lock(m_folder / ("." + std::string(KindName(kind)) + ".lock"));
    if (!lock.error().empty()) return lock.error();

    std::string error;
    SimRecord record;
    const auto text = ReadWholeFile(file, error);
    if (!error.empty()) return error;
    if (!text) {
        record = NewRecord(DefaultModel(kind));  // written at once, so every reader sees one device
    } else if (std::optional<SimRecord> cached = Cache().Take(file, *text)) {
        record = std::move(*cached);
    } else {
        error = ParseRecord(kind, *text, record);
        // Without replaceDamaged the damaged file is neither edited nor rewritten.
        if (!error.empty() && !replaceDamaged) return file.string() + " is damaged (" + error + "); reset the device";
        if (!error.empty()) record = NewRecord(DefaultModel(kind));
    }
    // The `text` test means a missing file is always written, whatever the edit returns.
    if (!edit(record) && text) {
        // An edit that writes nothing may still have touched the record; only a view keeps it.
        if (viewOnly) Cache().Put(file, std::move(*text), std::move(record));
        return {};
    }
    std::string written = FormatRecord(record);
    if (std::string failed = WriteWholeFile(file, written); !failed.empty()) return failed;
    // The cache keeps exactly the text now on disk, so the next call can skip parsing.
    Cache().Put(file, std::move(written), std::move(record));
    return {};
}

// The view runs under the same lock, and its edit never asks for a write.
std::string CSimStore::Read(SimKind kind, const std::function<void(const SimRecord&)>& view) const {
    return Change(
        kind,
        [&](SimRecord& r) {
            view(r);
            return false;
        },
        false, true);
}

}  // namespace pexon::sim
