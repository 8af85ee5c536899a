/*
 * Shows plain message boxes through an installable handler, or prints them to stderr when there is
 * none. Boxes posted from any thread are queued for one registered window. That window is woken
 * with WM_PLAIN_BOX_POSTED and drains the queue with TakePostedPlainBoxes. Without a window, or
 * when the post fails, a posted box is shown directly instead. The handler and the queue are
 * guarded by separate mutexes, and each mutex is released before a handler runs or a message is
 * posted.
 */
#include "platform/PlainBox.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/Text.h"
#include "platform/WindowMessageIds.h"

namespace pexon {
namespace {

// Formatted info text is cut to this many UTF-16 units.
constexpr size_t kInfoUnits = 259;

std::mutex gHandlerMutex;
PlainBoxHandler& Handler() {
    static PlainBoxHandler handler;
    return handler;
}

struct QueuedBox {
    // The sequence number lets a failed post remove exactly its own box, even while other threads
    // queue or drain theirs.
    std::uint64_t nSeq = 0;
    PostedPlainBox box;
};

// The posted boxes and the window that shows them.
std::mutex gQueueMutex;
HWND gBoxWindow = kNoWindow;
std::deque<QueuedBox> gQueue;
std::uint64_t gNextSeq = 1;

void PrintBox(std::u16string_view caption, std::u16string_view text) {
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
}

std::u16string FormatInfo(const char* format, va_list args) {
    char buf[1024];
    // vsnprintf cuts the UTF-8 text at 1023 bytes; the UTF-16 limit is then applied to the
    // converted text.
    std::vsnprintf(buf, sizeof buf, format, args);
    std::u16string text = Utf8ToUtf16(buf);
    if (text.size() > kInfoUnits) text.resize(kInfoUnits);
    return text;
}

}  // namespace

PlainBoxHandler SetPlainBoxHandler(PlainBoxHandler handler) {
    std::lock_guard lock(gHandlerMutex);
    PlainBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void PlainBox(std::u16string_view caption, std::u16string_view text) {
    PlainBoxHandler handler;
    {
        std::lock_guard lock(gHandlerMutex);
        // A copy is taken so the handler runs without the mutex held; a handler that calls
        // PlainBox or SetPlainBoxHandler would otherwise deadlock.
        handler = Handler();
    }
    if (handler) {
        handler(caption, text);
        return;
    }
    PrintBox(caption, text);
}

void PlainInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::u16string text = FormatInfo(format, args);
    va_end(args);
    PlainBox(u"Info", text);
}

HWND SetPlainBoxWindow(HWND hWnd) {
    HWND previous = kNoWindow;
    bool bWaiting = false;
    {
        std::lock_guard lock(gQueueMutex);
        previous = gBoxWindow;
        gBoxWindow = hWnd;
        bWaiting = !gQueue.empty();
    }
    // Boxes left behind by a window that went first are the new window's.
    if (hWnd && bWaiting) PostMessage(hWnd, WM_PLAIN_BOX_POSTED, 0, 0);
    return previous;
}

HWND PlainBoxWindow() {
    std::lock_guard lock(gQueueMutex);
    return gBoxWindow;
}

void PostPlainBox(std::u16string_view caption, std::u16string_view text) {
    HWND window = kNoWindow;
    std::uint64_t nSeq = 0;
    {
        std::lock_guard lock(gQueueMutex);
        window = gBoxWindow;
        // Nothing is queued without a window, so the queue only ever holds boxes meant for some
        // window.
        if (window) {
            nSeq = gNextSeq++;
            gQueue.push_back({nSeq, {std::u16string(caption), std::u16string(text)}});
        }
    }
    if (!window) {
        PlainBox(caption, text);
        return;
    }
    // Queued before the post, so the window finds the box when the message arrives.
    if (PostMessage(window, WM_PLAIN_BOX_POSTED, 0, 0)) return;
    // The window went away without unregistering: nobody will take the box.
    {
        std::lock_guard lock(gQueueMutex);
        // The box is erased by its number, not by position, because other threads may have changed
        // the queue since it was pushed.
        std::erase_if(gQueue, [nSeq](const QueuedBox& q) { return q.nSeq == nSeq; });
    }
    PrintBox(caption, text);
}

void PostPlainInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::u16string text = FormatInfo(format, args);
    va_end(args);
    PostPlainBox(u"Info", text);
}

std::vector<PostedPlainBox> TakePostedPlainBoxes() {
    std::vector<PostedPlainBox> boxes;
    std::lock_guard lock(gQueueMutex);
    boxes.reserve(gQueue.size());
    // The boxes are moved out and the queue is cleared under a single lock, so they come out in
    // posting order and none is lost or taken twice.
    for (QueuedBox& q : gQueue) boxes.push_back(std::move(q.box));
    gQueue.clear();
    return boxes;
}

}  // namespace pexon
