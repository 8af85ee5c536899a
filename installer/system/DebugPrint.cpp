#include "installer/system/DebugPrint.h"

#include "installer/system/Utf16.h"

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>  // last: its macros must not reach our own headers
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace pexon::quillet {
namespace {

void OutputDebugText(const std::u16string& text) {
#ifdef _WIN32
    const std::wstring wide(text.begin(), text.end());
    ::OutputDebugStringW(wide.c_str());
#else
    // One write per text, so lines of several threads or processes never interleave.
    std::string line = Utf16ToUtf8(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere left to report to
        done += static_cast<std::size_t>(n);
    }
#endif
}

}  // namespace

std::u16string FormatDebugText(const char* format, std::va_list args) {
    std::va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) return u"DebugPrint: bad format";

    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    std::u16string text = Utf8ToUtf16(std::string_view(buffer.data(), static_cast<std::size_t>(needed)));
    if (text.size() > kMaxDebugText) {
        std::size_t cut = kMaxDebugText;
        // Half a character is worse than one character less.
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
        text.resize(cut);
    }
    return text;
}

void DebugPrint(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::u16string text = FormatDebugText(format, args);
    va_end(args);
    OutputDebugText(text);
}

}  // namespace pexon::quillet
