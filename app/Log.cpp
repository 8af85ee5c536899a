#include "app/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "app/LogHooks.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace pexon {

int LogLevel = 0;

namespace {

// The log starts afresh once it has grown past this size; it is trimmed only at start-up.
constexpr long kLogTrimSize = 512000;
// A debugger line holds at most this many characters, prefix included.
constexpr size_t kDebugLineMax = 511;
// LogHexGrouped stops adding bytes to a line at this many characters.
constexpr size_t kGroupedLineMax = 509;
constexpr const char* kDebugPrefix = "QX  ";
constexpr const char* kOpenFailed = "Open Log failed";

enum class Sink { None, Debugger, File };

struct LogState {
    std::mutex mutex;  // one entry at a time, so lines from several threads never interleave
    Sink sink = Sink::None;
    std::filesystem::path filePath;
    LogDebugOutput debugOutput;
    LogClock clock;
};

LogState& State() {
    static LogState state;
    return state;
}

// Cuts UTF-8 text to at most `maxChars` characters (UTF-16 code units, as the program counts
// text), never inside a character.
std::string CutToChars(std::string_view text, size_t maxChars) {
    std::u16string wide = Utf8ToUtf16(text);
    if (wide.size() <= maxChars) return std::string(text);
    size_t keep = maxChars;
    if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;  // half a pair
    wide.resize(keep);
    return Utf16ToUtf8(wide);
}

// Caller holds the mutex.
void DebugOutput(LogState& state, std::string_view message) {
    std::string line = CutToChars(std::string(kDebugPrefix) + std::string(message), kDebugLineMax);
    if (state.debugOutput) {
        state.debugOutput(line);
        return;
    }
    // Standard error has no notion of separate messages, so each gets its own line.
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Caller holds the mutex.
void FileOutput(LogState& state, std::string_view message) {
    std::FILE* file = std::fopen(state.filePath.c_str(), "ab");
    if (!file) {
        // This entry is lost; the next one tries the file again.
        DebugOutput(state, kOpenFailed);
        return;
    }
    const LocalTime now = state.clock ? state.clock() : GetLocalTime();
    std::fprintf(file, "\r\n%02u:%02u.%03u   ", now.minute, now.second, now.millisecond);
    std::fwrite(message.data(), 1, message.size(), file);
    std::fclose(file);
}

std::string FormatMessage(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

void WriteEntry(std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (LogLevel == 0) return;
    switch (state.sink) {
        case Sink::None: return;
        case Sink::Debugger: DebugOutput(state, message); return;
        case Sink::File: FileOutput(state, message); return;
    }
}

}  // namespace

void LogOpen(int level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    LogLevel = level;
    state.filePath = DesktopPath() / "Log.txt";
    state.sink = Sink::Debugger;
    if (LogLevel != 2) return;

    std::FILE* file = std::fopen(state.filePath.c_str(), "ab");
    if (!file) {
        DebugOutput(state, kOpenFailed);
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    if (size > kLogTrimSize) {
        file = std::fopen(state.filePath.c_str(), "wb");
        if (!file) {
            DebugOutput(state, kOpenFailed);
            return;
        }
        std::fclose(file);
    }
    state.sink = Sink::File;
}

void LogWrite(const char* format, ...) {
    if (LogLevel == 0 || !format) return;
    va_list args;
    va_start(args, format);
    const std::string message = FormatMessage(format, args);
    va_end(args);
    WriteEntry(message);
}

void LogHex(const void* data, size_t length, int bytesPerLine, const char* prefix) {
    if (LogLevel == 0 || !data || length == 0) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A non-positive line width puts every byte on one line instead of dividing by zero.
    const size_t perLine = bytesPerLine > 0 ? static_cast<size_t>(bytesPerLine) : length;
    std::string line;
    if (prefix) line = FormatUtf8("%s ", prefix);
    for (size_t i = 0; i < length; ++i) {
        line += FormatUtf8("%02x ", bytes[i]);
        if ((i + 1) % perLine == 0) {
            WriteEntry(line);
            line.clear();
            if (prefix && i + 1 < length) line = FormatUtf8("%s ", prefix);
        }
    }
    if (!line.empty()) WriteEntry(line);
}

void LogHexGrouped(const void* data, size_t length, int bytesPerLine) {
    if (LogLevel == 0 || !data) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t perLine = bytesPerLine > 0 ? static_cast<size_t>(bytesPerLine) : length;
    std::string line;
    size_t inLine = 0;
    for (size_t i = 0; i < length; ++i) {
        const std::string item = (i + 1) % 4 == 0 ? FormatUtf8("%02x  ", bytes[i]) : FormatUtf8("%02x ", bytes[i]);
        // A line never grows past its limit; the bytes that do not fit are left out.
        if (line.size() + item.size() > kGroupedLineMax) break;
        line += item;
        if (++inLine == perLine) {
            WriteEntry(line);
            line.clear();
            inLine = 0;
        }
    }
    if (!line.empty()) WriteEntry(line);
}

LogDebugOutput SetLogDebugOutput(LogDebugOutput output) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::swap(state.debugOutput, output);
    return output;
}

LogClock SetLogClock(LogClock clock) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::swap(state.clock, clock);
    return clock;
}

void LogReset() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    LogLevel = 0;
    state.sink = Sink::None;
    state.filePath.clear();
}

std::filesystem::path LogFilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.filePath;
}

}  // namespace pexon
