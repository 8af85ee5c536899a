// Plain message boxes: the few messages shown outside the skinned windows (catalogue errors
// while the program starts, PlainInfo, device errors). The GUI installs a handler that shows a
// modal box; the command-line tool and the tests record them. Without a handler, a box is
// printed to standard error as "Caption: text".
//
// Two forms, by who is asking:
// - PlainBox / PlainInfo show the box and return when it is dismissed. For the window thread
//   (start-up, FindDev at start-up and on device arrival) and for programs without windows.
// - PostPlainBox / PostPlainInfo never wait. For code that may run on a thread the window
//   thread waits for: everything on the apply path (RunApply, every ApplySetting and what it
//   calls), because the window thread stops an apply worker by joining it, so a worker that
//   waited for a box to be dismissed would dead-lock a shutdown. The box is queued and the
//   window registered with SetPlainBoxWindow is posted WM_PLAIN_BOX_POSTED; that window takes
//   the queue (TakePostedPlainBoxes) and shows the boxes. Without a registered window (the
//   command-line tool, the tests) a posted box goes to the handler exactly as PlainBox does.
//   The apply path posts on whichever thread it runs (the window thread's synchronous applies
//   included): posting is right everywhere, so the code needs no idea of its thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowMessages.h"

namespace pexon {

using PlainBoxHandler = std::function<void(std::u16string_view caption, std::u16string_view text)>;

// Installs the handler and returns the previous one (an empty handler restores the default).
PlainBoxHandler SetPlainBoxHandler(PlainBoxHandler handler);

// Shows one box with an OK button and returns when it is dismissed.
void PlainBox(std::u16string_view caption, std::u16string_view text);

// Caption "Info": formats at most 259 characters (printf-style, %s takes UTF-8).
void PlainInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same boxes without waiting: queued for the plain-box window and returns at once (see
// above). When the registered window is gone, the box is printed to standard error rather
// than handed to a handler that might wait for the window thread.
void PostPlainBox(std::u16string_view caption, std::u16string_view text);
void PostPlainInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Registers the window that shows posted boxes (kNoWindow: none) and returns the previous
// one. The window unregisters itself before it goes.
HWND SetPlainBoxWindow(HWND hWnd);
HWND PlainBoxWindow();

struct PostedPlainBox {
    std::u16string caption;
    std::u16string text;
};

// The window side: takes every box posted so far, oldest first (empty when an earlier
// WM_PLAIN_BOX_POSTED already took them).
std::vector<PostedPlainBox> TakePostedPlainBoxes();

}  // namespace pexon
