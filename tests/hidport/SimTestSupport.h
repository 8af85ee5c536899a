// Shared set-up of the virtual-device tests: a state folder of their own for every test (the
// library finds it through PEXON_SIM_DIR), and small helpers over the C interface.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hidport/hidport.h"
#include "hidport/sim/SimControl.h"

namespace pexon::sim::test {

class SimFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pexon-hidsim-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        ::setenv("PEXON_SIM_DIR", m_folder.c_str(), 1);
        ::unsetenv("PEXON_HID_TRACE");
        m_control = std::make_unique<CSimControl>(m_folder);
    }
    void TearDown() override {
        for (HIDPORT_HANDLE h : m_handles) CloseHidDevice(h);
        ::unsetenv("PEXON_SIM_DIR");
        ::unsetenv("PEXON_HID_TRACE");
        std::filesystem::remove_all(m_folder);
    }

    // Opens the collection of the device whose feature (or, with `input`, input) report has
    // `length` bytes, id byte included, as the program's filters ask for it.
    HIDPORT_HANDLE Open(uint16_t productId, uint32_t length, bool input = false) {
        s_wanted = length;
        s_input = input;
        char16_t text[32];
        const std::string ascii = "VID_1209&PID_000" + std::to_string(productId);
        std::copy(ascii.begin(), ascii.end(), text);
        text[ascii.size()] = u'\0';
        HIDPORT_HANDLE h = OpenHidDevice(0xFF00, 1, text, &Filter, 0, 0, 0, 0, 0x40000000, nullptr);
        if (h != nullptr) m_handles.push_back(h);
        return h;
    }
    void Forget(HIDPORT_HANDLE h) { std::erase(m_handles, h); }

    nlohmann::json State(SimKind kind) {
        nlohmann::json state;
        EXPECT_EQ(m_control->State(kind, state), "");
        return state["state"];
    }

    std::filesystem::path m_folder;
    std::unique_ptr<CSimControl> m_control;
    std::vector<HIDPORT_HANDLE> m_handles;

private:
    static int32_t Filter(uint32_t, uint32_t inputLength, uint32_t, uint32_t featureLength) {
        return (s_input ? inputLength : featureLength) == s_wanted;
    }
    static inline uint32_t s_wanted = 0;
    static inline bool s_input = false;
};

// A report buffer: the id byte, then `payload` bytes (zero unless given).
inline std::vector<uint8_t> Report(uint8_t id, size_t payload, std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    std::vector<uint8_t> r(payload + 1, 0);
    r[0] = id;
    for (auto [at, value] : bytes) r[1 + at] = value;
    return r;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pexon::sim::test
