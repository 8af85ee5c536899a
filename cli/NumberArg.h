// Numbers given on the command line: profile and macro ids, counts, flag words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pexon::cli {

// Decimal, or hexadecimal after "0x"/"0X"; the whole text must be the number and it must fit
// in 32 bits. nullopt otherwise.
std::optional<uint32_t> ParseNumberArg(std::string_view text);

}  // namespace pexon::cli
