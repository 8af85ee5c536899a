// The C interface over the backend of this build: collection matching, the report-id and
// length rules, the handle table, device-event callbacks and the trace.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "hidport/Backend.h"
#include "hidport/DeviceText.h"
#include "hidport/Trace.h"
#include "hidport/hidport.h"

namespace pexon::hid {

namespace {

// Thread-local, so each caller thread reads the error of its own last failing call. No successful
// call resets it, so it means something only right after a failure.
thread_local int t_lastError = 0;

// Records the error and returns 0, the failure value of the exports that return an int32_t status.
int32_t Failed(int error) {
    t_lastError = error;
    return 0;
}

// The candidate is kept for the trace (vendor and product ids) and for the report-length checks;
// the port does the I/O.
struct OpenEntry {
    CollectionCandidate candidate;
    std::shared_ptr<CHidPort> port;
};

// Handles are numbers, not addresses: a stale handle finds nothing instead of freed memory.
// A call holds its own reference to the entry, so closing from another thread only ends the
// I/O and the entry goes away when the last call returns.
class HandleTable {
public:
    // The counter steps by 4 before use, so the first handle is 0x104, no handle is null, and a
    // closed handle's number is not handed out again.
    HIDPORT_HANDLE Add(std::shared_ptr<OpenEntry> entry) {
        std::lock_guard guard(m_lock);
        m_next += 4;
        m_entries.emplace(m_next, std::move(entry));
        return reinterpret_cast<HIDPORT_HANDLE>(m_next);
    }
    // Returns a copy of the shared pointer, which keeps the entry alive for this caller even if
    // another thread removes it meanwhile.
    std::shared_ptr<OpenEntry> Find(HIDPORT_HANDLE handle) {
        std::lock_guard guard(m_lock);
        auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
        return it == m_entries.end() ? nullptr : it->second;
    }
    // Moves the entry out so the caller can close the port after the table has stopped listing it.
    // A second Remove of the same handle returns null.
    std::shared_ptr<OpenEntry> Remove(HIDPORT_HANDLE handle) {
        std::lock_guard guard(m_lock);
        auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_entries.end()) return nullptr;
        auto entry = std::move(it->second);
        m_entries.erase(it);
        return entry;
    }

private:
    std::mutex m_lock;
    uintptr_t m_next = 0x100;
    std::unordered_map<uintptr_t, std::shared_ptr<OpenEntry>> m_entries;
};

struct Registration {
    int32_t id;
    HidDeviceCallback callback;
    void* context;
};

// Callbacks run on the backend's watcher thread. Unregistering waits for a delivery in
// progress unless it is made from that delivery itself; registering and unregistering from a
// callback are allowed.
class CallbackRegistry {
public:
    // A call from inside a callback skips m_control. A Remove on another thread may hold m_control
    // while it waits on m_delivering, which the delivering thread holds, so taking it here would
    // deadlock.
    int32_t Add(HidDeviceCallback callback, void* context) {
        const bool fromCallback = OnDeliveryThread();
        std::unique_lock control(m_control, std::defer_lock);
        if (!fromCallback) control.lock();
        // Only a registration made outside a callback can start the watcher. When it cannot start,
        // nothing is registered and 0 is returned, a value ids (counted from 1) never take.
        if (!fromCallback && !Watching()) {
            const bool started = HidBackend().WatchDevices(
                [this](bool arrived, const std::u16string& name) { Deliver(arrived, name); });
            if (!started) return 0;
            std::lock_guard guard(m_lock);
            m_watching = true;
        }
        std::lock_guard guard(m_lock);
        m_registrations.push_back({++m_lastId, callback, context});
        return m_lastId;
    }

