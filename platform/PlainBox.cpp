#include "platform/PlainBox.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/Text.h"

namespace pexon {
namespace {
std::mutex gHandlerMutex;
PlainBoxHandler& Handler() {
    static PlainBoxHandler handler;
    return handler;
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
        handler = Handler();
    }
    if (handler) {
        handler(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
}

void PlainInfo(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    std::u16string text = Utf8ToUtf16(buf);
    if (text.size() > 259) text.resize(259);
    PlainBox(u"Info", text);
}

}  // namespace pexon
