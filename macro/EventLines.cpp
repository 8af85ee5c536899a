#include "macro/EventLines.h"

#include <algorithm>
#include <cstdint>

#include "app/Log.h"
#include "platform/PlainBox.h"

namespace pexon {
namespace {
// The editor never shows more lines' worth of events than this, whatever the device allows.
constexpr size_t kShownEventsMax = 90;
}  // namespace

size_t ShownEventLimit(int nMaxEvents) {
    if (nMaxEvents <= 0) return kShownEventsMax;
    return std::min(static_cast<size_t>(nMaxEvents), kShownEventsMax);
}

std::vector<EventLine> RecordToEventLines(const MacroRecord& record, int nMaxEvents) {
    const size_t count = std::min(MacroEventCount(record), ShownEventLimit(nMaxEvents));
    std::vector<EventLine> lines;
    for (size_t i = 0; i < count; ++i) {
        const MacroEvent e = MacroEventAt(record, i);
        lines.push_back({e.wDown != 0 ? EventKind::Press : EventKind::Release, e.wKey});
        if (e.dwDelay != 0 && i + 1 < count) lines.push_back({EventKind::Delay, e.dwDelay});
    }
    return lines;
}

bool IsWheelStep(const EventLine& line) {
    return line.kind != EventKind::Delay && (line.value == kWheelUpCode || line.value == kWheelDownCode);
}

void CleanUpEventLines(std::vector<EventLine>& lines) {
    // A wheel step is one line (wheel up a release, wheel down a press), so a macro may start
    // with one and several in a row are several notches.
    const auto firstPress = std::find_if(lines.begin(), lines.end(), [](const EventLine& l) {
        return l.kind == EventKind::Press || IsWheelStep(l);
    });
    lines.erase(lines.begin(), firstPress);
    // Each step compares a line with the next; after a removal the walk goes on with the
    // line that followed the removed one.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EventLine& a = lines[i];
        const EventLine& b = lines[i + 1];
        if (a.kind == EventKind::Delay && b.kind == EventKind::Delay) {
            // Saturate: a damaged file must not turn two long pauses into a short one.
            a.value = b.value > UINT32_MAX - a.value ? UINT32_MAX : a.value + b.value;
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else if (a.kind != EventKind::Delay && a.kind == b.kind && a.value == b.value && !IsWheelStep(a)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

void EventLinesToRecord(std::vector<EventLine> lines, MacroRecord& record, int nMaxEvents) {
    CleanUpEventLines(lines);
    const size_t limit = ShownEventLimit(nMaxEvents);
    for (size_t i = 0; i < kMacroEventSlots; ++i) SetMacroEventAt(record, i, MacroEvent{0, 0, 0});
    size_t stored = 0;
    for (size_t i = 0; i < lines.size() && stored < limit; ++i) {
        const EventLine& line = lines[i];
        if (line.kind == EventKind::Delay) continue;  // not after a key line
        MacroEvent e{static_cast<uint16_t>(line.value & 0xFF), uint16_t(line.kind == EventKind::Press ? 1 : 0), 0};
        if (i + 1 < lines.size() && lines[i + 1].kind == EventKind::Delay) {
            e.dwDelay = lines[i + 1].value;
            ++i;
        }
        if (e.wKey == 0) {
            LogWrite("Capture keycode=0");
            if (LogLevel != 0) PlainBox(u"Warning", u"Capture keycode=0");
            continue;
        }
        SetMacroEventAt(record, stored++, e);
    }
}

uint32_t ClampDelay(uint64_t ms, int nMinDelay, int nMaxDelay) {
    // A catalogue without a range, or with an empty one, still gives a pause the device takes.
    if (nMaxDelay > 0 && ms > uint64_t(nMaxDelay)) ms = uint64_t(nMaxDelay);
    if (nMinDelay > 0 && ms < uint64_t(nMinDelay) && (nMaxDelay <= 0 || nMinDelay <= nMaxDelay)) ms = uint64_t(nMinDelay);
    return ms > UINT32_MAX ? UINT32_MAX : uint32_t(ms);
}

void NormalizeMacroOptions(MacroRecord& record, int nMaxLoop) {
    record.bAutoDelay = record.bAutoDelay != 0 ? 1 : 0;
    if (record.dwLoopMode != kLoopSecond && record.dwLoopMode != kLoopThird) record.dwLoopMode = kLoopCounted;
    if (record.dwLoopMode == kLoopCounted) {
        if (record.wLoopCount == 0) record.wLoopCount = 1;
        if (nMaxLoop > 0 && record.wLoopCount > nMaxLoop) record.wLoopCount = static_cast<uint16_t>(std::min(nMaxLoop, 0xFFFF));
    }
}

void PassThroughEditor(MacroRecord& record, int nMaxEvents, int nMaxLoop) {
    EventLinesToRecord(RecordToEventLines(record, nMaxEvents), record, nMaxEvents);
    NormalizeMacroOptions(record, nMaxLoop);
}

}  // namespace pexon
