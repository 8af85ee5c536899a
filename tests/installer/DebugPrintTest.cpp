// The debugger output: formatted, cut to 511 characters, one line on standard error.
#include "QuilletTestSupport.h"

#include "installer/system/DebugPrint.h"

#include <gtest/gtest.h>

namespace pexon::quillet::test {
namespace {

std::string Printed(const std::function<void()>& print) {
    TempFolder temp;
    StderrCapture capture(temp.Path() / "stderr.txt");
    print();
    return capture.Finish();
}

TEST(QuilletDebugPrintTest, FormatsLikePrintfIntoOneLine) {
    EXPECT_EQ(Printed([] { DebugPrint("RegCreateKeyEx failed(0x%x): %s", 5u, "SOFTWARE\\Größe"); }),
              "RegCreateKeyEx failed(0x5): SOFTWARE\\Größe\n");
    EXPECT_EQ(Printed([] { DebugPrint("RegSetValue failed(0x%x)", 0x3f0u); }), "RegSetValue failed(0x3f0)\n");
}

TEST(QuilletDebugPrintTest, TextIsCutTo511Characters) {
    const std::string exact(511, 'x');
    EXPECT_EQ(Printed([&] { DebugPrint("%s", exact.c_str()); }), exact + "\n");
    EXPECT_EQ(Printed([&] { DebugPrint("%s!", exact.c_str()); }), exact + "\n");

    // Characters count in UTF-16 units: 300 two-byte letters are 300 characters, not 600.
    std::string umlauts;
    for (int i = 0; i < 600; ++i) umlauts += "ä";
    std::string cut;
    for (int i = 0; i < 511; ++i) cut += "ä";
    EXPECT_EQ(Printed([&] { DebugPrint("%s", umlauts.c_str()); }), cut + "\n");

    // A character outside the BMP straddling the limit is left out whole, not halved.
    const std::string straddling = std::string(510, 'y') + "\xF0\x9F\x98\x80" + "z";
    EXPECT_EQ(Printed([&] { DebugPrint("%s", straddling.c_str()); }), std::string(510, 'y') + "\n");
}

}  // namespace
}  // namespace pexon::quillet::test
