/*
 * Turns registry names into file names and back, writing escaped bytes as %XX; a name that
 * encoding could not have produced is refused when decoded.
 */
#include "installer/registry/StoreNames.h"

namespace pexon::quillet {
namespace {

// '/' would split a name into folders, and '%' starts every escape, so both are escaped.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not what EncodeStoreName writes
}

}  // namespace

std::string EncodeStoreName(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (NeedsEscape(u)) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> DecodeStoreName(std::string_view onDisk) {
    std::string out;
    out.reserve(onDisk.size());
    for (std::size_t i = 0; i < onDisk.size(); ++i) {
        if (onDisk[i] != '%') {
            out += onDisk[i];
            continue;
        }
        // An escape needs two more bytes: for "a%4" at i = 1, i + 2 = 3 reaches the size, so it is
        // refused.
        if (i + 2 >= onDisk.size()) return std::nullopt;
        const int hi = HexValue(onDisk[i + 1]);
        const int lo = HexValue(onDisk[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(hi * 16 + lo);
        // Refuses "%41", because 'A' is written plainly, so each name has only one spelling on
        // disk.
        if (!NeedsEscape(byte)) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

}  // namespace pexon::quillet
