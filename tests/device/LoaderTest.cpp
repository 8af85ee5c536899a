// Loading the HID library: a missing library and one without the entry points the program
// needs both leave every family without a device, and only the log says why. Its own test
// program: the library, once loaded, stays loaded for the process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "device/Drv816.h"
#include "device/Drv8832.h"
#include "device/DrvPad.h"

namespace pexon {
namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogOpen(1);
        SetLogDebugOutput([this](std::string_view line) { m_log.emplace_back(line.substr(4)); });
    }
    void TearDown() override {
        SetLogDebugOutput({});
        LogReset();
        ::unsetenv("PEXON_HIDPORT");
    }
    int Count(std::string_view line) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), line)); }
    std::vector<std::string> m_log;
};

TEST_F(LoaderTest, MissingOrIncompleteLibrary) {
    // Not there at all; then a real shared library that is not the HID library.
    for (const char* path : {"/nonexistent/libhidport.so", "libm.so.6"}) {
        SCOPED_TRACE(path);
        m_log.clear();
        ::setenv("PEXON_HIDPORT", path, 1);
        EXPECT_EQ(LoadHidport(), nullptr);

        CDrv816 keyboard;
        EXPECT_EQ(keyboard.Init(kNoWindow), 0);
        EXPECT_EQ(keyboard.Api(), nullptr);
        EXPECT_EQ(keyboard.FindDev(), 0);
        CDrvPad pad;
        EXPECT_EQ(pad.Init(kNoWindow), 1);  // the pad carries on without the library
        EXPECT_EQ(pad.FindDev(), 0);
        CDrv8832 mouse;
        EXPECT_EQ(mouse.Init(kNoWindow), 1);  // so does the mouse
        EXPECT_EQ(mouse.FindDev(), 0);
        EXPECT_EQ(mouse.Uninit(), 1);
        EXPECT_EQ(Count("load dll failed."), 3);
    }
    // The real one loads once it is there.
    ::setenv("PEXON_HIDPORT", HIDPORT_SIM_LIBRARY, 1);
    const HidportApi* api = LoadHidport();
    ASSERT_NE(api, nullptr);
    EXPECT_NE(api->OpenHidDevice, nullptr);
    EXPECT_NE(api->GetInputReport, nullptr);
    EXPECT_STREQ(api->HidBackendName(), "virtual");
}

}  // namespace
}  // namespace pexon
