// Change notification on the shared state folder (inotify): the library wakes up when the
// control tool, a test or another process changes a device, instead of polling.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "hidport/Backend.h"
#include "hidport/sim/SimStore.h"

namespace pexon::sim {

class CFolderWatch {
public:
    explicit CFolderWatch(const std::filesystem::path& folder);
    ~CFolderWatch();
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    bool ok() const { return m_fd >= 0 && m_watch >= 0; }
    int fd() const { return m_fd; }  // readable when something changed
    bool Drain();  // reads what is pending; true when a device's state file changed

private:
    int m_fd = -1;
    int m_watch = -1;
};

// An eventfd used as a flag another thread raises to wake a poll().
class CWakeFlag {
public:
    CWakeFlag();
    ~CWakeFlag();
    CWakeFlag(const CWakeFlag&) = delete;
    CWakeFlag& operator=(const CWakeFlag&) = delete;
    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void Raise();
    bool Consume();  // true when it was raised; lowers it

private:
    int m_fd = -1;
};

// Reports devices plugged in and unplugged, on its own thread, until destroyed.
class CSimWatcher {
public:
    CSimWatcher(CSimStore store, hid::DeviceEventSink sink);
    ~CSimWatcher();
    CSimWatcher(const CSimWatcher&) = delete;
    CSimWatcher& operator=(const CSimWatcher&) = delete;
    bool Started() const { return m_thread.joinable(); }

private:
    struct Presence {
        uint16_t vendorId;
        uint16_t productId;
        uint32_t generation;
    };
    std::optional<Presence> Look(SimKind kind) const;
    void Run();

    CSimStore m_store;
    hid::DeviceEventSink m_sink;
    CFolderWatch m_watch;
    CWakeFlag m_stop;
    std::optional<Presence> m_seen[3];
    std::thread m_thread;
};

std::u16string SimDeviceName(SimKind kind, uint16_t vendorId, uint16_t productId);

}  // namespace pexon::sim
