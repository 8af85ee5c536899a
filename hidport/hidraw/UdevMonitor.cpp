/*
 * Reports hidraw nodes arriving and leaving by watching udev's netlink events on a thread of its
 * own, passing each one to the sink as a device name. The constructor first records a name for
 * every node already present, keyed by syspath. A later removal event no longer leads to a HID
 * parent, so it is reported under the name stored on arrival. The eventfd wakes the thread's poll,
 * which lets the destructor stop the thread before the udev objects are released.
 */
#include "hidport/hidraw/UdevMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hidport/DeviceText.h"
#include "hidport/hidraw/UdevEnum.h"

namespace pexon::hid {

namespace {

// "USB#VID_1209&PID_0001#hidraw3" for a USB device; other buses keep the form with their own
// prefix so the program's USB match never takes them.
std::u16string NameOf(uint16_t bus, uint16_t vendorId, uint16_t productId, const std::string& syspath) {
    // The node's own name is the last syspath component, e.g. "hidraw3" from ".../hidraw/hidraw3".
    const std::string node = syspath.substr(syspath.find_last_of('/') + 1);
    std::u16string name = MakeDeviceName({vendorId, productId}, node);
    constexpr uint16_t kBusUsb = 3;
    // For any bus other than 3, the first three characters of the name are overwritten with "HID".
    if (bus != kBusUsb) name.replace(0, 3, u"HID");
    return name;
}

}  // namespace

CUdevMonitor::CUdevMonitor(DeviceEventSink sink) : m_sink(std::move(sink)) {
    m_udev = udev_new();
    // Any failed step returns before the thread starts, so Started() reports false; the destructor
    // still releases whatever was acquired.
    if (m_udev == nullptr) return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_monitor == nullptr || m_stopFd < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    // Nodes present before the thread starts get their names here, so their later removal can be
    // reported too.
    for (const HidrawNode& n : EnumerateHidraw(0, 0)) m_names[n.syspath] = NameOf(n.bus, n.vendorId, n.productId, n.syspath);
    m_thread = std::thread([this] { Run(); });
}

CUdevMonitor::~CUdevMonitor() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        // Writing to the eventfd makes it readable, which ends Run's wait.
        [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_stopFd >= 0) ::close(m_stopFd);
    if (m_monitor != nullptr) udev_monitor_unref(m_monitor);
    if (m_udev != nullptr) udev_unref(m_udev);
}

void CUdevMonitor::Run() {
    for (;;) {
        pollfd fds[2] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop request is checked before pending events, so it wins when both are ready.
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) Handle();
    }
}

void CUdevMonitor::Handle() {
    udev_device* device = udev_monitor_receive_device(m_monitor);
    if (device == nullptr) return;
    const char* action = udev_device_get_action(device);
    const std::string syspath = udev_device_get_syspath(device);
    if (action != nullptr && std::strcmp(action, "add") == 0) {
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        const char* idText = hid != nullptr ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
        // A missing parent or property becomes an empty text, which ParseHidId rejects, so the add
        // is ignored.
        if (const auto id = ParseHidId(idText != nullptr ? idText : "")) {
            const std::u16string name = NameOf(id->bus, id->vendorId, id->productId, syspath);
            m_names[syspath] = name;
            m_sink(true, name);
        }
    } else if (action != nullptr && std::strcmp(action, "remove") == 0) {
        // Only nodes that were given a name are reported on removal; any other removal is dropped
        // silently.
        const auto it = m_names.find(syspath);
        if (it != m_names.end()) {
            m_sink(false, it->second);
            m_names.erase(it);
        }
    }
    udev_device_unref(device);
}

}  // namespace pexon::hid
