// Collects the log lines written while it lives (the debugger sink, level 1).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"

namespace pexon::test {

// Keeps every log line written while the object lives, so a test can check what the code under it
// logged. The copy operations are deleted because the installed sink captures this, so a copy
// would share a sink that writes into another object's vector.
class LogCapture {
public:
    LogCapture() {
        // SetLogDebugOutput returns the sink it replaces; that sink is kept so the destructor can
        // put it back.
        m_previous = SetLogDebugOutput([this](std::string_view line) { m_lines.emplace_back(line); });
        LogOpen(1);
    }
    ~LogCapture() {
        // The log is reset before the previous sink returns, so the sink holding this is gone
        // before the object is.
        LogReset();
        SetLogDebugOutput(m_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    // Substring match: true on the first line holding text, false when nothing was captured.
    bool Contains(std::string_view text) const {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    std::vector<std::string> m_lines;
    LogDebugOutput m_previous;
};

}  // namespace pexon::test
