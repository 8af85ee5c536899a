/*
 * Serves one HID collection over an open hidraw descriptor. Feature and input-report requests go
 * out as ioctls with the report id in byte 0. ReadInput waits in poll on both the node and an
 * eventfd that CancelRead and Close write to. Close sets m_closed, which makes later ioctls fail
 * with EBADF and the woken read return EBADF. The eventfd counter holds a cancel until some read
 * consumes it. m_readLock lets only one read run at a time, and input reports with ids this
 * collection lacks are dropped.
 */
#include "hidport/hidraw/HidrawPort.h"

#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "hidport/DeviceText.h"

// Reading an input report through the control channel came with Linux 5.11.
#ifndef HIDIOCGINPUT
#define HIDIOCGINPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0A, len)
#endif

namespace pexon::hid {

namespace {

// The kernel's largest report.
constexpr size_t kMaxReportBytes = 16384;

}  // namespace

CHidrawPort::CHidrawPort(int fd, CollectionInfo info, std::u16string product)
    : m_fd(fd), m_cancelFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_info(std::move(info)),
      m_product(std::move(product)) {}

// Both descriptors are closed only here and never in Close, so calls still inside the port keep
// valid descriptors until the last owner lets go.
CHidrawPort::~CHidrawPort() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_cancelFd >= 0) ::close(m_cancelFd);
}

// Returns 0 or an errno value, never -1, and repeats the ioctl when a signal interrupts it.
int CHidrawPort::Ioctl(unsigned long request, std::vector<uint8_t>& buffer) {
    if (m_closed) return EBADF;
    for (;;) {
        if (::ioctl(m_fd, request, buffer.data()) >= 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// Byte 0 is the report number in both directions, 0 for a device without report ids; the
// kernel leaves it out on the wire in that case.
int CHidrawPort::SetFeature(uint8_t reportId, std::span<const uint8_t> payload) {
    // One byte more than the payload for the id: a 7-byte payload goes out as HIDIOCSFEATURE(8)
    // with buffer[0] = reportId.
    std::vector<uint8_t> buffer(payload.size() + 1);
    buffer[0] = reportId;
    std::copy(payload.begin(), payload.end(), buffer.begin() + 1);
    return Ioctl(HIDIOCSFEATURE(buffer.size()), buffer);
}

int CHidrawPort::GetFeature(uint8_t reportId, std::span<uint8_t> payload) {
    // Zero-filled, so any bytes the kernel does not fill reach the caller as 0; on failure the
    // payload is left untouched.
    std::vector<uint8_t> buffer(payload.size() + 1, 0);
    buffer[0] = reportId;
    if (const int error = Ioctl(HIDIOCGFEATURE(buffer.size()), buffer); error != 0) return error;
    std::copy(buffer.begin() + 1, buffer.end(), payload.begin());
    return 0;
}

int CHidrawPort::GetInputReport(uint8_t reportId, std::span<uint8_t> payload) {
    std::vector<uint8_t> buffer(payload.size() + 1, 0);
    buffer[0] = reportId;
    if (const int error = Ioctl(HIDIOCGINPUT(buffer.size()), buffer); error != 0) return error;
    std::copy(buffer.begin() + 1, buffer.end(), payload.begin());
    return 0;
}

// A negative timeout means poll with -1 (no limit), and 0 means a single check. The deadline is
// fixed once, so EINTR passes and dropped reports do not stretch the wait. A time-out returns 0
// with length 0.
int CHidrawPort::ReadInput(std::span<uint8_t> report, int timeoutMs, size_t& length) {
    length = 0;
    std::lock_guard reading(m_readLock);
    if (m_cancelFd < 0) return EIO;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::vector<uint8_t> buffer(kMaxReportBytes + 1);
    for (;;) {
        uint64_t cancelled = 0;
        // Reading the eventfd takes its whole counter, so a pending cancel ends exactly one read.
        // It is checked on every pass, so a cancel arriving between two polls still ends this
        // read.
        if (::read(m_cancelFd, &cancelled, sizeof cancelled) == static_cast<ssize_t>(sizeof cancelled) || m_closed)
            return m_closed ? EBADF : ECANCELED;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // With 50 ms left poll waits 50; once the deadline has passed it waits 0 and returns
            // at once.
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (fds[1].revents != 0) continue;  // cancelled or closed: handled at the top
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return ENODEV;  // the device went away
        if (ready == 0) return 0;
        // Reports of a device without ids come without a number; give them byte 0 = 0.
        const size_t skip = m_info.usesReportIds ? 0 : 1;
        const ssize_t n = ::read(m_fd, buffer.data() + skip, buffer.size() - skip);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno == EIO ? ENODEV : errno;
        }
        if (n == 0) return ENODEV;
        // Without report ids, byte 0 was skipped by the read and is set to 0 here, so the id
        // lookup and the caller both see id 0.
        buffer[0] = skip ? 0 : buffer[0];
        // The loop goes on against the same deadline, so reports of other collections sharing the
        // node never extend the caller's timeout.
        if (!m_info.PayloadBytes(ReportType::Input, buffer[0])) continue;  // another collection's report
        // The id byte counts toward the length: a device without ids that sends 8 bytes gives 9,
        // and a 5-byte caller buffer cuts that to 5.
        length = std::min(report.size(), static_cast<size_t>(n) + skip);
        std::copy_n(buffer.begin(), length, report.begin());
        return 0;
    }
}

void CHidrawPort::CancelRead() {
    // Adds 1 to the eventfd counter; several cancels before a read collapse into one, because the
    // read takes the whole counter.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_cancelFd, &one, sizeof one);
}

int CHidrawPort::ProductString(std::u16string& text) {
    if (m_closed) return EBADF;
    if (m_product.empty()) {
        // No USB product string in sysfs: ask the node for the device's name.
        char name[256] = {};
        // Asking for one byte less than the array keeps its last zero, so the name is always
        // terminated.
        if (::ioctl(m_fd, HIDIOCGRAWNAME(sizeof name - 1), name) < 0) return errno;
        text = WidenUtf8(name);
        return 0;
    }
    text = m_product;
    return 0;
}

void CHidrawPort::Close() {
    // The flag is set before the wake, so the woken read sees m_closed and returns EBADF rather
    // than ECANCELED.
    m_closed = true;
    CancelRead();
}

}  // namespace pexon::hid
