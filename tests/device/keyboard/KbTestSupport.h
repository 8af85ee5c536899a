// Shared helpers of the keyboard tests: log and message-box capture, key entries by function.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "keys/KeyEntry.h"
#include "macro/MacroRecord.h"
#include "tests/device/MacroTestSupport.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon::kbtest {

using test::MakeMacro;

// Collects the log lines and plain boxes of one test.
class CaptureLogAndBoxes {
public:
    // Installs the log sink before `LogOpen`, then a box handler that stores each box as "caption:
    // text" in UTF-8. The tests compare against that form, e.g. "Error: Sensor unmatch:
    // dev=0x3360, cfg=0x3325".
    CaptureLogAndBoxes() {
        SetLogDebugOutput([this](std::string_view line) { lines.emplace_back(line); });
        LogOpen(1);
        SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
    }
    // Clears the box handler, resets the log, then drops the sink, so later log lines and boxes
    // never reach this object once it is gone.
    ~CaptureLogAndBoxes() {
        SetPlainBoxHandler({});
        LogReset();
        SetLogDebugOutput({});
    }
    // Matches a substring of any captured line, so "curLedMode=40" is found inside a longer
    // message.
    bool Logged(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines;
    std::vector<std::string> boxes;
};

inline KeyEntry Key(uint8_t vk, uint8_t modifiers = 0) {
    KeyEntry e;
    e.funid = MakeFunid(kKindKey, kKeyComboPlain);
    e.key1 = vk;
    e.bModifier = modifiers;
    e.nFnSlot = -1;
    return e;
}

inline KeyEntry Function(uint32_t kind, uint32_t value, uint32_t param = 0) {
    KeyEntry e;
    e.funid = MakeFunid(kind, value);
    e.dwParam = param;
    e.nFnSlot = -1;
    return e;
}

inline KeyEntry MacroKey(uint32_t macroId) {
    KeyEntry e = Function(kKindMacro, 0);
    e.dwMacroId = macroId;
    return e;
}

// Copies only these six fields into `key.fn`; `nFnSlot` and any other field of `key.fn` keep their
// values.
inline void SetFn(KeyEntry& key, const KeyEntry& fn) {
    key.fn.funid = fn.funid;
    key.fn.dwMacroId = fn.dwMacroId;
    key.fn.bModifier = fn.bModifier;
    key.fn.key1 = fn.key1;
    key.fn.key2 = fn.key2;
    key.fn.dwParam = fn.dwParam;
}

}  // namespace pexon::kbtest
