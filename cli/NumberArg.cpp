/*
 * Reads a command-line word as a 32-bit number via std::from_chars: base 16 after 0x or 0X, else
 * base 10.
 */
#include "cli/NumberArg.h"

#include <charconv>

namespace pexon::cli {

std::optional<uint32_t> ParseNumberArg(std::string_view text) {
    int base = 10;
    // "0x" alone is not stripped, and then fails in base 10 at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace pexon::cli
