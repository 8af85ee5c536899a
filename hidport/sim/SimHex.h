// Device memory is kept as lower-case hex text in the state files, readable by eye.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pexon::sim {

std::string ToHex(std::span<const uint8_t> bytes);
// nullopt for an odd length or a character that is not a hex digit.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text);

}  // namespace pexon::sim
