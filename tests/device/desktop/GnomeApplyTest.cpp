// The mouse apply's desktop step through GNOME's settings: what differs is written to the
// desktop's store, and applying the same profile again writes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/desktop/GnomeMouseSettings.h"
#include "device/mouse/MouseSystemSettings.h"
#include "platform/Text.h"
#include "tests/device/desktop/DesktopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace pexon::test {
namespace {

using Calls = std::vector<std::string>;

// Passes everything on to the real backend and notes each set and broadcast.
class CountingMouseSettings : public SystemMouseSettings {
public:
    explicit CountingMouseSettings(SystemMouseSettings& target) : m_target(target) {}

    Calls TakeCalls() { return std::exchange(m_calls, {}); }

    int32_t GetDoubleClickTime() override { return m_target.GetDoubleClickTime(); }
    bool SetDoubleClickTime(int32_t ms) override {
        m_calls.push_back(FormatUtf8("SetDoubleClickTime %d", ms));
        return m_target.SetDoubleClickTime(ms);
    }
    std::optional<int32_t> GetWheelScrollLines() override { return m_target.GetWheelScrollLines(); }
    bool SetWheelScrollLines(int32_t lines) override {
        m_calls.push_back(FormatUtf8("SetWheelScrollLines %d", lines));
        return m_target.SetWheelScrollLines(lines);
    }
    std::optional<MouseAcceleration> GetMouse() override { return m_target.GetMouse(); }
    bool SetMouse(const MouseAcceleration& value) override {
        m_calls.push_back(FormatUtf8("SetMouse %d %d %d", value[0], value[1], value[2]));
        return m_target.SetMouse(value);
    }
    std::optional<int32_t> GetMouseSpeed() override { return m_target.GetMouseSpeed(); }
    bool SetMouseSpeed(int32_t speed) override {
        m_calls.push_back(FormatUtf8("SetMouseSpeed %d", speed));
        return m_target.SetMouseSpeed(speed);
    }
    std::optional<int32_t> GetMouseTrails() override { return m_target.GetMouseTrails(); }
    bool SetMouseTrails(int32_t trails) override {
        m_calls.push_back(FormatUtf8("SetMouseTrails %d", trails));
        return m_target.SetMouseTrails(trails);
    }
    void Broadcast(uint32_t action) override {
        m_calls.push_back(FormatUtf8("Broadcast %u", action));
        m_target.Broadcast(action);
    }

private:
    SystemMouseSettings& m_target;
    Calls m_calls;
};

class GnomeApplyTest : public ::testing::Test {
protected:
    std::unique_ptr<GnomeMouseSettings> Open() const {
        std::unique_ptr<GnomeMouseSettings> settings = GnomeMouseSettings::OpenKeyFile(KeyFile());
        EXPECT_NE(settings, nullptr) << "the schema org.gnome.desktop.peripherals.mouse is not installed";
        return settings;
    }
    std::filesystem::path KeyFile() const { return m_folder / "keyfile"; }

    // Whatever GIO opens by default in this process keeps its settings in memory.
    ScopedEnv m_backend{"GSETTINGS_BACKEND", "memory"};
    TempFolder m_folder{"gnome-apply"};
};

TEST_F(GnomeApplyTest, SecondApplyOfTheSameProfileSetsNothing) {
    const std::unique_ptr<GnomeMouseSettings> gnome = Open();
    ASSERT_NE(gnome, nullptr);
    CountingMouseSettings desktop(*gnome);
    const SysMouseParams params{3, 550, 14, 1, 0};

    // A fresh desktop: double-click 400 and speed 0 differ, the profile is "default", and
    // wheel lines and trails were never set in this run.
    ApplyWindowsMouseSettings(params, desktop);
    EXPECT_EQ(desktop.TakeCalls(),
              (Calls{"SetDoubleClickTime 550", "Broadcast 32", "SetWheelScrollLines 3", "Broadcast 105",
                     "SetMouse 6 10 1", "Broadcast 4", "SetMouseSpeed 14", "Broadcast 113", "SetMouseTrails 0",
                     "Broadcast 93"}));
    EXPECT_EQ(StoredText(KeyFile(), "double-click"), "550");
    EXPECT_NEAR(StoredDouble(KeyFile(), "speed").value_or(-9), 0.4, 1e-9);
    EXPECT_EQ(StoredText(KeyFile(), "accel-profile"), "'adaptive'");

    ApplyWindowsMouseSettings(params, desktop);
    EXPECT_EQ(desktop.TakeCalls(), Calls{});

    // Switching precision off and the speed back to the middle writes just those two.
    ApplyWindowsMouseSettings({3, 550, 10, 0, 0}, desktop);
    EXPECT_EQ(desktop.TakeCalls(), (Calls{"SetMouse 0 0 0", "Broadcast 4", "SetMouseSpeed 10", "Broadcast 113"}));
    EXPECT_EQ(StoredText(KeyFile(), "accel-profile"), "'flat'");
    EXPECT_NEAR(StoredDouble(KeyFile(), "speed").value_or(-9), 0.0, 1e-9);
    EXPECT_EQ(StoredText(KeyFile(), "double-click"), "550");
}

TEST_F(GnomeApplyTest, NextRunFindsTheDesktopValuesInPlace) {
    const SysMouseParams params{-1, 300, 4, 0, 0};
    {
        const std::unique_ptr<GnomeMouseSettings> gnome = Open();
        ASSERT_NE(gnome, nullptr);
        ApplyWindowsMouseSettings(params, *gnome);
    }
    // The store kept double-click time, precision and speed; only the two settings the
    // desktop lacks are set again.
    const std::unique_ptr<GnomeMouseSettings> gnome = Open();
    ASSERT_NE(gnome, nullptr);
    CountingMouseSettings desktop(*gnome);
    ApplyWindowsMouseSettings(params, desktop);
    EXPECT_EQ(desktop.TakeCalls(),
              (Calls{"SetWheelScrollLines -1", "Broadcast 105", "SetMouseTrails 0", "Broadcast 93"}));
}

}  // namespace
}  // namespace pexon::test
