// One open hidraw node served over FUSE, backed by a virtual device through the virtual
// build's own backend: feature and input-report ioctls go to the device as the kernel's
// hidraw driver passes them (byte 0 the report id, the return value the length), reads give
// the input reports that arrived since the node was opened, and once the device is unplugged
// every ioctl fails with ENODEV, reads with EIO and poll says POLLHUP, as the kernel does.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hidport/Backend.h"
#include "hidport/fuse/SysfsTree.h"
#include "hidport/sim/SimModel.h"

struct fuse_pollhandle;

namespace pexon::hidfuse {

// The virtual devices plugged in now, numbered as their nodes (mouse 0, keyboard 1, pad 2).
std::vector<PresentDevice> PresentDevices();
// The device behind node `number`, or nullopt for a number no device has.
std::optional<sim::SimKind> KindOfNode(int number);

class CServedNode {
public:
    // Feature and input-report exchanges that reached a device, for hidfuse's closing line.
    static uint64_t ExchangesServed();

    // Opens every collection of the device; nullptr with `error` set when it is not present.
    static std::unique_ptr<CServedNode> Open(int number, int& error);
    ~CServedNode();

    // The ioctl `command` with its argument buffer (`_IOC_SIZE` bytes, both directions): the
    // result the kernel would return (a length or 0), or a negative errno value.
    int Ioctl(unsigned int command, std::span<uint8_t> data);
    // The next input report, whole; -EAGAIN when none is waiting, -EIO when the device is gone.
    int Read(std::span<uint8_t> out);
    // POLLIN when a report waits, POLLHUP|POLLERR when the device is gone. A handle given is
    // kept for Wake.
    unsigned Poll(fuse_pollhandle* handle);
    // Wakes a kept poll handle so the kernel asks again; called from the server's tick.
    void Wake();

private:
    CServedNode(PresentDevice device, std::vector<std::shared_ptr<hid::CHidPort>> ports,
                std::vector<hid::CollectionInfo> infos);
    int Exchange(unsigned int nr, std::span<uint8_t> data);
    void CollectLocked();  // moves arrived reports into m_pending; notes a removal
    unsigned ReadyLocked();

    PresentDevice m_device;
    std::vector<std::shared_ptr<hid::CHidPort>> m_ports;  // one per collection, descriptor order
    std::vector<hid::CollectionInfo> m_infos;
    bool m_usesReportIds = false;
    std::mutex m_lock;
    std::deque<std::vector<uint8_t>> m_pending;
    std::atomic<bool> m_gone{false};
    fuse_pollhandle* m_pollHandle = nullptr;
};

}  // namespace pexon::hidfuse
