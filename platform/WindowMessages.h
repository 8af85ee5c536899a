// Window handles and messages as the code below the windows sees them. An apply worker finds
// the progress window by its title and posts it progress; the mouse's service thread posts
// its notifications to the main window. None of that code may depend on the window library,
// so this header is plain C++: the window layer installs itself here when its first window
// is made. Without windows (pexonctl, the core's tests) every call is a harmless no-op.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace pexon {

// A window's handle: a slot in the window layer's handle table and the generation of that
// slot, so a stale copy held by another thread never reaches a newer window. Zero is "no
// window". Handles travel in message parameters (a control's handle in WM_COMMAND), hence the
// conversions to and from an lParam.
struct WindowHandle {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(WindowHandle, WindowHandle) = default;
};
using HWND = WindowHandle;

inline constexpr HWND kNoWindow{};

inline std::intptr_t HandleToLParam(HWND hWnd) { return static_cast<std::intptr_t>(hWnd.value); }
inline HWND HandleFromLParam(std::intptr_t lParam) {
    return HWND{static_cast<std::uint64_t>(lParam)};
}

// What the window layer offers to any thread.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Queues the message for the window's own thread; false when the window is gone.
    virtual bool PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
    // Runs the window's message function and returns its result; from another thread, waits
    // until the window's thread has handled it. 0 when the window is gone (also when it goes
    // away while the message waits).
    virtual std::intptr_t SendMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    // The top-level window whose title is exactly this text (hidden windows included), or
    // kNoWindow.
    virtual HWND FindWindowByTitle(std::u16string_view title) = 0;
    virtual bool IsWindow(HWND hWnd) = 0;
};

namespace detail {
inline std::atomic<WindowSystem*> gWindowSystem{nullptr};
}  // namespace detail

// Installs the window system (nullptr removes it) and returns the previous one. The window
// layer installs one object that lives until the process ends.
inline WindowSystem* SetWindowSystem(WindowSystem* system) {
    return detail::gWindowSystem.exchange(system);
}

inline bool PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowSystem* system = detail::gWindowSystem.load();
    return system && hWnd && system->PostMessage(hWnd, msg, wParam, lParam);
}

// Do not send from a thread that the window thread may be waiting for (a worker being
// stopped): both would wait for ever. Such threads post.
inline std::intptr_t SendMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    WindowSystem* system = detail::gWindowSystem.load();
    return system && hWnd ? system->SendMessage(hWnd, msg, wParam, lParam) : 0;
}

inline HWND FindWindowByTitle(std::u16string_view title) {
    WindowSystem* system = detail::gWindowSystem.load();
    return system ? system->FindWindowByTitle(title) : kNoWindow;
}

inline bool IsWindow(HWND hWnd) {
    WindowSystem* system = detail::gWindowSystem.load();
    return system && hWnd && system->IsWindow(hWnd);
}

}  // namespace pexon
