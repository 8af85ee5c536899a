/*
 * Turns Qt mouse and wheel events into window messages: the event type and button pick the
 * message, the held buttons plus Shift and Ctrl become MK_ bits in wParam, and the position is
 * floored and packed into two signed 16-bit halves of lParam.
 */
#include "ui/framework/MouseMapping.h"

#include "platform/WindowMessageIds.h"
#include "ui/framework/MessageParams.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pexon {
namespace {

std::uintptr_t KeyStateBits(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    std::uintptr_t nBits = 0;
    // Only the left, right and middle buttons, Shift and Ctrl set bits; Alt and side buttons add
    // nothing.
    if (buttons & Qt::LeftButton) nBits |= MK_LBUTTON;
    if (buttons & Qt::RightButton) nBits |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) nBits |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) nBits |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) nBits |= MK_CONTROL;
    return nBits;
}

std::intptr_t PositionParam(const QPointF& position) {
    // Flooring keeps fractional positions on the right pixel: -0.5 becomes -1, where a plain cast
    // would give 0.
    return MakeLParam(int(std::floor(position.x())), int(std::floor(position.y())));
}

}  // namespace

std::optional<MouseMessage> MouseMessageOf(const QMouseEvent& event) {
    std::uint32_t msg = 0;
    const Qt::MouseButton button = event.button();
    switch (event.type()) {
    case QEvent::MouseMove:
        msg = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
        msg = button == Qt::LeftButton    ? WM_LBUTTONDOWN
              : button == Qt::RightButton ? WM_RBUTTONDOWN
              : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                          : 0;
        break;
    case QEvent::MouseButtonRelease:
        msg = button == Qt::LeftButton    ? WM_LBUTTONUP
              : button == Qt::RightButton ? WM_RBUTTONUP
              : button == Qt::MiddleButton ? WM_MBUTTONUP
                                          : 0;
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click; a middle double click stays a press.
        msg = button == Qt::LeftButton    ? WM_LBUTTONDBLCLK
              : button == Qt::RightButton ? WM_RBUTTONDBLCLK
              : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                          : 0;
        break;
    default:
        break;
    }
    // Side buttons and events other than move, press, release and double click end here.
    if (msg == 0) {
        return std::nullopt;
    }
    return MouseMessage{msg, KeyStateBits(event.buttons(), event.modifiers()),
                        PositionParam(event.position())};
}

MouseMessage WheelMessageOf(const QWheelEvent& event) {
    // Qt gives eighths of a degree, 120 a notch, as the program expects.
    const int nDelta = std::clamp(
        event.angleDelta().y() != 0 ? event.angleDelta().y() : event.angleDelta().x(), -32768, 32767);
    const auto nKeys = std::uint16_t(KeyStateBits(event.buttons(), event.modifiers()));
    // The delta goes in as its 16-bit two's complement, -120 as 0xFF88, and the wheel message
    // carries the screen position, not the window one.
    return MouseMessage{WM_MOUSEWHEEL, MakeWParam(nKeys, std::uint16_t(std::int16_t(nDelta))),
                        PositionParam(event.globalPosition())};
}

}  // namespace pexon