    // Returns false for an unknown id, including one already removed.
    bool Remove(int32_t id) {
        const bool fromCallback = OnDeliveryThread();
        std::unique_lock control(m_control, std::defer_lock);
        if (!fromCallback) control.lock();
        bool stopWatching = false;
        {
            std::lock_guard guard(m_lock);
            auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                                   [id](const Registration& r) { return r.id == id; });
            if (it == m_registrations.end()) return false;
            m_registrations.erase(it);
            // The watcher cannot be stopped from its own thread; it then idles until the next
            // registration or the library's unloading.
            stopWatching = m_registrations.empty() && m_watching && !fromCallback;
            if (stopWatching) m_watching = false;
        }
        // Stopping happens outside m_lock because a delivery takes m_lock; holding it here while
        // waiting for the last delivery would deadlock.
        if (stopWatching) {
            HidBackend().WatchDevices({});  // returns after the last delivery
        } else if (!fromCallback) {
            // Once this returns, no delivery that began earlier is still running. The per-target
            // check in Deliver keeps later deliveries from calling the removed callback.
            std::lock_guard wait(m_delivering);  // let a delivery in progress finish
        }
        return true;
    }

private:
    bool Watching() {
        std::lock_guard guard(m_lock);
        return m_watching;
    }
    bool OnDeliveryThread() {
        std::lock_guard guard(m_lock);
        return std::this_thread::get_id() == m_deliveryThread;
    }

    // Works on a copy of the registrations present when the delivery starts, so callbacks may add
    // or remove registrations. m_lock is released around each call for the same reason. A
    // registration added during a delivery is first called on the next event.
    void Deliver(bool arrived, const std::u16string& name) {
        std::lock_guard delivering(m_delivering);
        std::vector<Registration> targets;
        {
            std::lock_guard guard(m_lock);
            // Recorded on each delivery so OnDeliveryThread can tell that Add or Remove is being
            // called from a callback.
            m_deliveryThread = std::this_thread::get_id();
            targets = m_registrations;
        }
        for (const Registration& r : targets) {
            {
                std::lock_guard guard(m_lock);  // skip one removed by an earlier callback
                if (std::none_of(m_registrations.begin(), m_registrations.end(),
                                 [&](const Registration& x) { return x.id == r.id; }))
                    continue;
            }
            r.callback(arrived ? HIDPORT_DEVICE_ARRIVED : HIDPORT_DEVICE_REMOVED, name.c_str(), r.context);
        }
    }

    std::mutex m_control;     // orders starting and stopping the watcher
    std::mutex m_lock;        // guards the fields below
    std::mutex m_delivering;  // held while callbacks run
    std::vector<Registration> m_registrations;
    int32_t m_lastId = 0;
    bool m_watching = false;
    std::thread::id m_deliveryThread;
};

// Namespace-scope objects: built when the library loads, so they outlive the backend (built
// on first use) and are still there while it stops its threads at unloading.
HandleTable g_handles;
CallbackRegistry g_callbacks;

// Sets EBADF for a handle not in the table, whether closed or never issued.
std::shared_ptr<OpenEntry> FindOpen(HIDPORT_HANDLE handle) {
    auto entry = g_handles.Find(handle);
    if (!entry) t_lastError = EBADF;
    return entry;
}

void Trace(const OpenEntry& entry, TraceOp op, uint8_t reportId, std::span<const uint8_t> payload) {
    TraceExchange(entry.candidate.vendorId, entry.candidate.productId, op, reportId, payload);
}

// Checks the id and length of a report buffer against the collection; returns the payload
// size or sets the error.
std::optional<uint32_t> CheckReport(const OpenEntry& entry, ReportType type, const uint8_t* buffer, uint32_t length) {
    // buffer[0] is the report id, so at least one byte is needed. A longer buffer than the report
    // is accepted: only the id and the declared payload are used, so a 64-byte payload needs a
    // length of 65 or more.
    if (buffer == nullptr || length < 1) {
        t_lastError = EINVAL;
        return std::nullopt;
    }
    const auto payload = entry.candidate.info.PayloadBytes(type, buffer[0]);
    // An id the collection does not declare for this type fails just as a short buffer does. Both
    // are traced with the caller's bytes after the id.
    if (!payload || length < *payload + 1) {
        Trace(entry, TraceOp::Err, buffer[0], std::span(buffer + 1, length - 1));
        t_lastError = EINVAL;
        return std::nullopt;
    }
    return payload;
}

