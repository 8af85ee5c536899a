// Recording keys into a macro's event list: which key events become lines, with the real
// pause between them, and when the device's macro buffer or the event limit says stop.
// Plain C++ so the rules run on a fake clock without a window; the editor feeds it the keys
// that reach its window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "macro/EventLines.h"

namespace pexon {

// The last key event recorded and when: a held key repeats its press, and only the first
// press counts. The program keeps one for all recordings (RecordingMemory), so it outlives
// the editor window.
struct RecordingMemory {
    std::uint32_t nKey = 0;
    bool bRelease = false;
    std::optional<std::uint64_t> tick;  // GetTickCount64 of the last recorded event
};
RecordingMemory& TheRecordingMemory();

struct RecorderLimits {
    bool bAutoDelay = true;      // pauses are recorded
    int nMaxDelay = 0;           // longest pause; 0 or less: no limit
    int nMacroBufferSize = 0;    // the device's macro buffer in bytes; 0 or less: no limit
    int nMaxEvents = 0;          // events a macro holds (ShownEventLimit)
};

enum class RecordResult {
    Added,       // the key's line (after a pause line) is at the end of the list
    Repeat,      // the same key in the same direction again, or a release and press that
                 // the window system made of a held key: nothing recorded
    HeldBack,    // a release kept back until the next key event (or FlushHeldRelease) shows
                 // whether it is half of a repeat
    BufferFull,  // the device's buffer would overflow: silently left out
    EventLimit,  // the macro holds all the events it can: left out, and the user is told
};

// The bytes the device's buffer needs for the lines: 4, plus 2 per key line, plus 4 per
// pause longer than 127 ms.
std::size_t MacroBufferBytes(const std::vector<EventLine>& lines);

// The key a captured combination (byte 0 modifier bits as key capture packs them, byte 1 the
// first key) stands for in one press or release line: its first key, else its first modifier
// in the order left Ctrl, Shift, Alt, Windows, then right Ctrl, Shift, Alt, Windows; 0 when
// nothing was captured.
std::uint32_t KeyOfCapture(std::uint32_t combination);

class CMacroRecorder {
public:
    CMacroRecorder(RecorderLimits limits, RecordingMemory& memory) : m_limits(limits), m_memory(memory) {}

    // One key event (nKey the captured key code); appends what it adds to `lines`. `stamp` is
    // the window system's time of the event, 0 when it gave none. X11 repeats a held key as a
    // release and a press with one time stamp, and not every such pair comes marked as a
    // repeat: so a release with a stamp is held back, and dropped together with a press of
    // the same key and stamp that follows it. Any other event records it first, with the
    // pause up to when it came.
    RecordResult OnKey(std::uint32_t nKey, bool bRelease, std::vector<EventLine>& lines, std::uint64_t stamp = 0);
    // Records a release still held back (the recording stops, or no key followed it soon);
    // nothing when there is none.
    std::optional<RecordResult> FlushHeldRelease(std::vector<EventLine>& lines);

private:
    struct HeldRelease {
        std::uint32_t nKey;
        std::uint64_t stamp;
        std::uint64_t tick;  // when it came
    };
    RecordResult Record(std::uint32_t nKey, bool bRelease, std::uint64_t now, std::vector<EventLine>& lines);

    RecorderLimits m_limits;
    RecordingMemory& m_memory;
    std::optional<HeldRelease> m_held;
};

}  // namespace pexon
