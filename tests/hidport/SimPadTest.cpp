#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

class SimPadTest : public SimFolderTest {};

TEST_F(SimPadTest, ReadsIdentityAndDecodesLighting) {
    HIDPORT_HANDLE h = Open(3, 27);
    ASSERT_NE(h, nullptr);
    auto r = Report(0x30, 26);
    ASSERT_EQ(GetFeature(h, r.data(), 27), 1);
    EXPECT_EQ(r[1], 0x56);
    EXPECT_EQ(r[2], 0x50);

    // Effect 4 with two colours; level code 2 (word 1 = 0x50), parameter 3.
    auto set = Report(0x30, 26, {{0, 0xFF}, {1, 0xFF}, {2, 4}, {3, 0x23}, {4, 2}, {5, 0xFF}, {10, 0xFF}});
    ASSERT_EQ(SetFeature(h, set.data(), 27), 1);
    const nlohmann::json s = State(SimKind::Pad);
    EXPECT_EQ(s["identity"], "5650");  // the pad's own, whatever the host sends
    EXPECT_EQ(s["effect"], 4);
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["parameter"], 3);
    EXPECT_EQ(s["colourInfo"], 2);
    EXPECT_EQ(s["colours"][0], "ff0000");
    EXPECT_EQ(s["colours"][1], "0000ff");
    EXPECT_EQ(s["colours"][2], "000000");
}

}  // namespace
}  // namespace pexon::sim::test
