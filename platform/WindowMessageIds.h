// Message numbers. The standard ones keep the values the program's windows were built
// around, so wParam/lParam keep their usual meaning; the program's own messages have fixed
// values that every sender and receiver share.
#pragma once

#include <string_view>

#include <cstdint>

namespace pexon {

// Standard window messages.
inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_WININICHANGE = 0x001A;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_HELP = 0x0053;
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_DEVICECHANGE = 0x0219;
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr std::uint32_t WM_USER = 0x0400;

// Hit-test code of WM_NCLBUTTONDOWN: a press on the caption starts moving the window.
inline constexpr std::uintptr_t HTCAPTION = 2;

// Dialog results.
inline constexpr std::intptr_t IDOK = 1;
inline constexpr std::intptr_t IDCANCEL = 2;

// Mouse-message wParam bits: buttons held and modifier keys down.
inline constexpr std::uintptr_t MK_LBUTTON = 0x0001;
inline constexpr std::uintptr_t MK_RBUTTON = 0x0002;
inline constexpr std::uintptr_t MK_SHIFT = 0x0004;
inline constexpr std::uintptr_t MK_CONTROL = 0x0008;
inline constexpr std::uintptr_t MK_MBUTTON = 0x0010;

// WM_DEVICECHANGE events.
inline constexpr std::uintptr_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr std::uintptr_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

// The program's own messages.
inline constexpr std::uint32_t WM_TRAYICON = 1132;           // 0x46C; lParam 515 from a second start
inline constexpr std::uint32_t WM_DEVICE_BEHAVIOR = 2027;    // 0x7EB; wParam = 4 notification bytes
inline constexpr std::uint32_t WM_APPLY_PROGRESS = 1067;     // 0x42B; wParam = percent
// An apply worker → the main window: wParam = the failing model's familyType, lParam = the
// system's error code of the exchange that failed (0: none known).
inline constexpr std::uint32_t WM_APPLY_FAILED = 2028;
inline constexpr std::uint32_t WM_MENU_COMMAND = 1143;       // 0x477; wParam = item, lParam = menu tag
inline constexpr std::uint32_t WM_TREE_ITEM_DBLCLK = 1425;
inline constexpr std::uint32_t WM_TREE_ITEM_RCLICK = 1426;
inline constexpr std::uint32_t WM_TREE_ITEM_CLICK = 1428;
inline constexpr std::uint32_t WM_TREE_DELETE_KEY = 1429;
inline constexpr std::uint32_t WM_SLIDER_CHANGED = 0x800;    // wParam = value, lParam = slider id
inline constexpr std::uint32_t WM_SLIDER_TRACKING = 0x801;
inline constexpr std::uint32_t WM_COLOR_BTN_RELEASED = 0x43E;
inline constexpr std::uint32_t WM_DPI_TILE_CLICKED = 0x43F;
inline constexpr std::uint32_t WM_COLOR_PICKED = 0x461;
inline constexpr std::uint32_t WM_COLOR_PICKER_ACTIVE = 0x66D;  // wParam 1 before a picker opens, 0 after
inline constexpr std::uint32_t WM_KB_KEY_CLICKED = 0x481;     // keyboard picture; wParam = key index
inline constexpr std::uint32_t WM_KB_BAND_RELEASED = 0x482;   // keyboard picture: a band was drawn
inline constexpr std::uint32_t WM_KB_LIGHT_MODE = 0x596;      // wParam 1 lighting mode, 0 key mode
inline constexpr std::uint32_t WM_CAPTURED_KEY = 1034;        // 0x40A; wParam = key, lParam 0 press / 128 release
// A box a worker posted with
// PostPlainBox waits in the plain-box queue; this message (wParam, lParam 0) tells the window
// registered with SetPlainBoxWindow to take the queue and show it (platform/PlainBox.h).
// Next to WM_DEVICE_BEHAVIOR, the other worker-to-window message; no other window uses it.
inline constexpr std::uint32_t WM_PLAIN_BOX_POSTED = 2028;    // 0x7EC

// Notification-icon menu commands (WM_COMMAND to the main window).
inline constexpr std::uintptr_t ID_TRAY_SHOW = 24576;
inline constexpr std::uintptr_t ID_TRAY_EXIT = 24577;

// The title of the progress window: the apply worker finds the window by it.
inline constexpr std::u16string_view kProgressWindowTitle = u"MyProgressDlg..";

}  // namespace pexon
