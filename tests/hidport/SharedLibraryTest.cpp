// The built libraries as the program loads them: dlopen, every export resolved, and the
// virtual build answering through the loaded copy.
#include <dlfcn.h>

#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

// Adds nothing to SimFolderTest; the cases load each built library by its path with dlopen.
class SharedLibraryTest : public SimFolderTest {};

TEST_F(SharedLibraryTest, VirtualBuildWorksWhenLoaded) {
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here and not at
    // the first call. RTLD_LOCAL keeps the library's symbols out of the global scope.
    void* lib = ::dlopen(HIDPORT_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    for (const char* name : {"OpenHidDevice", "SetFeature", "GetFeature", "GetInputReport", "GetProductString",
                             "CloseHidDevice", "ReadInputReport", "CancelInputRead", "RegisterDeviceCallback",
                             "UnregisterDeviceCallback", "HidGetLastError", "HidBackendName"})
        EXPECT_NE(::dlsym(lib, name), nullptr) << name;
    EXPECT_EQ(::dlsym(lib, "_ZN5pexon3hid10HidBackendEv"), nullptr);  // nothing of C++ leaks out

    // Each export is cast to the type of the function of the same name declared in the headers.
    // Calls through the loaded copy are then checked like direct calls.
    auto name = reinterpret_cast<const char* (*)()>(::dlsym(lib, "HidBackendName"));
    auto open = reinterpret_cast<decltype(&OpenHidDevice)>(::dlsym(lib, "OpenHidDevice"));
    auto get = reinterpret_cast<decltype(&GetFeature)>(::dlsym(lib, "GetFeature"));
    auto close = reinterpret_cast<decltype(&CloseHidDevice)>(::dlsym(lib, "CloseHidDevice"));
    EXPECT_STREQ(name(), "virtual");
    // The pad is found by its vendor usage page, its usage and the ids in the text. Its feature
    // report 0x30 is then read back through the loaded copy.
    HIDPORT_HANDLE pad = open(0xFF00, 1, u"VID_1209&PID_0003", nullptr, 0, 0, 0, 0, 0x40000000, nullptr);
    ASSERT_NE(pad, nullptr);
    auto r = Report(0x30, 26);
    ASSERT_EQ(get(pad, r.data(), 27), 1);
    EXPECT_EQ(r[1], 0x56);
    EXPECT_EQ(close(pad), 1);
    // The handle is closed before the library is unloaded, and dlclose returns 0 on success.
    EXPECT_EQ(::dlclose(lib), 0);
}

TEST_F(SharedLibraryTest, HidrawBuildLoadsAndFindsNoVirtualDevice) {
    void* lib = ::dlopen(HIDPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto name = reinterpret_cast<const char* (*)()>(::dlsym(lib, "HidBackendName"));
    auto open = reinterpret_cast<decltype(&OpenHidDevice)>(::dlsym(lib, "OpenHidDevice"));
    ASSERT_TRUE(name && open);
    // The hidraw build reports its own backend name, which tells it apart from the virtual build
    // loaded above.
    EXPECT_STREQ(name(), "hidraw");
    // The virtual devices live only in the other build.
    EXPECT_EQ(open(0xFF00, 1, u"VID_1209&PID_0003", nullptr, 0, 0, 0, 0, 0x40000000, nullptr), nullptr);
    EXPECT_EQ(::dlclose(lib), 0);
}

}  // namespace
}  // namespace pexon::sim::test
