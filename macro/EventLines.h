// The event list as the macro editor shows it: one line per press, release and pause. A
// record becomes lines when it is shown and lines become the record's events when they are
// saved, with the clean-up and limits every saved macro goes through (imports included).
#pragma once

#include <cstdint>
#include <vector>

#include "macro/MacroRecord.h"

namespace pexon {

enum class EventKind : uint8_t { Release = 0, Press = 1, Delay = 2 };

struct EventLine {
    EventKind kind = EventKind::Press;
    uint32_t value = 0;  // key code, or milliseconds for a pause
    friend bool operator==(const EventLine&, const EventLine&) = default;
};

// The wheel's codes: a wheel-up step is a release line, a wheel-down step a press line.
inline constexpr uint32_t kWheelUpCode = 0xF5;
inline constexpr uint32_t kWheelDownCode = 0xF6;

// A press or release line of a wheel code: one notch, never merged with its neighbours.
bool IsWheelStep(const EventLine& line);

// How many events a shown list holds: nMaxEvents, at most 90; 90 when there is no limit.
size_t ShownEventLimit(int nMaxEvents);

// The lines of the first ShownEventLimit events: a press or release per event, and a pause
// line after an event whose delay is not 0 when another shown event follows it.
std::vector<EventLine> RecordToEventLines(const MacroRecord& record, int nMaxEvents);

// Leading lines up to the first press (or wheel step) are dropped; two pauses in a row become
// one with the sum; the second of two presses (or releases) of the same key in a row is
// dropped, except for wheel steps.
void CleanUpEventLines(std::vector<EventLine>& lines);

// Replaces the record's events by the cleaned-up lines, at most ShownEventLimit events. A
// pause belongs to the key line right before it; other pauses are skipped. A line with key
// code 0 would end the list early, so it is logged and left out.
void EventLinesToRecord(std::vector<EventLine> lines, MacroRecord& record, int nMaxEvents);

// A pause limited to nMinDelay..nMaxDelay; a bound of 0 or less is no bound, and an empty
// range (nMinDelay above nMaxDelay) keeps only the upper bound.
uint32_t ClampDelay(uint64_t ms, int nMinDelay, int nMaxDelay);

// The options as the editor's controls hold them: auto-delay 0 or 1, play mode 0, 1 or 2,
// and in the counted mode a count of 1..nMaxLoop (no upper limit when nMaxLoop is 0).
void NormalizeMacroOptions(MacroRecord& record, int nMaxLoop);

// What showing a record in the editor and saving it again does to it.
void PassThroughEditor(MacroRecord& record, int nMaxEvents, int nMaxLoop);

}  // namespace pexon
