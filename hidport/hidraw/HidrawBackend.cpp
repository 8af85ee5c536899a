// The hidraw build of the HID library.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "hidport/Backend.h"
#include "hidport/hidraw/HidrawPort.h"
#include "hidport/hidraw/UdevEnum.h"
#include "hidport/hidraw/UdevMonitor.h"

namespace pexon::hid {

namespace {

// The hidraw backend. It enumerates hidraw nodes through udev, parses each node's report
// descriptor into collections, and opens a chosen collection as a CHidrawPort on the node's path.
class CHidrawBackend : public CHidBackend {
public:
    // The lock ensures the monitor is dropped while no WatchDevices call is replacing it.
    ~CHidrawBackend() override {
        std::lock_guard guard(m_watchLock);
        m_monitor.reset();
    }

    const char* Name() const override { return "hidraw"; }

    // Each node yields one candidate per top-level collection, indexed in descriptor order. A node
    // whose descriptor does not parse is reported on standard error and offers no candidates.
    std::vector<CollectionCandidate> FindCollections(uint16_t vendorId, uint16_t productId) override {
        std::vector<CollectionCandidate> found;
        for (HidrawNode& node : EnumerateHidraw(vendorId, productId)) {
            const ParsedDescriptor parsed = ParseReportDescriptor(node.descriptor);
            if (!parsed.ok()) {
                std::fprintf(stderr, "hidport: %s: report descriptor unreadable (%s)\n", node.devnode.c_str(),
                             parsed.error.c_str());
                continue;
            }
            for (uint32_t i = 0; i < parsed.collections.size(); ++i)
                found.push_back({node.vendorId, node.productId, node.devnode, i, parsed.collections[i], node.product});
        }
        return found;
    }

    std::shared_ptr<CHidPort> Open(const CollectionCandidate& candidate, int& error) override {
        // O_NONBLOCK: ReadInput polls before it reads, and a read that finds nothing loops on
        // EAGAIN instead of blocking.
        const int fd = ::open(candidate.deviceKey.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        error = 0;
        return std::make_shared<CHidrawPort>(fd, candidate.info, candidate.product);
    }

    // The previous monitor is always dropped first, so at most one runs. An empty sink only stops
    // watching and returns true, and a monitor that fails to start is dropped and false returned.
    bool WatchDevices(DeviceEventSink sink) override {
        std::lock_guard guard(m_watchLock);
        m_monitor.reset();
        if (!sink) return true;
        m_monitor = std::make_unique<CUdevMonitor>(std::move(sink));
        if (!m_monitor->Started()) m_monitor.reset();
        return m_monitor != nullptr;
    }

private:
    std::mutex m_watchLock;
    std::unique_ptr<CUdevMonitor> m_monitor;
};

}  // namespace

// Function-static: built on first call and destroyed at program exit.
CHidBackend& HidBackend() {
    static CHidrawBackend backend;
    return backend;
}

}  // namespace pexon::hid
