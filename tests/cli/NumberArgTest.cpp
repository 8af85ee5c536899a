// Numbers typed on the command line: what pexonctl takes as an id, a count or a flag word.
#include <gtest/gtest.h>

#include "cli/NumberArg.h"

namespace pexon::cli {
namespace {

TEST(NumberArgTest, TakesWholeDecimalOrHexadecimalNumbersThatFitIn32Bits) {
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},
        {"8805320", 8805320u},
        {"0x8660c8", 0x8660C8u},
        {"0XFF", 0xFFu},
        {"4294967295", 4294967295u},
        {"0xffffffff", 0xFFFFFFFFu},
        {"4294967296", std::nullopt},  // one past 32 bits
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"0x12g", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumberArg(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pexon::cli
