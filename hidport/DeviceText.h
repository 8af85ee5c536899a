// The device texts of the interface: the program names a device with "VID_xxxx&PID_xxxx",
// and arrival/removal events name one with "USB#VID_XXXX&PID_XXXX#instance", the form the
// program matches its own "USB#VID_%04x&PID_%04x" text against (ignoring case).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexon::hid {

struct UsbIds {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// Finds "VID_" four hex digits "&PID_" four hex digits anywhere in the text, any case.
std::optional<UsbIds> ParseDeviceText(std::u16string_view text);

std::u16string MakeDeviceName(UsbIds ids, std::string_view instance);

// Product strings reach the library as UTF-8 (sysfs, the virtual devices' models); a byte that
// starts no valid sequence becomes U+FFFD.
std::u16string WidenUtf8(std::string_view utf8);

}  // namespace pexon::hid
