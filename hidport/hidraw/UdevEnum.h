// Finding hidraw nodes through udev without opening them: the ids come from the HID parent's
// HID_ID property, the report descriptor from sysfs, the product string from the USB device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexon::hid {

struct HidrawNode {
    std::string devnode;  // /dev/hidrawN
    std::string syspath;  // of the hidraw device
    uint16_t bus = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::u16string product;
    std::vector<uint8_t> descriptor;
};

struct HidId {
    uint16_t bus = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// "0003:00001209:00000001" (bus, vendor, product in hex); nullopt for anything else.
std::optional<HidId> ParseHidId(std::string_view text);

// Every hidraw node, in node order; with ids given, only those (0 = any).
std::vector<HidrawNode> EnumerateHidraw(uint16_t vendorId, uint16_t productId);

}  // namespace pexon::hid
