// GNOME's mouse settings behind the profile's five desktop mouse settings: every value set is
// read back as set, and lands in the desktop's store as the desktop's own value.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/desktop/GnomeMouseSettings.h"
#include "tests/device/desktop/DesktopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace pexon::test {
namespace {

class GnomeMouseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_settings = Open();
        ASSERT_NE(m_settings, nullptr) << "the schema org.gnome.desktop.peripherals.mouse is not installed";
    }

    std::filesystem::path KeyFile() const { return m_folder / "keyfile"; }
    std::unique_ptr<GnomeMouseSettings> Open() const { return GnomeMouseSettings::OpenKeyFile(KeyFile()); }

    // Whatever GIO opens by default in this process keeps its settings in memory, so a test
    // can never reach the real desktop's store.
    ScopedEnv m_backend{"GSETTINGS_BACKEND", "memory"};
    TempFolder m_folder{"gnome-mouse"};
    std::unique_ptr<GnomeMouseSettings> m_settings;
};

TEST_F(GnomeMouseSettingsTest, FreshStoreReadsTheDesktopsDefaults) {
    EXPECT_EQ(m_settings->GetDoubleClickTime(), 400);
    EXPECT_EQ(m_settings->GetMouseSpeed(), 10);
    // The "default" acceleration profile may be either: an apply must set it.
    EXPECT_EQ(m_settings->GetMouse(), std::nullopt);
    EXPECT_EQ(m_settings->GetWheelScrollLines(), std::nullopt);
    EXPECT_EQ(m_settings->GetMouseTrails(), std::nullopt);
}

TEST_F(GnomeMouseSettingsTest, SpeedSetThenGet) {
    // 1..10 spread over -1..0 in ninths, 10..20 over 0..1 in tenths; outside 1..20 clamped.
    struct Case {
        int32_t speed;
        double stored;
        int32_t readBack;
    };
    const std::vector<Case> cases = {
        {1, -1.0, 1},        {2, -0.888888889, 2}, {5, -0.555555556, 5}, {9, -0.111111111, 9},
        {10, 0.0, 10},       {11, 0.1, 11},        {14, 0.4, 14},        {19, 0.9, 19},
        {20, 1.0, 20},       {0, -1.0, 1},         {-7, -1.0, 1},        {21, 1.0, 20},
        {100000, 1.0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_TRUE(m_settings->SetMouseSpeed(c.speed));
        const std::optional<double> stored = StoredDouble(KeyFile(), "speed");
        ASSERT_TRUE(stored.has_value());
        EXPECT_NEAR(*stored, c.stored, 1e-8);
        EXPECT_EQ(m_settings->GetMouseSpeed(), c.readBack);
    }
}

TEST_F(GnomeMouseSettingsTest, EverySpeedComesBackUnchanged) {
    for (int32_t speed = 1; speed <= 20; ++speed) {
        m_settings->SetMouseSpeed(speed);
        EXPECT_EQ(m_settings->GetMouseSpeed(), speed);
    }
}

TEST_F(GnomeMouseSettingsTest, DoubleClickSetThenGet) {
    struct Case {
        int32_t ms;
        std::optional<std::string> stored;  // nullopt: the key is back to the desktop's default
        int32_t readBack;
    };
    const std::vector<Case> cases = {
        {550, "550", 550},    {200, "200", 200}, {830, "830", 830}, {5000, "5000", 5000},
        {6000, "5000", 5000},                                      // longer is no double click
        {0, std::nullopt, 400}, {-1, std::nullopt, 400},           // the desktop's default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        m_settings->SetDoubleClickTime(777);  // something else first, so every case writes
        EXPECT_TRUE(m_settings->SetDoubleClickTime(c.ms));
        EXPECT_EQ(StoredText(KeyFile(), "double-click"), c.stored);
        EXPECT_EQ(m_settings->GetDoubleClickTime(), c.readBack);
    }
}

TEST_F(GnomeMouseSettingsTest, PrecisionSetThenGet) {
    struct Case {
        MouseAcceleration set;
        const char* stored;
        MouseAcceleration readBack;
    };
    const std::vector<Case> cases = {
        {{6, 10, 1}, "'adaptive'", {6, 10, 1}},
        {{0, 0, 0}, "'flat'", {0, 0, 0}},
        // Only the acceleration decides: the desktop has no thresholds.
        {{0, 0, 2}, "'adaptive'", {6, 10, 1}},
        {{6, 10, 0}, "'flat'", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(m_settings->SetMouse(c.set));
        EXPECT_EQ(StoredText(KeyFile(), "accel-profile"), c.stored);
        EXPECT_EQ(m_settings->GetMouse(), c.readBack);
    }
}

TEST_F(GnomeMouseSettingsTest, WheelLinesAndTrailsAreOnlyRemembered) {
    EXPECT_TRUE(m_settings->SetWheelScrollLines(-1));
    EXPECT_TRUE(m_settings->SetMouseTrails(7));
    EXPECT_EQ(m_settings->GetWheelScrollLines(), -1);
    EXPECT_EQ(m_settings->GetMouseTrails(), 7);
    EXPECT_TRUE(m_settings->SetWheelScrollLines(5));
    EXPECT_EQ(m_settings->GetWheelScrollLines(), 5);
    // The desktop has no such settings: nothing reaches its store, and a new run starts over.
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    EXPECT_EQ(Open()->GetWheelScrollLines(), std::nullopt);
}

TEST_F(GnomeMouseSettingsTest, ReadsWhatTheDesktopsPanelWrote) {
    struct Case {
        const char* file;
        int32_t doubleClick;
        std::optional<int32_t> speed;
        std::optional<MouseAcceleration> precision;
    };
    const std::vector<Case> cases = {
        {"[org/gnome/desktop/peripherals/mouse]\ndouble-click=250\nspeed=-0.4\naccel-profile='flat'\n", 250, 6,
         MouseAcceleration{0, 0, 0}},
        {"[org/gnome/desktop/peripherals/mouse]\nspeed=0.37\naccel-profile='adaptive'\n", 400, 14,
         MouseAcceleration{6, 10, 1}},
        {"[org/gnome/desktop/peripherals/mouse]\naccel-profile='default'\nspeed=-1.0\n", 400, 1, std::nullopt},
        // Damaged or foreign values read as the desktop's defaults.
        {"[org/gnome/desktop/peripherals/mouse]\ndouble-click=12x\nspeed=banana\naccel-profile='sideways'\n", 400,
         10, std::nullopt},
        {"not a key file at all\n\x01\x02", 400, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder("gnome-mouse-read");
        WriteText(folder / "keyfile", c.file);
        const std::unique_ptr<GnomeMouseSettings> settings = GnomeMouseSettings::OpenKeyFile(folder / "keyfile");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetDoubleClickTime(), c.doubleClick);
        EXPECT_EQ(settings->GetMouseSpeed(), c.speed);
        EXPECT_EQ(settings->GetMouse(), c.precision);
    }
}

}  // namespace
}  // namespace pexon::test
