// Mouse events as the program's windows see them: WM_LBUTTONDOWN and its kin with the held
// buttons and modifier keys (MK_ bits) in wParam and the window-relative position in lParam;
// WM_MOUSEWHEEL with the wheel distance (120 a notch, positive away from the user) in the
// high half of wParam and the screen position in lParam.
#pragma once

#include <cstdint>
#include <optional>

class QMouseEvent;
class QWheelEvent;

namespace pexon {

struct MouseMessage {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// None for buttons the program has no message for (side buttons) and for other events.
std::optional<MouseMessage> MouseMessageOf(const QMouseEvent& event);
MouseMessage WheelMessageOf(const QWheelEvent& event);

}  // namespace pexon