// GetFeature and GetInputReport: the caller's buffer changes only on success.
int32_t ReadReport(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length, ReportType type) {
    auto entry = FindOpen(handle);
    if (!entry) return 0;
    const auto size = CheckReport(*entry, type, buffer, length);
    if (!size) return 0;
    // The read goes into a copy, so a failed read leaves the caller's buffer as it was; the error
    // trace shows those unchanged bytes.
    std::vector<uint8_t> payload(buffer + 1, buffer + 1 + *size);
    const int error = type == ReportType::Feature ? entry->port->GetFeature(buffer[0], payload)
                                                  : entry->port->GetInputReport(buffer[0], payload);
    if (error != 0) {
        Trace(*entry, TraceOp::Err, buffer[0], std::span(buffer + 1, *size));
        return Failed(error);
    }
    std::memcpy(buffer + 1, payload.data(), payload.size());
    Trace(*entry, type == ReportType::Feature ? TraceOp::Get : TraceOp::In, buffer[0], payload);
    return 1;
}

// Writes one line per matching collection to stderr when the caller asks for debug output.
void Describe(const CollectionCandidate& c) {
    std::fprintf(stderr, "hidport: %04x:%04x %s collection %u usage %04x:%04x input %u output %u feature %u\n",
                 c.vendorId, c.productId, c.deviceKey.c_str(), c.index, c.info.usagePage, c.info.usage,
                 c.info.inputLength, c.info.outputLength, c.info.featureLength);
}

HIDPORT_HANDLE OpenMatching(uint32_t usagePage, uint32_t usage, const char16_t* deviceText, DeviceFilter filter,
                            uint32_t debug, uint32_t* outCount) {
    // Zeroed first, so failures on the arguments still report no matches.
    if (outCount != nullptr) *outCount = 0;
    if (deviceText == nullptr) {
        t_lastError = EINVAL;
        return nullptr;
    }
    const auto ids = ParseDeviceText(deviceText);
    if (!ids) {
        t_lastError = EINVAL;
        return nullptr;
    }
    uint32_t matched = 0;
    HIDPORT_HANDLE handle = nullptr;
    // Stays ENODEV when nothing matched or the filter refused every match; otherwise the last open
    // failure is reported.
    int error = ENODEV;
    for (CollectionCandidate& c : HidBackend().FindCollections(ids->vendorId, ids->productId)) {
        // A zero usage page or usage matches any value.
        if ((usagePage != 0 && c.info.usagePage != usagePage) || (usage != 0 && c.info.usage != usage)) continue;
        // Every match is counted and, with debug, described, even after one is opened; outCount is
        // therefore the number of matches, not of opens.
        ++matched;
        if (debug != 0) Describe(c);
        if (handle != nullptr) continue;
        // A filter returning 0 skips the collection; a null filter accepts all of them.
        if (filter != nullptr &&
            filter(c.index, c.info.inputLength, c.info.outputLength, c.info.featureLength) == 0)
            continue;
        int openError = 0;
        auto port = HidBackend().Open(c, openError);
        if (!port) {
            error = openError;  // try the next collection; report this if none opens
            continue;
        }
        handle = g_handles.Add(std::make_shared<OpenEntry>(OpenEntry{std::move(c), std::move(port)}));
    }
    if (outCount != nullptr) *outCount = matched;
    if (handle == nullptr) t_lastError = error;
    return handle;
}

}  // namespace

}  // namespace pexon::hid

using namespace pexon::hid;

// Every export catches everything: an exception must never cross into a C caller.
#define HIDPORT_GUARD(failure)        \
    catch (const std::bad_alloc&) {   \
        t_lastError = ENOMEM;         \
        return failure;               \
    }                                 \
    catch (...) {                     \
        t_lastError = EIO;            \
        return failure;               \
    }

