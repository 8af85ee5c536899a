// How the macro library talks to the user and to the macro editor. The GUI shows the
// messages in its message window and redraws the editor; the command-line tool prints them.
#pragma once

#include <string_view>

#include "macro/MacroRecord.h"

namespace pexon {

class LibraryMessages {
public:
    virtual ~LibraryMessages() = default;
    // A message with an OK button.
    virtual void ShowMsg(std::u16string_view text) = 0;
    // A question; true when the user confirms.
    virtual bool ConfirmMsg(std::u16string_view text) = 0;
};

// The editor's event list and option controls, when an editor is open.
class LibraryEditor {
public:
    virtual ~LibraryEditor() = default;
    virtual void ClearEventList() = 0;
    // The editor takes the record's options and rebuilds its event list from it.
    virtual void ShowMacro(const MacroRecord& record) = 0;
};

}  // namespace pexon
