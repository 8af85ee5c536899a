/*
 * CSimWatcher turns changes in the simulated devices' state folder into plug and unplug events for
 * the sink. The constructor prepares the folder and opens an inotify watch on it and an eventfd
 * stop flag. It records each kind's current presence and then starts a thread. The thread waits on
 * both descriptors. When a state file changed, it reads every kind again and compares vendor,
 * product and generation with what it saw last, reporting the old device gone before the new one
 * arrives. The destructor raises the stop flag and joins the thread; after construction only the
 * thread touches m_seen.
 */
#include "hidport/sim/SimWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "hidport/DeviceText.h"

namespace pexon::sim {

CFolderWatch::CFolderWatch(const std::filesystem::path& folder)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Close-after-write, rename-into and delete cover every way a state file can change; if either
    // call fails, ok() is false and no thread starts.
    if (m_fd >= 0) m_watch = ::inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
}

CFolderWatch::~CFolderWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

namespace {

// Only the devices' state files count: every look at a device opens and closes its lock file
// for writing, and a watcher woken by that would wake itself for ever.
bool IsStateFile(const inotify_event& event) {
    if (event.len == 0) return false;
    const std::string_view name(event.name);
    return !name.starts_with('.') && name.ends_with(".json");
}

}  // namespace

bool CFolderWatch::Drain() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    ssize_t n;
    // The descriptor is non-blocking, so read gives -1 once the queue is empty and the loop ends;
    // emptying it keeps poll from waking again for the same events.
    while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An overflow means events were lost, so a change is assumed; scanning goes on after
            // the first hit so that every record is consumed.
            changed = changed || (event->mask & IN_Q_OVERFLOW) != 0 || IsStateFile(*event);
            // Each record is the fixed header followed by `len` bytes of name, so the next one
            // starts right after that name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

CWakeFlag::CWakeFlag() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CWakeFlag::~CWakeFlag() {
    if (m_fd >= 0) ::close(m_fd);
}

void CWakeFlag::Raise() {
    const uint64_t one = 1;
    // Adds 1 to the eventfd counter, which makes its descriptor readable.
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
}

bool CWakeFlag::Consume() {
    uint64_t value = 0;
    // Reading returns the counter and resets it to zero; with nothing raised the non-blocking read
    // fails, giving false.
    return ::read(m_fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value) && value != 0;
}

std::u16string SimDeviceName(SimKind kind, uint16_t vendorId, uint16_t productId) {
    return hid::MakeDeviceName({vendorId, productId}, std::string("sim-") + KindName(kind));
}

namespace {

// The folder must exist before it can be watched.
const std::filesystem::path& PreparedFolder(const CSimStore& store) {
    (void)store.Prepare();
    return store.Folder();
}

}  // namespace

// m_store is declared before m_watch, so it is already initialised when PreparedFolder uses it.
CSimWatcher::CSimWatcher(CSimStore store, hid::DeviceEventSink sink)
    : m_store(std::move(store)), m_sink(std::move(sink)), m_watch(PreparedFolder(m_store)) {
    if (!m_watch.ok() || !m_stop.ok()) return;
    // A baseline taken before the thread starts, so devices already plugged in are not reported as
    // new.
    for (SimKind k : kAllKinds) m_seen[static_cast<int>(k)] = Look(k);
    m_thread = std::thread([this] { Run(); });
}

CSimWatcher::~CSimWatcher() {
    if (!m_thread.joinable()) return;
    // Makes fds[1] readable, which Run treats as the order to return.
    m_stop.Raise();
    m_thread.join();
}

std::optional<CSimWatcher::Presence> CSimWatcher::Look(SimKind kind) const {
    std::optional<Presence> seen;
    // A damaged file counts as no device until it is repaired.
    (void)m_store.Read(kind, [&](const SimRecord& r) {
        // An unplugged device and an unreadable record both leave nullopt.
        if (r.plugged) seen = Presence{r.model.vendorId, r.model.productId, r.generation};
    });
    return seen;
}

void CSimWatcher::Run() {
    for (;;) {
        pollfd fds[2] = {{m_watch.fd(), POLLIN, 0}, {m_stop.fd(), POLLIN, 0}};
        // A timeout of -1 waits indefinitely; a signal retries, and any other poll error ends the
        // thread silently.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stop is checked first, so it wins even when folder events are pending too.
        if (fds[1].revents != 0) return;
        if (!m_watch.Drain()) continue;
        for (SimKind k : kAllKinds) {
            std::optional<Presence>& before = m_seen[static_cast<int>(k)];
            const std::optional<Presence> now = Look(k);
            // A new generation with the same ids counts as a change: before {v, p, gen 4} and now
            // {v, p, gen 5} report an unplug, then a plug.
            const bool same = before && now && before->generation == now->generation &&
                              before->vendorId == now->vendorId && before->productId == now->productId;
            if (same || (!before && !now)) continue;
            if (before) m_sink(false, SimDeviceName(k, before->vendorId, before->productId));
            if (now) m_sink(true, SimDeviceName(k, now->vendorId, now->productId));
            before = now;
        }
    }
}

}  // namespace pexon::sim
