// The desktop's mouse settings: compared first, set and broadcast only when they differ.
#include "MouseTestSupport.h"
#include "device/mouse/MouseSystemSettings.h"

namespace pexon::test {
namespace {

using Calls = std::vector<std::string>;

TEST(MouseSystemSettingsTest, SetsOnlyWhatDiffersInTheDesktopsOrder) {
    RecordingSystemMouseSettings desktop;
    desktop.doubleClickTime = 500;
    desktop.wheelLines = 3;
    desktop.mouse = MouseAcceleration{0, 0, 0};
    desktop.speed = std::nullopt;  // cannot be read: set anyway
    desktop.trails = 0;
    // The fields are wheel lines, double-click time, speed, acceleration and trails. Wheel lines
    // and trails match the desktop and are skipped. Acceleration 1 becomes the triple 6 10 1,
    // which differs from 0 0 0. Speed is set because it can't be read, and each set is followed by
    // its own broadcast.
    ApplyWindowsMouseSettings({3, 550, 10, 1, 0}, desktop);
    EXPECT_EQ(desktop.Calls(), (Calls{"SetDoubleClickTime 550", "Broadcast 32", "SetMouse 6 10 1", "Broadcast 4",
                                      "SetMouseSpeed 10", "Broadcast 113"}));

    RecordingSystemMouseSettings same;
    same.doubleClickTime = 550;
    ApplyWindowsMouseSettings({3, 550, 10, 1, 0}, same);
    // Only the double-click time is preset here, yet nothing is called, so the recorder's other
    // starting values already match these settings.
    EXPECT_TRUE(same.Calls().empty());
}

TEST(MouseSystemSettingsTest, EveryValueDifferent) {
    RecordingSystemMouseSettings desktop;
    desktop.wheelLines = std::nullopt;
    desktop.trails = std::nullopt;
    // Unreadable wheel lines and trails are set like any differing value, and acceleration 0
    // becomes the triple 0 0 0.
    ApplyWindowsMouseSettings({-1, 300, 4, 0, 7}, desktop);
    EXPECT_EQ(desktop.Calls(), (Calls{"SetDoubleClickTime 300", "Broadcast 32", "SetWheelScrollLines -1", "Broadcast 105",
                                      "SetMouse 0 0 0", "Broadcast 4", "SetMouseSpeed 4", "Broadcast 113",
                                      "SetMouseTrails 7", "Broadcast 93"}));
}

}  // namespace
}  // namespace pexon::test
