/*
 * Reads and builds the texts that name a USB device by vendor and product id, and converts UTF-8
 * product strings to UTF-16. ParseDeviceText scans with ReadField, MakeDeviceName builds the event
 * name, and WidenUtf8 decodes one sequence at a time.
 */
#include "hidport/DeviceText.h"

#include <cstdio>

namespace pexon::hid {

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Reads `prefix` (upper-case ASCII) and then exactly four hex digits at `pos`.
std::optional<uint16_t> ReadField(std::u16string_view text, size_t pos, std::u16string_view prefix) {
    // Callers keep pos within the text, so the subtraction cannot wrap; too few characters left
    // counts as a miss. Prefix letters are compared upper-cased, so either case matches.
    if (text.size() - pos < prefix.size() + 4) return std::nullopt;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[pos + i]) != prefix[i]) return std::nullopt;
    unsigned value = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int d = HexDigit(text[pos + prefix.size() + i]);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<uint16_t>(value);
}

}  // namespace

std::optional<UsbIds> ParseDeviceText(std::u16string_view text) {
    // The first VID field directly followed by a PID field wins; e.g. "vid_1a2b&pid_3c4d" gives
    // 0x1A2B and 0x3C4D. A VID field with no PID after it does not stop the scan.
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const auto vid = ReadField(text, pos, u"VID_");
        if (!vid) continue;
        // pos + 8 is just past "VID_" and its four digits.
        const auto pid = ReadField(text, pos + 8, u"&PID_");
        if (!pid) continue;
        return UsbIds{*vid, *pid};
    }
    return std::nullopt;
}

std::u16string MakeDeviceName(UsbIds ids, std::string_view instance) {
    char head[32];
    std::snprintf(head, sizeof head, "USB#VID_%04X&PID_%04X#", ids.vendorId, ids.productId);
    std::u16string name(head, head + std::char_traits<char>::length(head));
    // Instance bytes are widened one by one, not decoded as UTF-8. Going through unsigned char
    // keeps bytes above 0x7F from sign-extending.
    for (char c : instance) name.push_back(static_cast<unsigned char>(c));
    return name;
}

std::u16string WidenUtf8(std::string_view utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool valid = length != 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = cp << 6 | (next & 0x3Fu);
        }
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a valid sequence that follows is still decoded.
            ++i;
            continue;
        }
        // Code points above U+FFFF become a surrogate pair: U+1F600 gives 0xD83D, then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

}  // namespace pexon::hid
