#include "hidport/fuse/ServedNode.h"

#define FUSE_USE_VERSION 35
#include <fuse.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "hidport/sim/SimDescriptor.h"
#include "hidport/sim/SimStore.h"

namespace pexon::hidfuse {

namespace {

constexpr size_t kMaxReportBytes = 16384;

std::atomic<uint64_t> g_exchanges{0};

// The ioctl numbers of hidraw ('H'); the length-carrying ones are matched by number.
constexpr unsigned kNrSetFeature = 0x06;
constexpr unsigned kNrGetFeature = 0x07;
constexpr unsigned kNrGetInput = 0x0A;

// A text ioctl: as much of `text` as fits with its terminating zero; the kernel returns the
// bytes copied.
int CopyText(const std::string& text, std::span<uint8_t> data) {
    if (data.empty()) return 0;
    const size_t n = std::min(text.size() + 1, data.size());
    std::copy_n(text.c_str(), n, data.begin());
    return static_cast<int>(n);
}

}  // namespace

std::optional<sim::SimKind> KindOfNode(int number) {
    if (number < 0 || number >= static_cast<int>(sim::kAllKinds.size())) return std::nullopt;
    return sim::kAllKinds[number];
}

std::vector<PresentDevice> PresentDevices() {
    std::vector<PresentDevice> present;
    const sim::CSimStore store(sim::CSimStore::DefaultFolder());
    for (int number = 0; number < static_cast<int>(sim::kAllKinds.size()); ++number) {
        std::optional<sim::SimModel> model;
        store.Read(sim::kAllKinds[number], [&](const sim::SimRecord& r) {
            if (r.plugged) model = r.model;
        });
        if (model) present.push_back({number, model->vendorId, model->productId, model->product, sim::DescriptorOf(*model)});
    }
    return present;
}

std::unique_ptr<CServedNode> CServedNode::Open(int number, int& error) {
    error = ENOENT;
    const auto kind = KindOfNode(number);
    if (!kind) return nullptr;
    for (const PresentDevice& device : PresentDevices()) {
        if (device.number != number) continue;
        std::vector<std::shared_ptr<hid::CHidPort>> ports;
        std::vector<hid::CollectionInfo> infos;
        for (const hid::CollectionCandidate& c : hid::HidBackend().FindCollections(device.vendorId, device.productId)) {
            if (c.deviceKey != sim::KindName(*kind)) continue;
            auto port = hid::HidBackend().Open(c, error);
            if (!port) return nullptr;
            ports.push_back(std::move(port));
            infos.push_back(c.info);
        }
        if (ports.empty()) return nullptr;  // gone between the two looks
        error = 0;
        return std::unique_ptr<CServedNode>(new CServedNode(device, std::move(ports), std::move(infos)));
    }
    return nullptr;
}

CServedNode::CServedNode(PresentDevice device, std::vector<std::shared_ptr<hid::CHidPort>> ports,
                         std::vector<hid::CollectionInfo> infos)
    : m_device(std::move(device)), m_ports(std::move(ports)), m_infos(std::move(infos)),
      m_usesReportIds(std::any_of(m_infos.begin(), m_infos.end(), [](const hid::CollectionInfo& i) { return i.usesReportIds; })) {}

uint64_t CServedNode::ExchangesServed() { return g_exchanges; }

CServedNode::~CServedNode() {
    for (auto& port : m_ports) port->Close();
    if (m_pollHandle != nullptr) fuse_pollhandle_destroy(m_pollHandle);
}

int CServedNode::Ioctl(unsigned int command, std::span<uint8_t> data) {
    if (_IOC_TYPE(command) != 'H') return -ENOTTY;
    if (m_gone) return -ENODEV;
    switch (command) {
    case HIDIOCGRDESCSIZE: {
        const int size = static_cast<int>(m_device.descriptor.size());
        std::memcpy(data.data(), &size, sizeof size);
        return 0;
    }
    case HIDIOCGRDESC: {
        hidraw_report_descriptor d{};
        d.size = static_cast<uint32_t>(std::min<size_t>(m_device.descriptor.size(), HID_MAX_DESCRIPTOR_SIZE));
        std::copy_n(m_device.descriptor.begin(), d.size, d.value);
        std::memcpy(data.data(), &d, sizeof d);
        return 0;
    }
    case HIDIOCGRAWINFO: {
        hidraw_devinfo info{};
        info.bustype = BUS_USB;
        info.vendor = static_cast<int16_t>(m_device.vendorId);
        info.product = static_cast<int16_t>(m_device.productId);
        std::memcpy(data.data(), &info, sizeof info);
        return 0;
    }
    default:
        break;
    }
    const unsigned nr = _IOC_NR(command);
    const unsigned dir = _IOC_DIR(command);
    if (dir == _IOC_READ && nr == _IOC_NR(HIDIOCGRAWNAME(0))) return CopyText(m_device.product, data);
    if (dir == _IOC_READ && nr == _IOC_NR(HIDIOCGRAWPHYS(0))) return CopyText(PhysOf(m_device.number), data);
    if (dir == _IOC_READ && nr == _IOC_NR(HIDIOCGRAWUNIQ(0))) return CopyText("", data);
    if (dir == (_IOC_READ | _IOC_WRITE) && (nr == kNrSetFeature || nr == kNrGetFeature || nr == kNrGetInput))
        return Exchange(nr, data);
    return -ENOTTY;
}

// Byte 0 is the report number; a device without report ids gets 0 there and the payload
// is what follows, as hidraw strips it on the wire.
int CServedNode::Exchange(unsigned int nr, std::span<uint8_t> data) {
    if (data.empty() || data.size() > kMaxReportBytes) return -EINVAL;
    const uint8_t reportId = data[0];
    if (!m_usesReportIds && reportId != 0) return -EINVAL;
    const std::span<uint8_t> payload = data.subspan(1);
    hid::CHidPort& port = *m_ports.front();  // the device answers whichever collection asks
    int error = 0;
    if (nr == kNrSetFeature) error = port.SetFeature(reportId, payload);
    else if (nr == kNrGetFeature) error = port.GetFeature(reportId, payload);
    else error = port.GetInputReport(reportId, payload);
    if (error == ENODEV) m_gone = true;
    ++g_exchanges;
    return error != 0 ? -error : static_cast<int>(data.size());
}

void CServedNode::CollectLocked() {
    if (m_gone) return;
    std::vector<uint8_t> report(kMaxReportBytes + 1);
    for (size_t i = 0; i < m_ports.size(); ++i) {
        if (m_infos[i].inputReports.empty()) continue;
        for (;;) {
            size_t length = 0;
            const int error = m_ports[i]->ReadInput(report, 0, length);
            if (error == ENODEV) {
                m_gone = true;
                return;
            }
            if (error != 0 || length == 0) break;
            // A device without report ids sends its reports without the number.
            const size_t skip = m_usesReportIds ? 0 : 1;
            m_pending.emplace_back(report.begin() + static_cast<std::ptrdiff_t>(skip),
                                   report.begin() + static_cast<std::ptrdiff_t>(length));
        }
    }
    // A device without input collections still has to notice that it was unplugged.
    std::u16string ignored;
    if (m_ports.front()->ProductString(ignored) == ENODEV) m_gone = true;
}

unsigned CServedNode::ReadyLocked() {
    if (!m_pending.empty()) return POLLIN | POLLRDNORM;
    return m_gone ? (POLLHUP | POLLERR) : 0;
}

int CServedNode::Read(std::span<uint8_t> out) {
    std::lock_guard guard(m_lock);
    CollectLocked();
    if (m_pending.empty()) return m_gone ? -EIO : -EAGAIN;
    const std::vector<uint8_t> report = std::move(m_pending.front());
    m_pending.pop_front();
    const size_t n = std::min(out.size(), report.size());
    std::copy_n(report.begin(), n, out.begin());
    return static_cast<int>(n);
}

unsigned CServedNode::Poll(fuse_pollhandle* handle) {
    std::lock_guard guard(m_lock);
    if (handle != nullptr) {
        if (m_pollHandle != nullptr) fuse_pollhandle_destroy(m_pollHandle);
        m_pollHandle = handle;
    }
    CollectLocked();
    return ReadyLocked();
}

// The wake-up is blind: the kernel polls again at once and sleeps on if nothing is ready. The
// devices are looked at only on the reader's own calls, so a node closed but not yet released
// (FUSE releases late) never touches a device folder its test has already removed.
void CServedNode::Wake() {
    std::lock_guard guard(m_lock);
    if (m_pollHandle == nullptr) return;
    fuse_notify_poll(m_pollHandle);
    fuse_pollhandle_destroy(m_pollHandle);
    m_pollHandle = nullptr;
}

}  // namespace pexon::hidfuse
