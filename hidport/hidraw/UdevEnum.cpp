/*
 * Lists hidraw nodes through libudev and gathers what matching needs from each one. HID_ID on the
 * HID parent gives bus, vendor and product. The USB device parent's product attribute, or HID_NAME
 * when that is absent, gives the product text. The HID parent's report_descriptor file gives the
 * descriptor bytes. udev objects sit in unique_ptrs with UdevDeleter, so every early continue or
 * return releases them. Results come back sorted in node order.
 */
#include "hidport/hidraw/UdevEnum.h"

#include <libudev.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>

#include "hidport/DeviceText.h"

namespace pexon::hid {

namespace {

// The kernel's own limit for a report descriptor.
constexpr size_t kMaxDescriptorBytes = 4096;

// One deleter serves all three udev types; overload resolution picks the matching unref.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// At most 8 hex digits, so the value fits uint32_t, and the whole text must be consumed: "3x"
// fails.
std::optional<uint32_t> ParseHexField(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty when the file cannot be opened or exceeds the kernel limit.
std::vector<uint8_t> ReadDescriptor(const char* hidSyspath) {
    std::ifstream in(std::string(hidSyspath) + "/report_descriptor", std::ios::binary);
    std::vector<uint8_t> bytes;
    if (!in) return bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() > kMaxDescriptorBytes) bytes.clear();
    return bytes;
}

}  // namespace

// HID_ID has the form bus:vendor:product in hex. For example, "0003:00001234:00005678" gives bus
// 3, vendor 0x1234 and product 0x5678. Each field may have up to 8 digits but must be at most
// 0xFFFF. Everything after the second colon is the product field, so a third colon makes it fail.
std::optional<HidId> ParseHidId(std::string_view text) {
    const size_t a = text.find(':');
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = text.find(':', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const auto bus = ParseHexField(text.substr(0, a));
    const auto vid = ParseHexField(text.substr(a + 1, b - a - 1));
    const auto pid = ParseHexField(text.substr(b + 1));
    if (!bus || !vid || !pid || *bus > 0xFFFF || *vid > 0xFFFF || *pid > 0xFFFF) return std::nullopt;
    return HidId{static_cast<uint16_t>(*bus), static_cast<uint16_t>(*vid), static_cast<uint16_t>(*pid)};
}

// A vendorId or productId of 0 matches any. Nodes with no HID parent, no device node or an
// unparsable HID_ID are skipped.
std::vector<HidrawNode> EnumerateHidraw(uint16_t vendorId, uint16_t productId) {
    std::vector<HidrawNode> nodes;
    UdevPtr<udev> u(udev_new());
    if (!u) return nodes;
    UdevPtr<udev_enumerate> e(udev_enumerate_new(u.get()));
    if (!e) return nodes;
    udev_enumerate_add_match_subsystem(e.get(), "hidraw");
    udev_enumerate_scan_devices(e.get());
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(e.get()); entry != nullptr;
         entry = udev_list_entry_get_next(entry)) {
        UdevPtr<udev_device> raw(udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
        if (!raw) continue;
        // The parents belong to `raw` and are released with it.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(raw.get(), "hid", nullptr);
        const char* devnode = udev_device_get_devnode(raw.get());
        if (hid == nullptr || devnode == nullptr) continue;
        const char* idText = udev_device_get_property_value(hid, "HID_ID");
        // A missing property is parsed as empty text, which fails, so that node is skipped.
        const auto id = ParseHidId(idText != nullptr ? idText : "");
        if (!id || (vendorId != 0 && id->vendorId != vendorId) || (productId != 0 && id->productId != productId)) continue;

        HidrawNode node;
        node.devnode = devnode;
        node.syspath = udev_device_get_syspath(raw.get());
        node.bus = id->bus;
        node.vendorId = id->vendorId;
        node.productId = id->productId;
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(raw.get(), "usb", "usb_device");
        const char* product = usb != nullptr ? udev_device_get_sysattr_value(usb, "product") : nullptr;
        if (product == nullptr) product = udev_device_get_property_value(hid, "HID_NAME");
        node.product = WidenUtf8(product != nullptr ? product : "");
        node.descriptor = ReadDescriptor(udev_device_get_syspath(hid));
        nodes.push_back(std::move(node));
    }
    // Node order, hidraw2 before hidraw10.
    std::sort(nodes.begin(), nodes.end(), [](const HidrawNode& a, const HidrawNode& b) {
        // Shorter names come first and equal lengths compare as text, so "/dev/hidraw2" sorts
        // before "/dev/hidraw10".
        return a.devnode.size() != b.devnode.size() ? a.devnode.size() < b.devnode.size() : a.devnode < b.devnode;
    });
    return nodes;
}

}  // namespace pexon::hid
