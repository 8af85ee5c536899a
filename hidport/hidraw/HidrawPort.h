// One collection of a hidraw node. The node carries every collection of the device's
// interface, so a read keeps only the input reports that belong to this collection.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "hidport/Backend.h"

namespace pexon::hid {

class CHidrawPort : public CHidPort {
public:
    // Takes ownership of `fd` (an open hidraw node, or any descriptor in tests).
    CHidrawPort(int fd, CollectionInfo info, std::u16string product);
    ~CHidrawPort() override;
    CHidrawPort(const CHidrawPort&) = delete;
    CHidrawPort& operator=(const CHidrawPort&) = delete;

    int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) override;
    int GetFeature(uint8_t reportId, std::span<uint8_t> payload) override;
    int GetInputReport(uint8_t reportId, std::span<uint8_t> payload) override;
    int ReadInput(std::span<uint8_t> report, int timeoutMs, size_t& length) override;
    void CancelRead() override;
    int ProductString(std::u16string& text) override;
    void Close() override;

private:
    int Ioctl(unsigned long request, std::vector<uint8_t>& buffer);

    int m_fd;
    int m_cancelFd;
    CollectionInfo m_info;
    std::u16string m_product;
    std::atomic<bool> m_closed{false};
    std::mutex m_readLock;
};

}  // namespace pexon::hid
