// The macro library as the program loads it, for the commands that name macros or carry them
// into a device: its messages go to standard error, and nothing is ever confirmed without a
// person to ask.
#pragma once

#include <cstdio>
#include <string_view>

#include "macro/MacroLibrary.h"
#include "platform/Text.h"

namespace pexon::cli {

class CliMacroLibrary {
public:
    CliMacroLibrary() { m_library.Load(); }
    CliMacroLibrary(const CliMacroLibrary&) = delete;
    CliMacroLibrary& operator=(const CliMacroLibrary&) = delete;

    MacroList& Macros() { return m_macros; }
    CMacroLibrary& Library() { return m_library; }

private:
    class Messages : public LibraryMessages {
    public:
        void ShowMsg(std::u16string_view text) override {
            std::fprintf(stderr, "pexonctl: %s\n", Utf16ToUtf8(text).c_str());
        }
        bool ConfirmMsg(std::u16string_view text) override {
            ShowMsg(text);
            return false;
        }
    };

    MacroList m_macros;
    Messages m_messages;
    CMacroLibrary m_library{m_macros, m_messages};
};

}  // namespace pexon::cli
