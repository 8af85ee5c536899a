// Arrival and removal of hidraw nodes, from a udev monitor on its own thread. A removed node
// no longer has a parent to read its ids from, so the names of the nodes seen are kept.
#pragma once

#include <map>
#include <string>
#include <thread>

#include "hidport/Backend.h"

struct udev;
struct udev_monitor;

namespace pexon::hid {

class CUdevMonitor {
public:
    explicit CUdevMonitor(DeviceEventSink sink);
    ~CUdevMonitor();
    CUdevMonitor(const CUdevMonitor&) = delete;
    CUdevMonitor& operator=(const CUdevMonitor&) = delete;
    bool Started() const { return m_thread.joinable(); }

private:
    void Run();
    void Handle();

    DeviceEventSink m_sink;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    int m_stopFd = -1;
    std::map<std::string, std::u16string> m_names;  // syspath → device name
    std::thread m_thread;
};

}  // namespace pexon::hid
