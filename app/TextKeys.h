// The keys of the language texts, in the fixed order the table is filled and listed: the
// single keys by group, then each numbered array from number 1 upward.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pexon {

// A numbered array: key number n is the prefix followed by n ("tc_msg" 5 → "tc_msg5").
struct NumberedTextKey {
    const char* prefix;
    int count;
};

const std::vector<NumberedTextKey>& NumberedTextKeys();

// Every key, in order.
const std::vector<std::string>& TextKeys();

std::string NumberedKey(std::string_view prefix, int number);

}  // namespace pexon
