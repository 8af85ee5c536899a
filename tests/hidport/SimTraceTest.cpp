// The exchange trace: one line per exchange, "VVVV:PPPP OP ID HEX", whole lines even when
// several threads trace at once.
#include <regex>
#include <sstream>
#include <thread>

#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

// Each test points the trace at a file in its own folder and reads that file back as lines.
class SimTraceTest : public SimFolderTest {
protected:
    void SetUp() override {
        SimFolderTest::SetUp();
        // The base SetUp runs first, then the trace file is placed in m_folder; setenv's third
        // argument 1 overwrites a value an earlier test left.
        m_trace = m_folder / "trace.txt";
        ::setenv("PEXON_HID_TRACE", m_trace.c_str(), 1);
    }
    // getline drops each '\n', so the strings are bare lines; an empty trace gives an empty
    // vector.
    std::vector<std::string> Lines() {
        std::istringstream in(ReadText(m_trace));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path m_trace;
};

TEST_F(SimTraceTest, OneLinePerExchange) {
    HIDPORT_HANDLE pad = Open(3, 27);
    HIDPORT_HANDLE notify = Open(1, 5, true);
    ASSERT_TRUE(pad && notify);
    auto r = Report(0x30, 26);
    ASSERT_EQ(GetFeature(pad, r.data(), 27), 1);
    auto set = Report(0x30, 26, {{2, 0x0A}, {3, 0x11}});
    ASSERT_EQ(SetFeature(pad, set.data(), 27), 1);
    // An empty answer means the control request was accepted: the next pad exchange fails, so the
    // identical SetFeature below returns 0 and is traced as ERR.
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 1), "");
    EXPECT_EQ(SetFeature(pad, set.data(), 27), 0);
    auto shortBuffer = Report(0x30, 2, {{0, 0xAB}});
    // A 3-byte buffer is too short for the 26-byte report, so the call returns 0.
    EXPECT_EQ(GetFeature(pad, shortBuffer.data(), 3), 0);
    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
    uint8_t in[5];
    ASSERT_EQ(ReadInputReport(notify, in, 5, 5000), 5);

    // 40 hex digits are 20 zero bytes; with the 6 bytes written before them the GET line carries
    // 26 payload bytes, as does the SET line (4 bytes plus 44 digits).
    const std::string zeros20(40, '0');
    const std::vector<std::string> expected{
        "1209:0003 GET 30 5650014200ff" + zeros20,           // identity 56 50, effect 1, level 4 / param 2, red
        "1209:0003 SET 30 00000a11" + std::string(44, '0'),  // the payload as sent, identity bytes 0
        "1209:0003 ERR 30 00000a11" + std::string(44, '0'),  // the request that failed
        "1209:0003 ERR 30 ab00",                             // too short for the report
        "1209:0001 IN 07 01020000",
    };
    // Comparing whole vectors also checks the order of the lines and that nothing extra was
    // traced.
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SimTraceTest, LinesFromSeveralThreadsStayWhole) {
    HIDPORT_HANDLE pad = Open(3, 27);
    ASSERT_NE(pad, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([pad] {
            auto r = Report(0x30, 26);
            for (int i = 0; i < 25; ++i) GetFeature(pad, r.data(), 27);
        });
    for (auto& t : threads) t.join();
    const auto lines = Lines();
    // 4 threads times 25 calls gives 100 lines; a line split in two or two lines merged changes
    // the count.
    ASSERT_EQ(lines.size(), 100u);
    // regex_match must cover the whole line, so a line cut short or carrying part of another
    // fails.
    const std::regex whole("1209:0003 GET 30 5650014200ff0{40}");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
}  // namespace pexon::sim::test
