/*
 * Turns key events into event lines. OnKey may keep a stamped release in m_held until the next
 * event shows whether it was half of a repeat. Every line actually written goes through Record,
 * which drops repeats against the shared RecordingMemory, applies the buffer and event limits, and
 * puts a pause line before the key line. Without FlushHeldRelease, a release still held back is
 * never written.
 */
#include "macro/MacroRecorder.h"

#include <algorithm>

#include "platform/TickCount.h"

namespace pexon {

RecordingMemory& TheRecordingMemory() {
    static RecordingMemory memory;
    return memory;
}

std::size_t MacroBufferBytes(const std::vector<EventLine>& lines) {
    std::size_t bytes = 4;
    for (const EventLine& line : lines) {
        // Example: press, 50 ms pause, release, 200 ms pause gives 4 + 2 + 0 + 2 + 4 = 12 bytes.
        if (line.kind != EventKind::Delay) bytes += 2;
        else if (line.value > 127) bytes += 4;
    }
    return bytes;
}

std::uint32_t KeyOfCapture(std::uint32_t combination) {
    const std::uint32_t key1 = (combination >> 8) & 0xFF;
    if (key1 != 0) return key1;
    // Modifier bits 0x01..0x80 and the key code each stands for.
    static constexpr std::uint8_t kModifierKeys[8] = {0xA2, 0xA0, 0xA4, 0x5B, 0xA3, 0xA1, 0xA5, 0x5C};
    for (int bit = 0; bit < 8; ++bit) {
        if (combination & (1u << bit)) return kModifierKeys[bit];
    }
    return 0;
}

RecordResult CMacroRecorder::OnKey(std::uint32_t nKey, bool bRelease, std::vector<EventLine>& lines,
                                   std::uint64_t stamp) {
    std::optional<RecordResult> committed;
    if (m_held) {
        const HeldRelease held = *m_held;
        m_held.reset();
        // A press with the held release's key and stamp completes the repeat pair, and both are
        // dropped. Otherwise the release is recorded with the tick it arrived at, before this
        // event.
        if (!bRelease && nKey == held.nKey && stamp == held.stamp) return RecordResult::Repeat;
        committed = Record(held.nKey, true, held.tick, lines);
    }
    RecordResult result = RecordResult::HeldBack;
    // A release already recorded last stays a repeat; only a new one waits for its press.
    const bool bRepeated = nKey == m_memory.nKey && bRelease == m_memory.bRelease;
    // A release without a stamp cannot be paired with a press, so it is recorded at once.
    if (bRelease && stamp != 0 && !bRepeated) {
        m_held = HeldRelease{nKey, stamp, GetTickCount64()};
    } else {
        result = Record(nKey, bRelease, GetTickCount64(), lines);
    }
    // A full macro is told even when the key that found it full was the held-back release.
    return committed == RecordResult::EventLimit ? RecordResult::EventLimit : result;
}

std::optional<RecordResult> CMacroRecorder::FlushHeldRelease(std::vector<EventLine>& lines) {
    if (!m_held) return std::nullopt;
    const HeldRelease held = *m_held;
    m_held.reset();
    return Record(held.nKey, true, held.tick, lines);
}

RecordResult CMacroRecorder::Record(std::uint32_t nKey, bool bRelease, std::uint64_t now,
                                    std::vector<EventLine>& lines) {
    if (nKey == m_memory.nKey && bRelease == m_memory.bRelease) return RecordResult::Repeat;
    // The limit is checked against the bytes the lines already take, before anything is added.
    if (m_limits.nMacroBufferSize > 0 && MacroBufferBytes(lines) >= std::size_t(m_limits.nMacroBufferSize)) {
        return RecordResult::BufferFull;
    }
    const auto keyLines = std::count_if(lines.begin(), lines.end(), [](const EventLine& l) {
        return l.kind != EventKind::Delay;
    });
    // Only key lines count toward the event limit, not pause lines.
    if (std::size_t(keyLines) >= ShownEventLimit(m_limits.nMaxEvents)) return RecordResult::EventLimit;

    // A pause goes in only after an earlier line, and only when the tick has moved past the last
    // recorded event.
    if (m_limits.bAutoDelay && !lines.empty() && m_memory.tick && now > *m_memory.tick) {
        lines.push_back({EventKind::Delay, ClampDelay(now - *m_memory.tick, 0, m_limits.nMaxDelay)});
    }
    lines.push_back({bRelease ? EventKind::Release : EventKind::Press, nKey});
    m_memory = RecordingMemory{nKey, bRelease, now};
    return RecordResult::Added;
}

}  // namespace pexon
