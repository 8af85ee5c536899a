// Where a test's HID library finds the virtual devices. Normally the virtual build reads the
// test's own state folder. Run under hidfuse (tests/hidport/HidrawKernelTest.cpp), the same
// tests load the hidraw build instead and hidfuse serves the test's folder as kernel hidraw
// nodes: PEXON_TEST_HIDRAW_LIBRARY names that build and PEXON_TEST_HIDFUSE_DIR the folder
// hidfuse serves, onto which the test's folder is bound (hidfuse shares that mount, so the
// bind made in the test's namespace reaches hidfuse's).
#pragma once

#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pexon::test {

inline void UseVirtualDevices(const std::filesystem::path& folder, const char* virtualLibrary) {
    ::setenv("PEXON_SIM_DIR", folder.c_str(), 1);
    const char* hidraw = ::getenv("PEXON_TEST_HIDRAW_LIBRARY");
    const char* served = ::getenv("PEXON_TEST_HIDFUSE_DIR");
    if (hidraw == nullptr || served == nullptr) {
        ::setenv("PEXON_HIDPORT", virtualLibrary, 1);
        return;
    }
    // The previous test's folder (removed by now) comes off first; hidfuse's own mount of the
    // folder, underneath, stays.
    static bool bound = false;
    if (bound) ::umount2(served, MNT_DETACH);
    bound = true;
    if (::mount(folder.c_str(), served, nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error(std::string("binding the devices' folder for hidfuse: ") + std::strerror(errno));
    ::setenv("PEXON_HIDPORT", hidraw, 1);
}

}  // namespace pexon::test