extern "C" {

// The unnamed parameters are accepted and ignored.
HIDPORT_HANDLE OpenHidDevice(uint32_t usagePage, uint32_t usage, const char16_t* deviceText, DeviceFilter filter,
                             uint32_t, uint32_t, uint32_t debug, uint32_t, uint32_t, uint32_t* outCount) {
    try {
        return OpenMatching(usagePage, usage, deviceText, filter, debug, outCount);
    }
    HIDPORT_GUARD(nullptr)
}

int32_t SetFeature(HIDPORT_HANDLE handle, const uint8_t* buffer, uint32_t length) {
    try {
        auto entry = FindOpen(handle);
        if (!entry) return 0;
        const auto size = CheckReport(*entry, ReportType::Feature, buffer, length);
        if (!size) return 0;
        // Only the payload after the id byte is passed on; bytes past the declared size are
        // ignored.
        const std::span payload(buffer + 1, *size);
        const int error = entry->port->SetFeature(buffer[0], payload);
        // Traced as Set on success and as Err on failure, with the same payload.
        Trace(*entry, error == 0 ? TraceOp::Set : TraceOp::Err, buffer[0], payload);
        return error == 0 ? 1 : Failed(error);
    }
    HIDPORT_GUARD(0)
}

int32_t GetFeature(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length) {
    try {
        return ReadReport(handle, buffer, length, ReportType::Feature);
    }
    HIDPORT_GUARD(0)
}

int32_t GetInputReport(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length) {
    try {
        return ReadReport(handle, buffer, length, ReportType::Input);
    }
    HIDPORT_GUARD(0)
}

int32_t GetProductString(HIDPORT_HANDLE handle, char16_t* buffer, uint32_t length) {
    try {
        auto entry = FindOpen(handle);
        if (!entry) return 0;
        // Checked after the handle, so a bad handle reports EBADF even when the buffer is also
        // bad.
        if (buffer == nullptr || length == 0) return Failed(EINVAL);
        std::u16string text;
        const int error = entry->port->ProductString(text);
        if (error != 0) return Failed(error);
        // Leaves room for the terminator. With length 5 and a 7-unit text, 4 units are copied and
        // buffer[4] is 0.
        const size_t n = std::min<size_t>(text.size(), length - 1);
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = u'\0';
        return 1;
    }
    HIDPORT_GUARD(0)
}

int32_t CloseHidDevice(HIDPORT_HANDLE handle) {
    try {
        // Removing first makes new calls on the handle fail with EBADF. Close then ends the waits
        // of calls that still hold the entry, and the port is freed when the last of them returns.
        auto entry = g_handles.Remove(handle);
        if (!entry) return Failed(EBADF);
        entry->port->Close();
        return 1;
    }
    HIDPORT_GUARD(0)
}

int32_t ReadInputReport(HIDPORT_HANDLE handle, uint8_t* buffer, uint32_t length, int32_t timeoutMs) {
    try {
        auto entry = FindOpen(handle);
        // Returns -1 on failure, 0 on a time-out, and otherwise the report length including the id
        // byte.
        if (!entry) return -1;
        if (buffer == nullptr || length < 1) {
            t_lastError = EINVAL;
            return -1;
        }
        size_t got = 0;
        const int error = entry->port->ReadInput(std::span(buffer, length), timeoutMs, got);
        if (error != 0) {
            t_lastError = error;
            return -1;
        }
        // The trace gets the id and the bytes after it; a time-out writes no trace.
        if (got > 0) Trace(*entry, TraceOp::In, buffer[0], std::span(buffer + 1, got - 1));
        return static_cast<int32_t>(got);
    }
    HIDPORT_GUARD(-1)
}

int32_t CancelInputRead(HIDPORT_HANDLE handle) {
    try {
        auto entry = FindOpen(handle);
        if (!entry) return 0;
        entry->port->CancelRead();
        return 1;
    }
    HIDPORT_GUARD(0)
}

int32_t RegisterDeviceCallback(HidDeviceCallback callback, void* context) {
    try {
        if (callback == nullptr) return Failed(EINVAL);
        const int32_t id = g_callbacks.Add(callback, context);
        // Add returns 0 only when the watcher cannot start, which is reported as ENOTSUP.
        return id != 0 ? id : Failed(ENOTSUP);
    }
    HIDPORT_GUARD(0)
}

int32_t UnregisterDeviceCallback(int32_t registration) {
    try {
        // An unknown or already removed id gives EINVAL.
        return g_callbacks.Remove(registration) ? 1 : Failed(EINVAL);
    }
    HIDPORT_GUARD(0)
}

// Returns this thread's error, left by the last failing call made on it.
int32_t HidGetLastError(void) { return t_lastError; }

const char* HidBackendName(void) {
    try {
        return HidBackend().Name();
    }
    // Returns an empty string rather than letting an exception reach the C caller.
    HIDPORT_GUARD("")
}

}  // extern "C"
