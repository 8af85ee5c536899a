// The seam between the C interface and the two ways of reaching a device: the hidraw nodes
// of the kernel and the virtual devices. The interface layer (Api.cpp) matches collections,
// checks report ids and lengths, keeps the handle table and writes the trace; a backend only
// lists collections and moves exact-length reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hidport/ReportDescriptor.h"

namespace pexon::hid {

// One top-level collection of a present device.
struct CollectionCandidate {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string deviceKey;  // the backend's name of the device (node path, virtual device name)
    uint32_t index = 0;     // position of the collection in the device's descriptor
    CollectionInfo info;
    std::u16string product;  // the device's USB product string
};

// One open collection. Every operation returns 0 or an errno value; none throws. Payload
// spans hold exactly the report's payload size, without the id byte.
class CHidPort {
public:
    virtual ~CHidPort() = default;
    virtual int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) = 0;
    virtual int GetFeature(uint8_t reportId, std::span<uint8_t> payload) = 0;
    virtual int GetInputReport(uint8_t reportId, std::span<uint8_t> payload) = 0;
    // Stores the whole report (id byte first) into `report`, cut to its size, and sets
    // `length` to the bytes stored; a time-out sets it to 0 and returns 0.
    virtual int ReadInput(std::span<uint8_t> report, int timeoutMs, size_t& length) = 0;
    virtual void CancelRead() = 0;
    virtual int ProductString(std::u16string& text) = 0;
    // Ends every wait at once; later operations fail with EBADF.
    virtual void Close() = 0;
};

using DeviceEventSink = std::function<void(bool arrived, const std::u16string& deviceName)>;

class CHidBackend {
public:
    virtual ~CHidBackend() = default;
    virtual const char* Name() const = 0;
    // Every top-level collection of every present device with these ids, device by device in
    // a stable order, collections in descriptor order.
    virtual std::vector<CollectionCandidate> FindCollections(uint16_t vendorId, uint16_t productId) = 0;
    virtual std::shared_ptr<CHidPort> Open(const CollectionCandidate& candidate, int& error) = 0;
    // Starts watching for arrivals and removals (sink set) or stops it (empty sink; returns
    // after the last event delivery). Returns false when watching cannot start.
    virtual bool WatchDevices(DeviceEventSink sink) = 0;
};

// The backend of this build; each library defines it once.
CHidBackend& HidBackend();

}  // namespace pexon::hid
